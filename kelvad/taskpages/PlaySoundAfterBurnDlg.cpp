/*
 * Runs a small modal dialog around one string, m_path, which starts as the caller's path. The
 * constructor only places controls without texts; the init event that ShowModal raises fills in
 * captions and path before the window appears. Browse and Default Tone each write m_path at once
 * and call ShowPath to redraw the field. OK and Cancel do nothing but end the modal run, and
 * Cancel does not put the first path back, so a caller must look at ShowModal's result before it
 * uses GetPath.
 */
#include "kelvad/taskpages/PlaySoundAfterBurnDlg.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kelvad/app/DiscNames.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/filedialog/FileDialogRequests.h"
#include "kelvad/util/PathText.h"
#include "vanto/core/StringLocalizer.h"
#include "wxutil/WxText.h"

namespace {

// The template's places in dialog units.
constexpr dialogs::SUnitRect kDialog{0, 0, 281, 62};
constexpr dialogs::SUnitRect kLabel{7, 6, 267, 11};
constexpr dialogs::SUnitRect kPathField{7, 22, 189, 14};
constexpr dialogs::SUnitRect kBrowse{199, 22, 75, 14};
constexpr dialogs::SUnitRect kDefaultTone{7, 41, 75, 14};
constexpr dialogs::SUnitRect kOk{165, 41, 50, 14};
constexpr dialogs::SUnitRect kCancel{224, 41, 50, 14};

// The path manager's number of the default tone's file.
constexpr unsigned kDefaultToneFile = 22;

vanto::String localizedText(const char16_t* key, const char16_t* english) {
    return vanto::lookupText(vanto::String(key), vanto::String(english));
}

wxString localized(const char16_t* key, const char16_t* english) {
    return wxutil::toWxString(localizedText(key, english));
}

// The disc type of the medium in the application's current drive, -1 without one.
std::int32_t currentDiscType(const CKelvadApp& app) {
    const vorx::Ref<vorx::IDrive> drive = app.GetCurrentDrive();
    if (!drive) {
        return -1;
    }
    // The error code is not looked at: a drive whose medium can't be had answers -1, just as a
    // missing drive does.
    std::int32_t readError = 0;
    const auto medium = vorx::Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError));
    return medium ? medium->GetDiscType() : -1;
}

}  // namespace

kelvat::SFileRequest soundFileRequest(const std::u16string& path) {
    kelvat::SFileRequest request;
    request.title =
        localizedText(u"COptionsDlg.AddDialog.WindowText", u"Select Audio File").toStdU16String();
    // The filter is a row of description and pattern pairs separated by "|" and closed by "||".
    // Patterns within one pair are separated by ";", so a new audio type belongs inside the first
    // pair, not after it.
    request.filterText =
        localizedText(u"Global.Ext.AllSupportedAudioFiles", u"All supported audio files")
            .toStdU16String() +
        u"|*.MP3;*.OGG;*.APE;*.OPUS;*.FLAC;*.WMA;*.WAV|" +
        localizedText(u"Global.Ext.AllFiles", u"All Files").toStdU16String() + u"|*.*||";
    request.initialPath = path;
    request.moduleKey = u"OptionDlgShutDownSound";
    return request;
}

CPlaySoundAfterBurnDlg::CPlaySoundAfterBurnDlg(CKelvadApp& app, wxWindow* parent,
                                               std::u16string path)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      m_app(app),
      m_path(std::move(path)),
      m_chooser(&kelvat::runFileOpenDialog) {
    dialogs::prepareMessageDialog(*this, kDialog.width, kDialog.height);
    const auto place = [this](const dialogs::SUnitRect& rect) {
        return std::make_pair(dialogs::positionOf(*this, rect), dialogs::sizeOf(*this, rect));
    };
    const auto button = [this, &place](int id, const dialogs::SUnitRect& rect) {
        const auto [position, size] = place(rect);
        return new wxButton(this, id, wxString(), position, size);
    };
    // Created in the tab order of the template.
    const auto [labelAt, labelSize] = place(kLabel);
    // The label gets its text only in OnInitDialog. Without wxST_NO_AUTORESIZE that SetLabel would
    // resize the control to its text; a translation too long for the fixed width ends in an
    // ellipsis instead.
    m_label = new wxStaticText(this, kIdLabel, wxString(), labelAt, labelSize,
                               wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    const auto [fieldAt, fieldSize] = place(kPathField);
    // Read-only because the field may hold a shortened path: typed text could not be turned back
    // into m_path.
    m_pathField = new wxTextCtrl(this, kIdPath, wxString(), fieldAt, fieldSize, wxTE_READONLY);
    m_browse = button(kIdBrowse, kBrowse);
    m_defaultTone = button(kIdDefaultTone, kDefaultTone);
    m_ok = button(wxID_OK, kOk);
    m_cancel = button(wxID_CANCEL, kCancel);
    m_ok->SetDefault();
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
    m_defaultTone->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaultTone(); });
    // The handler doesn't skip the event, so wxDialog's own OK handling, with its validation and
    // data transfer, is not run.
    m_ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_OK); });
    m_cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
}

void CPlaySoundAfterBurnDlg::OnInitDialog() {
    // The placeholder is replaced after the lookup, so a translation can put %MEDIUMTYPE%
    // anywhere. Without a drive or medium the name asked for is that of type -1.
    const vanto::String title =
        localizedText(u"COptionsDlg.WindowText", u"Options for the inserted %MEDIUMTYPE%")
            .replaceAll(vanto::String(u"%MEDIUMTYPE%"), getDiscTypeName(currentDiscType(m_app)));
    SetTitle(wxutil::toWxString(title));
    m_label->SetLabel(wxutil::toWxString(m_app.ExpandString(localizedText(
        u"COptionsDlg.PlaySoundAfterBurn", u"Play a sound when burning completed:"))));
    m_browse->SetLabel(localized(u"Global.Browse", u"Browse..."));
    m_defaultTone->SetLabel(localized(u"COptionsDlg.DefaultTone", u"Default Tone"));
    m_ok->SetLabel(localized(u"Global.OkButton", u"&OK"));
    m_cancel->SetLabel(localized(u"Global.CancelButton", u"&Cancel"));
    dialogs::skinDialogControls(*this);
    // Comes after the skinning, so that the path is measured with the font the field has by then.
    ShowPath();
    dialogs::centreDialog(*this);
    m_ok->SetFocus();
}

void CPlaySoundAfterBurnDlg::ShowPath() {
    // The field's text area: its width less the frame and padding the toolkit keeps around
    // the text.
    constexpr int kProbe = 100;
    // If a text of 100 pixels needs a control of 108, the frame is 8, and a field 300 pixels wide
    // has 292 left for the path.
    const int frame = m_pathField->GetSizeFromTextSize(kProbe).x - kProbe;
    const int width = m_pathField->GetSize().x - frame;
    // Only the shown copy is shortened. m_path stays whole, since GetPath and the next file
    // request use it.
    const std::u16string shown =
        compactPathToWidth(m_path, width, [this](const std::u16string& text) {
            return m_pathField
                ->GetTextExtent(wxutil::toWxString(vanto::String::copyOf(text.c_str())))
                .x;
        });
    // ChangeValue, unlike SetValue, sends no text event.
    m_pathField->ChangeValue(wxutil::toWxString(vanto::String::copyOf(shown.c_str())));
    // The field shows the text from its start.
    m_pathField->SetInsertionPoint(0);
}

void CPlaySoundAfterBurnDlg::OnBrowse() {
    // The dialog takes no input while the chooser runs, so a further click can neither open a
    // second chooser nor end the modal run beneath the first.
    Enable(false);
    const std::u16string chosen =
        m_chooser ? m_chooser(soundFileRequest(m_path), kelvat::kUserFolderMusic) : u"";
    // An empty answer means nothing was chosen, which is also what an unset chooser gives; the
    // earlier path then stays.
    if (!chosen.empty()) {
        m_path = chosen;
        ShowPath();
    }
    Enable(true);
}

void CPlaySoundAfterBurnDlg::OnDefaultTone() {
    m_path = m_app.GetFolder(0, kDefaultToneFile).toStdU16String();
    ShowPath();
}
