/*
 * Shows the rule rows in a one-column list and passes the buttons' actions on to them. m_rows
 * holds the truth and the list control mirrors it: row numbers are the same in both, so a handler
 * changes m_rows first and then brings the list into line, by one row or by a complete refill.
 * Each change of the selection, and the end of each completed action, leads to UpdateButtons,
 * which asks m_rows what the selected row permits. The edit dialog returns extensions and does not
 * touch the rules itself.
 */
#include "kelvad/backup/exclusions/SimpleExclusionRulesDlg.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include "kelvad/backup/exclusions/EditSimpleExclusionRuleDlg.h"
#include "kelvad/backup/exclusions/ExclusionTexts.h"
#include "kelvad/dialogs/DialogUnits.h"
#include "kelvad/shellviews/ShellIconCache.h"

namespace {

// Template 1057, in dialog units.
constexpr int kWidth = 460;
constexpr int kHeight = 242;
constexpr dialogs::SUnitRect kClose{360, 123, 93, 14};
constexpr dialogs::SUnitRect kList{7, 33, 341, 194};
constexpr dialogs::SUnitRect kNew{360, 35, 93, 14};
constexpr dialogs::SUnitRect kDefault{360, 57, 93, 14};
constexpr dialogs::SUnitRect kEdit{360, 79, 93, 14};
constexpr dialogs::SUnitRect kRemove{360, 101, 93, 14};
constexpr dialogs::SUnitRect kDescription{7, 7, 446, 18};
constexpr dialogs::SUnitRect kLine{7, 26, 446, 1};
// The column leaves room for the list's vertical scroll bar.
constexpr int kColumnMargin = 20;

// A given source wins; without one the desktop's MIME types are used, as the default argument of
// the constructor promises.
std::shared_ptr<const IFileTypeSource> desktopFileTypes(
    std::shared_ptr<const IFileTypeSource> given) {
    return given ? std::move(given) : std::make_shared<CMimeFileTypeSource>();
}

}  // namespace

CSimpleExclusionRulesDlg::CSimpleExclusionRulesDlg(CBackupRules& rules, wxWindow* parent,
                                                   std::shared_ptr<const IFileTypeSource> fileTypes)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_rows(rules),
      m_fileTypes(desktopFileTypes(std::move(fileTypes))) {
    dialogs::prepareMessageDialog(*this, kWidth, kHeight);
    CreateControls();
    InitTexts();
    // Bound after CreateControls, which makes the buttons these lines dereference.
    m_new->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNew(); });
    m_edit->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnEdit(); });
    m_remove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnRemove(); });
    m_default->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaultRules(); });
    m_close->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // EndModal is valid only for a dialog run by ShowModal; one opened with Show is hidden
        // instead and stays alive for its owner.
        if (IsModal()) {
            EndModal(0);
        } else {
            Hide();
        }
    });
    m_list->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { UpdateButtons(); });
    m_list->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { UpdateButtons(); });
    // Rows are read before the list is filled from them, and the buttons come last because they
    // depend on the selection, which is empty here: Edit and Remove start disabled.
    m_rows.Fill();
    FillList();
    UpdateButtons();
    dialogs::skinDialogControls(*this);
    dialogs::centreDialog(*this);
}

CSimpleExclusionRulesDlg::~CSimpleExclusionRulesDlg() {
    // The image list is the shell views' own.
    m_list->SetImageList(nullptr, wxIMAGE_LIST_SMALL);
}

void CSimpleExclusionRulesDlg::CreateControls() {
    using dialogs::positionOf;
    using dialogs::sizeOf;
    // The positions and sizes are converted from dialog units against this dialog. The fixed ids
    // let a control be found with FindWindow, so they must stay as they are for callers that do.
    m_description = new wxStaticText(this, 1077, wxString(), positionOf(*this, kDescription),
                                     sizeOf(*this, kDescription), wxST_NO_AUTORESIZE);
    new wxStaticLine(this, 1363, positionOf(*this, kLine), wxSize(sizeOf(*this, kLine).x, -1));
    m_list = new wxListCtrl(this, 1036, positionOf(*this, kList), sizeOf(*this, kList),
                            wxLC_REPORT | wxLC_SINGLE_SEL | wxBORDER_SUNKEN);
    m_list->SetImageList(CShellIconCache::Get().GetImageList(), wxIMAGE_LIST_SMALL);
    m_new = new wxButton(this, 1182, wxString(), positionOf(*this, kNew), sizeOf(*this, kNew));
    m_default =
        new wxButton(this, 1127, wxString(), positionOf(*this, kDefault), sizeOf(*this, kDefault));
    m_edit = new wxButton(this, 1001, wxString(), positionOf(*this, kEdit), sizeOf(*this, kEdit));
    m_remove =
        new wxButton(this, 1003, wxString(), positionOf(*this, kRemove), sizeOf(*this, kRemove));
    m_close = new wxButton(this, wxID_CLOSE, wxString(), positionOf(*this, kClose),
                           sizeOf(*this, kClose));
}

void CSimpleExclusionRulesDlg::InitTexts() {
    using exclusions::text;
    // The caption serves both as the window title and as the heading of the single column.
    const wxString caption = text(u"CSimpleExclusionRulesDlg.WindowTitle", u"Exclusion Rules");
    SetTitle(caption);
    m_close->SetLabel(text(u"Global.CloseButton", u"&Close"));
    m_remove->SetLabel(text(u"Global.Remove", u"&Remove"));
    m_new->SetLabel(text(u"CSimpleExclusionRulesDlg.New", u"&New..."));
    m_default->SetLabel(text(u"CSimpleExclusionRulesDlg.Default", u"&Default Rules..."));
    m_edit->SetLabel(text(u"CSimpleExclusionRulesDlg.Edit", u"&Edit..."));
    m_description->SetLabel(
        text(u"CSimpleExclusionRulesDlg.Desc",
             u"Edit these rules to change which file types will be excluded automatically."));
    m_list->InsertColumn(0, caption, wxLIST_FORMAT_LEFT,
                         m_list->GetClientSize().GetWidth() - FromDIP(kColumnMargin));
}

int CSimpleExclusionRulesDlg::GetSelectedRow() const {
    // Starting from -1 makes the search include row 0. The list is single-selection, so the first
    // hit is the selected row, and no hit gives -1.
    return static_cast<int>(m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

void CSimpleExclusionRulesDlg::FillList() {
    m_list->DeleteAllItems();
    for (int row = 0; row < m_rows.GetCount(); ++row) {
        // The list has just been emptied, so with rows visited in ascending order each call
        // appends and the row numbers match those of m_rows.
        SetRow(row);
    }
}

void CSimpleExclusionRulesDlg::SetRow(int row) {
    const wxString text = exclusions::toWx(m_rows.GetText(row));
    const int icon = exclusions::fileNameIconIndex(m_rows.GetIconFileName(row));
    // A row at or past the item count is appended at the end whatever its number, so new rows have
    // to arrive one by one in order.
    if (row >= m_list->GetItemCount()) {
        m_list->InsertItem(m_list->GetItemCount(), text, icon);
    } else {
        m_list->SetItem(row, 0, text, icon);
    }
}

void CSimpleExclusionRulesDlg::UpdateButtons() {
    const int row = GetSelectedRow();
    // Row -1 needs no special case, since both questions answer false for it.
    m_remove->Enable(m_rows.CanRemove(row));
    m_edit->Enable(m_rows.CanEdit(row));
}

void CSimpleExclusionRulesDlg::OnNew() {
    CEditSimpleExclusionRuleDlg dialog(m_fileTypes, this);
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    // The new rule goes to the end of the rows, so its row equals the list's item count and SetRow
    // appends it. On -1 no rule was added and the list stays as it is.
    const int row = m_rows.AddExtensionList(dialog.GetExtensions());
    if (row >= 0) {
        SetRow(row);
    }
    UpdateButtons();
}

void CSimpleExclusionRulesDlg::OnEdit() {
    const int row = GetSelectedRow();
    // Edit is asked for again here, so a call without a selection or on a built-in rule ends
    // before GetExtensions is reached.
    if (!m_rows.CanEdit(row)) {
        return;
    }
    CEditSimpleExclusionRuleDlg dialog(m_fileTypes, this);
    dialog.SetExtensions(m_rows.GetExtensions(row));
    if (dialog.ShowModal() != wxID_OK) {
        return;
    }
    // The description names the extensions, so the row's text has to be renewed after the patterns
    // change, and its icon may change with the first pattern.
    if (m_rows.SetExtensions(row, dialog.GetExtensions())) {
        SetRow(row);
    }
    UpdateButtons();
}

void CSimpleExclusionRulesDlg::OnRemove() {
    const int answer = exclusions::showMessage(
        exclusions::localizedText(u"CSimpleExclusionRulesDlg.Remove.AreYouSure?",
                                  u"Are you sure that you want to delete the selected rule?"),
        exclusions::kMessageYesNo | exclusions::kMessageIconQuestion);
    // The selection is read after the answer, so the row removed is the one selected at that
    // moment; if there is none, CanRemove(-1) stops it.
    const int row = GetSelectedRow();
    if (answer != exclusions::kAnswerYes || !m_rows.CanRemove(row)) {
        return;
    }
    // The result is an index into the rows after removal, so the list item must go before the
    // selection is set. With five rows, removing row 3 returns 3, the former row 4; removing row 4
    // returns -1 and leaves nothing selected.
    const int next = m_rows.Remove(row);
    m_list->DeleteItem(row);
    if (next >= 0) {
        m_list->SetItemState(next, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                             wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    }
    UpdateButtons();
}

void CSimpleExclusionRulesDlg::OnDefaultRules() {
    const int answer = exclusions::showMessage(
        exclusions::localizedText(
            u"CSimpleExclusionRulesDlg.Default.AreYouSure?",
            u"Do you really want to remove all rules and replace them with default rules?"),
        exclusions::kMessageYesNo | exclusions::kMessageIconQuestion);
    if (answer != exclusions::kAnswerYes) {
        return;
    }
    m_rows.RestoreDefaults();
    // Restoring can change the number and order of rows, so the list is rebuilt whole. That drops
    // the selection, and UpdateButtons then turns Edit and Remove off.
    FillList();
    UpdateButtons();
}
