#include "kelvad/backup/restore/RestoreBackupSourcePage.h"

#include <wx/datetime.h>
#include <wx/menu.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/BackupMetaInfoStore.h"
#include "kelvad/backup/dialogs/CheckPasswordDlg.h"
#include "kelvad/backup/dialogs/SecretText.h"
#include "kelvad/backup/pages/BackupErrorText.h"
#include "kelvad/backup/pages/WizardButtons.h"
#include "kelvad/backup/restore/RestoreSourceOpener.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/controls/ResizeToFitButton.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/PageTexts.h"
#include "wxutil/WxText.h"

namespace {

namespace ids = restoresourceids;
using pagetexts::expanded;
using pagetexts::localized;

constexpr const char16_t* kSection = u"SourcePage";
// A file time's ticks of 100 ns between 1601-01-01 and 1970-01-01.
constexpr std::uint64_t kUnixEpochTicks = 116444736000000000ULL;

// Column widths beside their headers' texts, in pixels at 96 dots per inch.
constexpr int kColumnExtra[] = {180, 50, 320};

wxString wx(const std::u16string& text) {
    return wxutil::toWxString(text);
}

std::u16string u16(const wxString& text) {
    return wxutil::fromWxString(text).toStdU16String();
}

// The local date and time of a backup without seconds, as the locale writes short dates.
wxString shortDateTime(BackupFileTime time) {
    if (time < kUnixEpochTicks) {
        return wxString();
    }
    const auto seconds = static_cast<time_t>((time - kUnixEpochTicks) / 10000000ULL);
    const wxDateTime local(seconds);
    return local.Format(wxS("%x")) + wxS(" ") + local.Format(wxS("%H:%M"));
}

}  // namespace

CRestoreBackupSourcePage::CRestoreBackupSourcePage(CKelvadApp& app, IRestoreSourceOpener& opener)
    : CMainPage(wxSize(432, 213)), m_app(app), m_opener(opener) {
    SetPageTitle(localized(u"CRestoreBackupSourcePage.Title", u"Select a Backup to Restore"));
}

CRestoreBackupSourcePage::~CRestoreBackupSourcePage() {
    StopListening();
}

bool CRestoreBackupSourcePage::CreatePage(wxWindow* parent) {
    return Create(parent);
}

void CRestoreBackupSourcePage::CreateControls() {
    const auto at = [this](int x, int y, int width, int height) {
        return DialogRect(x, y, width, height);
    };
    const wxRect description = at(0, 0, 431, 22);
    m_description = new wxStaticText(this, ids::kDescription, wxString(), description.GetPosition(),
                                     description.GetSize(), wxST_NO_AUTORESIZE);
    const wxRect list = at(0, 26, 431, 148);
    m_listCtrl = new CPlaylistListCtrl(this, ids::kList, list.GetPosition(), list.GetSize(),
                                       wxLC_SINGLE_SEL);
    const wxRect label = at(0, 180, 200, 10);
    m_selectedLabel = new wxStaticText(this, ids::kSelectedLabel, wxString(), label.GetPosition(),
                                       label.GetSize(), wxST_NO_AUTORESIZE);
    const wxRect text = at(0, 192, 252, 20);
    m_selectedText = new wxStaticText(this, ids::kSelectedText, wxString(), text.GetPosition(),
                                      text.GetSize(), wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    const wxRect browse = at(258, 190, 173, 14);
    m_browse = new CResizeToFitButton(this, ids::kBrowse, wxString(), browse.GetPosition(),
                                      browse.GetSize());
}

void CRestoreBackupSourcePage::OnInitDialog() {
    if (const auto colour = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*colour)));
    }
    CreateControls();
    CMainPage::OnInitDialog();
    m_description->SetLabel(expanded(
        m_app, u"CRestoreBackupSourcePage.ListDesc",
        u"Select the backup that you would like to restore. If the backup is on a "
        u"%IMPORTANTDTCS% or on another removable device please insert it now. It will show up "
        u"in the list automatically."));
    m_description->Wrap(m_description->GetSize().GetWidth());
    m_browse->CaptureLayoutRect();
    m_browse->SetAnchor(1);
    m_browse->SetLabel(localized(u"CRestoreBackupSourcePage.SelectOtherLocation",
                                 u"Select backup file from a custom location..."));
    m_selectedLabel->SetLabel(
        localized(u"CRestoreBackupSourcePage.SourceDesc", u"Selected backup to be restored:"));
    wxFont bold = m_selectedText->GetFont();
    bold.SetWeight(wxFONTWEIGHT_BOLD);
    m_selectedText->SetFont(bold);

    m_listCtrl->SetBackgroundImage(u"filesbk");
    m_listCtrl->SetExtendedStyle(LVS_EX_DOUBLEBUFFER | LVS_EX_BORDERSELECT);
    const struct {
        const char16_t* key;
        const char16_t* english;
    } columns[] = {{u"CRestoreBackupSourcePage.ctrlList.Name", u"Name"},
                   {u"CRestoreBackupSourcePage.ctrlList.BackupDate", u"Backup Date"},
                   {u"CRestoreBackupSourcePage.ctrlList.Location", u"Backup Location"}};
    for (int column = 0; column < 3; ++column) {
        const wxString heading = localized(columns[column].key, columns[column].english);
        const int width = GetTextExtent(heading).x + FromDIP(kColumnExtra[column]);
        m_listCtrl->InsertColumn(column, heading, LVCFMT_LEFT, width);
    }
    m_listCtrl->EnableGroupView(true);
    m_listCtrl->InsertGroup(sourceavailability::kAvailable,
                            expanded(m_app, u"CRestoreBackupSourcePage.ctrlList.AvailableBackup",
                                     u"Available Backups for restoring"));
    m_listCtrl->InsertGroup(sourceavailability::kMediumMissing,
                            expanded(m_app, u"CRestoreBackupSourcePage.ctrlList.UnavailableBackup",
                                     u"Insert the %IMPORTANTDTCS% or the removable device to make "
                                     u"these backups available"));
    m_listCtrl->InsertGroup(sourceavailability::kLost,
                            expanded(m_app, u"CRestoreBackupSourcePage.ctrlList.LostBackup",
                                     u"The location of these backups is not valid at the moment"));

    CAnchorLayout& layout = GetLayout();
    layout.AddWindow(m_description, anchor::kLeft | anchor::kRight | anchor::kTop);
    layout.AddWindow(m_listCtrl, anchor::kLeft | anchor::kRight | anchor::kTop | anchor::kBottom);
    layout.AddWindow(m_browse, anchor::kRight | anchor::kBottom);
    layout.AddWindow(m_selectedLabel, anchor::kLeft | anchor::kBottom);
    layout.AddWindow(m_selectedText, anchor::kLeft | anchor::kRight | anchor::kBottom);
    m_app.SkinWxWindow(this);

    m_listCtrl->Bind(wxEVT_LIST_COL_CLICK,
                     [this](wxListEvent& event) { OnColumnClick(event.GetColumn()); });
    m_listCtrl->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent&) { OnListClick(); });
    m_listCtrl->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) { OnListClick(); });
    m_listCtrl->Bind(wxEVT_LIST_ITEM_RIGHT_CLICK,
                     [this](wxListEvent& event) { OnContextMenu(event); });
    m_browse->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBrowse(); });
}

bool CRestoreBackupSourcePage::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    if (CMainDlg* const host = GetHost()) {
        backuppages::showWizardButtons(*host, std::nullopt, wxS("#110150"));
        if (!m_listening) {
            host->AddDriveEventListener(this);
            m_listening = true;
        }
    }
    SetPageTitle(localized(u"CRestoreBackupSourcePage.Title", u"Select a Backup to Restore"));
    CAppSettings& settings = m_app.GetSettings();
    const std::int32_t column = settings.GetProjectProfileInt(
        vanto::String(kSection), vanto::String(u"SortedColumn"), m_list.GetSortColumn());
    const bool descending =
        settings.GetProjectProfileInt(vanto::String(kSection), vanto::String(u"SortDescending"),
                                      m_list.IsSortDescending() ? 1 : 0) != 0;
    m_list.SetSort(column, descending);
    m_customPath = m_opener.GetSourcePath();
    FillList();
    UpdateSelection();
    m_opener.SetStep(0);
    return true;
}

void CRestoreBackupSourcePage::StopListening() {
    if (m_listening) {
        if (CMainDlg* const host = GetHost()) {
            host->RemoveDriveEventListener(this);
        }
        m_listening = false;
    }
}

void CRestoreBackupSourcePage::FillList() {
    m_listCtrl->DeleteAllItems();
    m_list.Fill(m_app.GetBackupMetaInfoStore());
    RebuildRows();
}

std::int32_t CRestoreBackupSourcePage::RecordOfRow(std::int32_t row) const {
    if (row < 0 || row >= m_listCtrl->GetItemCount()) {
        return -1;
    }
    return static_cast<std::int32_t>(m_listCtrl->GetItemData(row));
}

std::int32_t CRestoreBackupSourcePage::RowOfRecord(std::int32_t record) const {
    for (std::int32_t row = 0; row < m_listCtrl->GetItemCount(); ++row) {
        if (RecordOfRow(row) == record) {
            return row;
        }
    }
    return -1;
}

void CRestoreBackupSourcePage::RebuildRows() {
    const std::int32_t selected = RecordOfRow(m_listCtrl->GetNextItem(-1, LVNI_SELECTED));
    m_listCtrl->DeleteAllItems();
    const wxColour grey = wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT);
    std::int32_t row = 0;
    for (const std::int32_t record : m_list.Order()) {
        const CBackupInformation* const info = m_list.Find(record);
        m_listCtrl->InsertItem(row, wx(info->GetName()));
        m_listCtrl->SetItemData(row, static_cast<std::uintptr_t>(record));
        m_listCtrl->SetItemGroupId(row, info->GetAvailability());
        m_listCtrl->SetItemText(row, 1, shortDateTime(info->GetBackupTime()));
        m_listCtrl->SetItemText(row, 2, wx(info->GetDisplayLocation()));
        if (!info->IsAvailable()) {
            m_listCtrl->SetItemTextColour(row, grey);
        }
        if (record == selected) {
            m_listCtrl->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED,
                                     LVIS_SELECTED | LVIS_FOCUSED);
        }
        ++row;
    }
}

void CRestoreBackupSourcePage::UpdateSelection() {
    std::u16string text;
    bool next = false;
    const std::int32_t record = RecordOfRow(m_listCtrl->GetNextItem(-1, LVNI_SELECTED));
    if (const CBackupInformation* const info = m_list.Find(record)) {
        text = info->GetName() + u" - ";
        if (info->IsAvailable()) {
            text += info->GetDisplayLocation();
            next = true;
        } else {
            text += u16(localized(u"CRestoreBackupSourcePage.Notavailable",
                                  u"This backup cannot be restored, because the backup files "
                                  u"were not found."));
        }
        m_selectedPath = info->GetBackupPath();
    } else if (!m_customPath.empty()) {
        m_selectedPath = m_customPath;
        text = m_customPath;
        next = true;
    } else {
        m_selectedPath.clear();
    }
    if (CMainDlg* const host = GetHost()) {
        host->EnableButton(wizard::kNext, next);
    }
    m_selectedText->SetLabel(wx(text));
    m_selectedText->SetToolTip(wx(text));
}

void CRestoreBackupSourcePage::OnListClick() {
    m_customPath.clear();
    UpdateSelection();
}

void CRestoreBackupSourcePage::OnColumnClick(std::int32_t column) {
    m_list.SortBy(column);
    SaveSort();
    RebuildRows();
}

void CRestoreBackupSourcePage::SaveSort() {
    CAppSettings& settings = m_app.GetSettings();
    settings.WriteProjectProfileInt(vanto::String(kSection), vanto::String(u"SortedColumn"),
                                    m_list.GetSortColumn());
    settings.WriteProjectProfileInt(vanto::String(kSection), vanto::String(u"SortDescending"),
                                    m_list.IsSortDescending() ? 1 : 0);
}

void CRestoreBackupSourcePage::OnBrowse() {
    std::u16string chosen = m_customPath;
    if (!m_app.BrowseForBackupFile(m_customPath, std::u16string(), chosen)) {
        return;
    }
    m_customPath = chosen;
    const std::int32_t row = m_listCtrl->GetNextItem(-1, LVNI_SELECTED);
    if (row >= 0) {
        m_listCtrl->SetItemState(row, 0, LVIS_SELECTED);
    }
    UpdateSelection();
}

void CRestoreBackupSourcePage::OnContextMenu(wxListEvent& event) {
    const std::int32_t row = static_cast<std::int32_t>(event.GetIndex());
    if (row < 0) {
        return;
    }
    wxMenu menu;
    menu.Append(ids::kRemoveFromList,
                localized(u"CRestoreBackupSourcePage.RemoveFromList", u"&Remove from List"));
    if (m_listCtrl->GetPopupMenuSelectionFromUser(menu, event.GetPoint()) == ids::kRemoveFromList) {
        RemoveRow(row);
    }
}

void CRestoreBackupSourcePage::RemoveRow(std::int32_t row) {
    const std::int32_t record = RecordOfRow(row);
    CBackupMetaInfoStore& store = m_app.GetBackupMetaInfoStore();
    if (record < 0 || record >= store.GetCount()) {
        return;
    }
    store.Remove(record);
    store.Save();
    FillList();
    UpdateSelection();
}

void CRestoreBackupSourcePage::OnDriveEvent(const std::u16string& root) {
    const std::int32_t winner = m_list.RefreshMedium(root);
    if (winner >= 0) {
        // The newest backup the medium brought is the one to restore.
        const std::int32_t selected = m_listCtrl->GetNextItem(-1, LVNI_SELECTED);
        if (selected >= 0) {
            m_listCtrl->SetItemState(selected, 0, LVIS_SELECTED);
        }
    }
    RebuildRows();
    if (winner >= 0) {
        const std::int32_t row = RowOfRecord(winner);
        m_listCtrl->SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_listCtrl->EnsureVisible(row, false);
        m_customPath.clear();
    }
    UpdateSelection();
}

bool CRestoreBackupSourcePage::OnLeavePage(bool forward) {
    if (!forward) {
        if (!CMainPage::OnLeavePage(forward)) {
            return false;
        }
        StopListening();
        return true;
    }
    const vorx::Ref<CFeedback_Impl> feedback = m_app.GetFeedback();
    if (feedback) {
        feedback->ResetErrors();
    }
    m_opener.SetSourcePath(m_selectedPath);
    if (!m_opener.Open()) {
        ShowOpenError();
        m_opener.SetStep(0);
        return false;
    }
    if (m_opener.IsEncrypted() && !AskPassword()) {
        m_opener.SetStep(0);
        return false;
    }
    if (!CMainPage::OnLeavePage(forward)) {
        return false;
    }
    StopListening();
    return true;
}

void CRestoreBackupSourcePage::ShowOpenError() {
    std::u16string text;
    if (const vorx::Ref<CFeedback_Impl> feedback = m_app.GetFeedback()) {
        text = backupErrorText(feedback->GetLastErrorMessage().get(), feedback->GetLastErrorText());
        feedback->ResetErrors();
    }
    if (text.empty()) {
        text = u16(localized(u"CRestoreBackupManager.Error.InvalidFileID",
                             u"The archive file is not compatible."));
    }
    m_app.ShowMessage(wx(text), wxString(), CKelvadApp::kMbIconWarning);
}

bool CRestoreBackupSourcePage::AskPassword() {
    for (;;) {
        CCheckPasswordDlg dialog(GetHost() != nullptr ? static_cast<wxWindow*>(GetHost()) : this);
        dialog.SetDescription(u16(localized(
            u"CRestoreBackupSourcePage.PasswordProtected",
            u"The archive was protected by a password.\nYou need to enter the password to access "
            u"the content of the archive.")));
        const int answer = m_passwordAsker ? m_passwordAsker(dialog) : dialog.DoModal();
        if (answer != wxID_OK) {
            return false;
        }
        std::u16string password = dialog.GetPassword();
        const int result = m_opener.SetPassword(password);
        backupdialogs::wipeText(password);
        if (result == IRestoreSourceOpener::kPasswordCorrect) {
            return true;
        }
        if (result == IRestoreSourceOpener::kPasswordWrong) {
            m_app.ShowMessageNoCaption(
                localized(u"CRestoreBackupSourcePage.PasswordNotCorrect",
                          u"The password was not correct!\nPlease check spelling and case.\n"
                          u"Please make sure that Caps Lock is off."),
                CKelvadApp::kMbIconError);
            continue;
        }
        m_app.ShowMessageNoCaption(localized(u"CRestoreBackupSourcePage.PasswordError",
                                             u"An error occurred while checking the password."),
                                   CKelvadApp::kMbIconError);
        return false;
    }
}
