#include "kelvad/backup/pages/BackupProjectPage.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/pages/RulesTabPage.h"
#include "kelvad/backup/pages/WizardButtons.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/tabs/TabButton.h"
#include "kelvad/tabs/TabFrame.h"
#include "wxutil/WxText.h"

namespace {

namespace ids {
constexpr int kTasksButton = 1181;
constexpr int kFilesButton = 1178;
constexpr int kRulesButton = 1179;
constexpr int kFrame = 1180;
}  // namespace ids

// The page's design size in dialog units.
const wxSize kTemplateSize(432, 213);
constexpr std::int32_t kStretch = anchor::kLeft | anchor::kRight | anchor::kTop | anchor::kBottom;

}  // namespace

CBackupProjectPage::CBackupProjectPage(CKelvadApp& app, std::shared_ptr<IBackupProjectHost> host)
    : CMainPage(kTemplateSize),
      m_app(app),
      m_host(std::move(host)),
      m_ownTreeList(std::make_unique<CTreeListTabPage>(app, *m_host)) {
    m_treeList = m_ownTreeList.get();
    if (app.GetProfileInt(vanto::String(u"Debug"), vanto::String(u"RulesTab"), 0) == 1) {
        m_ownRules = std::make_unique<CRulesTabPage>(*m_host);
        m_rules = m_ownRules.get();
    }
}

CBackupProjectPage::~CBackupProjectPage() = default;

bool CBackupProjectPage::CreatePage(wxWindow* parent) {
    return Create(parent) && m_tabsCreated;
}

void CBackupProjectPage::OnInitDialog() {
    wxRect r = DialogRect(63, 0, 368, 210);
    m_frame = new CTabFrame(this, ids::kFrame, r.GetPosition(), r.GetSize());
    r = DialogRect(0, 2, 63, 46);
    m_tasksButton = new CTabButton(this, ids::kTasksButton,
                                   wxutil::lookupWxText(u"CBackupProjectPage.TabTasks", u"Tasks"),
                                   r.GetPosition(), r.GetSize());
    r = DialogRect(0, 49, 63, 46);
    m_filesButton = new CTabButton(
        this, ids::kFilesButton,
        wxutil::lookupWxText(u"CBackupProjectPage.TabFilesAndFolders", u"Files and Folders"),
        r.GetPosition(), r.GetSize());
    r = DialogRect(0, 95, 63, 47);
    m_rulesButton = new CTabButton(this, ids::kRulesButton,
                                   wxutil::lookupWxText(u"CBackupProjectPage.TabRules", u"Rules"),
                                   r.GetPosition(), r.GetSize());
    CMainPage::OnInitDialog();

    m_tabs.AddPage(std::move(m_ownTreeList), m_filesButton);
    if (m_ownRules) {
        m_tabs.AddPage(std::move(m_ownRules), m_rulesButton);
    }
    m_tabsCreated = m_tabs.InitPages(*this, *m_frame);
    if (!m_tabsCreated) {
        return;
    }
    CAnchorLayout& layout = GetLayout();
    if (m_tabs.GetCount() > 1) {
        // The tasks tab is never selected: it lies beside the frame as every other tab that is
        // not.
        m_tasksButton->SetSelected(false);
        layout.AddWindow(m_frame, kStretch);
        for (std::size_t index = 0; index < m_tabs.GetCount(); ++index) {
            layout.AddWindow(m_tabs.GetPage(index), kStretch);
        }
    } else {
        for (CTabButton* const button : {m_tasksButton, m_filesButton, m_rulesButton}) {
            button->Hide();
        }
        layout.AddWindow(m_tabs.GetPage(0), kStretch);
    }
    for (CTabButton* const button : {m_filesButton, m_rulesButton}) {
        button->Bind(wxEVT_BUTTON, [this, button](wxCommandEvent&) {
            if (const int index = m_tabs.IndexOfButton(button); index >= 0) {
                SelectTab(index);
            }
        });
    }
    // The tasks tab has no page: its button does nothing.
    m_tasksButton->Bind(wxEVT_BUTTON, [](wxCommandEvent&) {});
    m_app.SkinWxWindow(this);
}

void CBackupProjectPage::SelectTab(int index) {
    m_tabs.SelectTab(index);
}

bool CBackupProjectPage::InitPage() {
    m_tabs.OwnerInit();
    m_treeList->SetListener(this);
    return CMainPage::InitPage();
}

void CBackupProjectPage::ResetPage() {
    m_tabs.OwnerReset();
    CMainPage::ResetPage();
}

bool CBackupProjectPage::OnActivatePage(bool forward) {
    if (!CMainPage::OnActivatePage(forward)) {
        return false;
    }
    if (CMainDlg* const host = GetHost()) {
        backuppages::showWizardButtons(*host, true, wxS("#100160"));
    }
    SetPageTitle(
        wxutil::lookupWxText(u"CBackupProjectPage.Title", u"Select Files and Folders for Backup"));
    // Back from a later page: the run begun there starts afresh.
    if (m_host->GetState() != kBackupNoRun) {
        m_host->HandleEvent(kEventResetRun);
    }
    return true;
}

bool CBackupProjectPage::OnLeavePage(bool forward) {
    if (forward && m_host->GetState() != kBackupRunReset) {
        m_host->HandleEvent(kEventResetRun);
    }
    return true;
}

void CBackupProjectPage::OnNewProject() {
    m_hasSelection = false;
    m_tabs.OwnerRefresh();
}

void CBackupProjectPage::OnProjectLoaded() {
    m_tabs.OwnerApply();
    m_hasSelection = m_treeList->HasSelection();
}

bool CBackupProjectPage::OnSelectionChanged() {
    m_hasSelection = m_treeList->HasSelection();
    return m_hasSelection;
}

bool CBackupProjectPage::CanGoNext() {
    if (m_hasSelection) {
        return true;
    }
    m_app.ShowMessageNoCaption(wxutil::lookupWxText(u"CBackupProjectPage.NoItemsSelected",
                                                    u"Please select at least one file or folder."),
                               CKelvadApp::kMbIconError);
    return false;
}
