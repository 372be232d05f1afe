/*
 * Lets the user put together a list of extensions by typing them or by merging in those of a
 * listed file type. ShowModal fills the list and the edit, runs the modal loop and then ends any
 * loading. File types that are already loaded become rows at once; otherwise the loading thread
 * posts each row's index, and OnRowReady builds the row on the GUI thread. The finished texts and
 * icons sit in m_rows, from which the virtual list draws. The result in m_extensions changes only
 * through SetExtensions and an accepted OK, so cancelling leaves it as the caller set it.
 */
#include "kelvad/backup/exclusions/EditSimpleExclusionRuleDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/backup/FileAssociations.h"
#include "kelvad/backup/exclusions/ExclusionTexts.h"
#include "kelvad/backup/exclusions/ExtensionText.h"
#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/shellviews/ShellIconCache.h"
#include "vanto/core/String.h"

// The file types as a virtual report list: the dialog keeps the texts and icons of its rows.
class CFileTypeListCtrl : public wxListCtrl {
public:
    CFileTypeListCtrl(CEditSimpleExclusionRuleDlg& owner, wxWindow* parent, int id,
                      const wxPoint& position, const wxSize& size)
        : wxListCtrl(parent, id, position, size,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxBORDER_SUNKEN),
          m_owner(owner) {}

    // The control stores no rows of its own and calls this when it needs a text, so m_rows has to
    // keep up with the item count. The column is ignored because there is just one.
    wxString OnGetItemText(long item, long) const override { return m_owner.GetRowText(item); }
    int OnGetItemImage(long item) const override { return m_owner.GetRowIcon(item); }

private:
    CEditSimpleExclusionRuleDlg& m_owner;
};

namespace {

// Template 1154, in dialog units.
constexpr int kWidth = 313;
constexpr int kHeight = 185;
constexpr dialogs::SUnitRect kEdit{13, 143, 286, 14};
constexpr dialogs::SUnitRect kList{13, 28, 286, 75};
constexpr dialogs::SUnitRect kAdd{176, 106, 122, 14};
constexpr dialogs::SUnitRect kOk{75, 164, 80, 14};
constexpr dialogs::SUnitRect kCancel{180, 164, 80, 14};
// Surrounds the label, the list and the Add button: it ends at 7 + 118 = 125, below the button's
// end at 106 + 14 = 120 and above the extensions label at 130.
constexpr dialogs::SUnitRect kFrame{7, 7, 299, 118};
constexpr dialogs::SUnitRect kFileTypeLabel{14, 17, 282, 10};
constexpr dialogs::SUnitRect kExtensionsLabel{13, 130, 285, 10};

std::u16string fromUtf8(const std::string& text) {
    return vanto::String::fromUTF8Bytes(text).toStdU16String();
}

// Runs on the loading thread: only posts.
void postRowReady(void* dialog, int index) {
    // The index travels in lParam, where OnRowReady reads it. No row content is passed along; the
    // GUI thread fetches that itself.
    postWindowMessage({static_cast<wxWindow*>(dialog), kMsgFileTypeRowReady}, 0, index);
}

}  // namespace

// Leaves the list and the edit empty, since the caller sets the extensions only afterwards and
// ShowModal fills both. CreateControls has to run before InitTexts and the Bind calls, which use
// the control pointers.
CEditSimpleExclusionRuleDlg::CEditSimpleExclusionRuleDlg(CFileAssociations& fileTypes,
                                                         wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_fileTypes(fileTypes) {
    dialogs::prepareMessageDialog(*this, kWidth, kHeight);
    CreateControls();
    InitTexts();
    Bind(EVT_WINDOW_MESSAGE, &CEditSimpleExclusionRuleDlg::OnRowReady, this);
    m_add->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdd(); });
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); });
    // The common dialog preparation keeps wx from ending the dialog by the escape id.
    m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    dialogs::centreDialog(*this);
}

CEditSimpleExclusionRuleDlg::~CEditSimpleExclusionRuleDlg() {
    // Does nothing after a normal ShowModal, which has already stopped the loading; otherwise it
    // takes back the callback that holds this dialog's address.
    StopFileTypes();
    // The image list is the shell views' own.
    m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void CEditSimpleExclusionRuleDlg::CreateControls() {
    using dialogs::positionOf;
    using dialogs::sizeOf;
    m_frame =
        new wxStaticBox(this, 1267, wxString(), positionOf(*this, kFrame), sizeOf(*this, kFrame));
    // The labels are created empty and get their text later; without wxST_NO_AUTORESIZE, SetLabel
    // would shrink or grow them away from the template's rectangle.
    m_fileTypeLabel = new wxStaticText(this, 1219, wxString(), positionOf(*this, kFileTypeLabel),
                                       sizeOf(*this, kFileTypeLabel), wxST_NO_AUTORESIZE);
    m_list =
        new CFileTypeListCtrl(*this, this, 1036, positionOf(*this, kList), sizeOf(*this, kList));
    m_list->SetImageList(CShellIconCache::Get().GetImageList(), wxIMAGE_LIST_SMALL);
    m_add = new wxButton(this, 1002, wxString(), positionOf(*this, kAdd), sizeOf(*this, kAdd));
    m_extensionsLabel =
        new wxStaticText(this, 1265, wxString(), positionOf(*this, kExtensionsLabel),
                         sizeOf(*this, kExtensionsLabel), wxST_NO_AUTORESIZE);
    m_edit = new wxTextCtrl(this, 1264, wxString(), positionOf(*this, kEdit), sizeOf(*this, kEdit));
    m_ok = new wxButton(this, wxID_OK, wxString(), positionOf(*this, kOk), sizeOf(*this, kOk));
    m_ok->SetDefault();
    m_cancel = new wxButton(this, wxID_CANCEL, wxString(), positionOf(*this, kCancel),
                            sizeOf(*this, kCancel));
}

void CEditSimpleExclusionRuleDlg::InitTexts() {
    using exclusions::text;
    SetTitle(text(u"CEditSimpleExclusionRuleDlg.WindowTitle", u"Exclusion Rule"));
    m_cancel->SetLabel(text(u"Global.CancelButton", u"&Cancel"));
    m_ok->SetLabel(text(u"Global.OkButton", u"&OK"));
    m_frame->SetLabel(text(u"CEditSimpleExclusionRuleDlg.ListFrame",
                           u"Please select the extensions that you want to exclude."));
    m_fileTypeLabel->SetLabel(text(u"CEditSimpleExclusionRuleDlg.FileTypeButton",
                                   u"Select one of the file-types to be excluded:"));
    m_extensionsLabel->SetLabel(
        text(u"CEditSimpleExclusionRuleDlg.ExtensionsDescription", u"Extensions to be excluded:"));
    m_add->SetLabel(text(u"CEditSimpleExclusionRuleDlg.Add", u"Add to Excluded Extensions"));
    // A report list shows its rows inside columns, so the single column gets the whole client
    // width.
    m_list->InsertColumn(
        0, text(u"CEditSimpleExclusionRuleDlg.FileAssociations", u"File Associations"),
        wxLIST_FORMAT_LEFT, m_list->GetClientSize().GetWidth());
}

// Only stores the list; the edit takes it over at the next ShowModal, so a call while the dialog
// is open does not alter the shown text.
void CEditSimpleExclusionRuleDlg::SetExtensions(std::vector<std::u16string> extensions) {
    m_extensions = std::move(extensions);
}

// Rows posted by the loader are handled by the modal loop, so the list can go on filling after the
// window appears. The loading is stopped once the loop ends, whichever button ended it.
int CEditSimpleExclusionRuleDlg::ShowModal() {
    ShowFileTypes();
    m_edit->ChangeValue(exclusions::toWx(exclusions::joinExtensions(m_extensions)));
    dialogs::skinDialogControls(*this);
    m_edit->SetFocus();
    const int result = wxDialog::ShowModal();
    StopFileTypes();
    return result;
}

void CEditSimpleExclusionRuleDlg::ShowFileTypes() {
    m_rows.clear();
    m_list->SetItemCount(0);
    if (m_fileTypes.IsLoaded()) {
        // Each added row raises the item count and asks for a repaint, so drawing is held back
        // until all rows are in.
        m_list->Freeze();
        for (int index = 0; index < m_fileTypes.GetCount(); ++index) {
            AddFileTypeRow(index);
        }
        m_list->Thaw();
        return;
    }
    // The callback and m_listening are both set before loading starts: the first rows would
    // otherwise find no receiver, or be dropped by OnRowReady.
    m_fileTypes.SetRowCallback(this, &postRowReady);
    m_listening = true;
    m_fileTypes.Load(true);
}

// m_listening is true only while this dialog's own callback is registered, so repeated calls, or a
// call after the types were found loaded, leave the file types alone. Clearing it also makes
// OnRowReady ignore rows that were posted but not yet handled.
void CEditSimpleExclusionRuleDlg::StopFileTypes() {
    if (!m_listening) {
        return;
    }
    m_fileTypes.StopLoading();
    m_fileTypes.SetRowCallback(nullptr, nullptr);
    m_listening = false;
}

void CEditSimpleExclusionRuleDlg::OnRowReady(CWindowMessageEvent& event) {
    // The binding catches every window message sent to the dialog, so other numbers are passed on
    // to further handlers.
    if (event.getMessage() != kMsgFileTypeRowReady) {
        event.Skip();
        return;
    }
    const auto index = static_cast<int>(event.getLParam());
    // A posted message can be handled after the loading was stopped, hence the flag; the range
    // check keeps a bad index from resizing m_rows.
    if (m_listening && index >= 0 && index < m_fileTypes.GetCount()) {
        AddFileTypeRow(index);
    }
}

// Builds the text as name and extensions without their dots: a type named Images with .jpg and
// .png reads "Images (jpg, png)". The rows are resized to index + 1, so a lower index arriving
// late would cut off the rows after it.
void CEditSimpleExclusionRuleDlg::AddFileTypeRow(int index) {
    // Rows arrive in ascending order, each once.
    m_rows.resize(static_cast<std::size_t>(index) + 1);
    std::u16string extensions;
    for (int position = 0; position < m_fileTypes.GetExtensionCount(index); ++position) {
        std::u16string extension = fromUtf8(m_fileTypes.GetExtension(index, position));
        // Takes off one leading dot only, so .tar.gz becomes tar.gz. A lone dot becomes empty and
        // is skipped below, which avoids stray commas.
        if (!extension.empty() && extension.front() == u'.') {
            extension.erase(extension.begin());
        }
        if (extension.empty()) {
            continue;
        }
        if (!extensions.empty()) {
            extensions += u", ";
        }
        extensions += extension;
    }
    SRow& row = m_rows[static_cast<std::size_t>(index)];
    row.text = exclusions::toWx(fromUtf8(m_fileTypes.GetName(index)) + u" (" + extensions + u")");
    row.icon = exclusions::systemIconIndex(m_fileTypes.GetIconIndex(index));
    // The count is raised after the row is complete, because the control may ask for its text and
    // icon from then on.
    m_list->SetItemCount(static_cast<long>(m_rows.size()));
    m_list->RefreshItem(index);
}

wxListCtrl& CEditSimpleExclusionRuleDlg::GetFileTypeList() const {
    return *m_list;
}

wxString CEditSimpleExclusionRuleDlg::GetRowText(long row) const {
    return row >= 0 && static_cast<std::size_t>(row) < m_rows.size()
               ? m_rows[static_cast<std::size_t>(row)].text
               : wxString();
}

// Answers -1, meaning no image, for a row outside m_rows, just as GetRowText answers with an empty
// text.
int CEditSimpleExclusionRuleDlg::GetRowIcon(long row) const {
    return row >= 0 && static_cast<std::size_t>(row) < m_rows.size()
               ? m_rows[static_cast<std::size_t>(row)].icon
               : -1;
}

// The search from -1 begins at the first row and gives -1 when nothing is selected, in which case
// the edit stays as it is. The row number serves directly as the file-type index, because rows are
// stored under that index.
void CEditSimpleExclusionRuleDlg::OnAdd() {
    const long selected = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    if (selected < 0 || selected >= m_fileTypes.GetCount()) {
        return;
    }
    const int entry = static_cast<int>(selected);
    std::vector<std::u16string> extensions;
    for (int position = 0; position < m_fileTypes.GetExtensionCount(entry); ++position) {
        extensions.push_back(fromUtf8(m_fileTypes.GetExtension(entry, position)));
    }
    // The current text is read back and extended, so what the user has typed is carried into the
    // merge instead of being replaced by the file type's extensions.
    m_edit->ChangeValue(exclusions::toWx(
        exclusions::addExtensionsToText(exclusions::fromWx(m_edit->GetValue()), extensions)));
}

// Both refusals return before m_extensions is touched and without ending the modal loop, so the
// user can correct the text still standing in the edit.
void CEditSimpleExclusionRuleDlg::OnOk() {
    const exclusions::SParsedExtensions parsed =
        exclusions::parseExtensionText(exclusions::fromWx(m_edit->GetValue()));
    if (!parsed.IsValid()) {
        std::u16string message = exclusions::localizedText(
            u"CEditSimpleExclusionRuleDlg.InvalidCharacterFound",
            u"Extension '%EXTENSION%' contains a '%CHAR%'.\nThe characters \\ / : * | \" < > ? "
            u"cannot be used in an extension.\n");
        // With a bad piece of a?b and a bad character of ?, the default message begins "Extension
        // 'a?b' contains a '?'."
        message = dialogs::replaceAll(message, u"%EXTENSION%", parsed.badPiece);
        message = dialogs::replaceAll(message, u"%CHAR%", std::u16string(1, parsed.badCharacter));
        exclusions::showMessage(message, exclusions::kMessageIconError);
        return;
    }
    if (parsed.extensions.empty()) {
        exclusions::showMessage(
            exclusions::localizedText(
                u"CEditSimpleExclusionRuleDlg.NoExtension",
                u"Please enter at least one extension to exclude, such as .tmp.\nTo keep the "
                u"rules as they are, press Cancel; to delete a rule, use Remove."),
            exclusions::kMessageIconWarning);
        return;
    }
    m_extensions = parsed.extensions;
    EndModal(wxID_OK);
}
