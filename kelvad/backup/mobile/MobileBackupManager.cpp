// The mobile-device backup's manager: its pages, the host's questions and the wizard's buttons.
#include "kelvad/backup/mobile/MobileBackupManager.h"

#include <wx/filename.h>

#include "backupsyncerlib/App.h"
#include "backupsyncerlib/BackupConfiguration.h"
#include "backupsyncerlib/CommonSettingsPanel.h"
#include "backupsyncerlib/SelectModePanel.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/WxParentApplication.h"
#include "kelvad/backup/mobile/InsertDiscMobileBackupDlg.h"
#include "kelvad/backup/mobile/ManagedScanDlg.h"
#include "kelvad/backup/mobile/StatusFileReading.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/statistics/ByteSize.h"
#include "kelvad/status/WriteStatusForDiscSpanning.h"
#include "kelvad/support/LogFileManager.h"
#include "kelvad/support/LogSinks.h"
#include "kelvad/support/PathManager.h"
#include "kelvad/taskpages/ManagedInsertAndOptionsPages.h"
#include "kelvad/taskpages/ProjectData.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/Drive.h"
#include "wxutil/WxText.h"

namespace kelvat {

namespace {

using mobilebackup::EPage;

// The insert-and-options page of the flow: write mode 1, medium information 3.
constexpr std::int32_t kOptionsMode = 1;
constexpr std::int32_t kOptionsMediaInfo = 3;
// The path manager's skin folder of the module.
constexpr unsigned kModuleFolders = 17;
constexpr unsigned kSkinFolder = 4;
// The log-file manager's log of the module ("mobile_backup.txt").
constexpr int kModuleLog = 0;

wxString localized(const char* key, const char* english) {
    return wxutil::toWxString(vanto::lookupText(vanto::String(key), vanto::String(english)));
}

}  // namespace

// The pages, the wizard and the configuration are made later by CreatePages.
CMobileBackupManager::CMobileBackupManager(CKelvadApp& app)
    : m_app(app), m_splitterHost(app), m_splitter(m_splitterHost) {}

// Takes things down in the order of who points at whom. The write page loses its pointer to this
// manager first, and the wizard goes after the pages, because the panels in them were given its
// raw pointer. Resetting the scan page waits for a scan that is still running.
CMobileBackupManager::~CMobileBackupManager() {
    m_operations.clear();
    m_projectData.reset();
    if (m_writePage) {
        m_writePage->SetInfoProvider(nullptr);
    }
    // The pages' windows belong to the main window's page area when it made them; a page
    // that goes first takes its window with it.
    m_selectPage.reset();
    m_settingsPage.reset();
    m_insertPage.reset();
    m_optionsPage.reset();
    m_writePage.reset();
    m_scanPage.reset();
    m_wizard.reset();
    ReleaseSavedObjects();
}

// -- Pages --

void CMobileBackupManager::CreatePages(IMainPageHost&) {
    m_logBridge = createCLogManagerExtLib();
    // The wizard has to exist before a panel's window is made, since the factories below hand its
    // pointer to the panels.
    m_wizard = std::make_unique<CWxParentApplicationBackupSyncer>(m_app, this);
    ConfigureBackupSyncerModule();
    m_operations.clear();
    // One configuration is shared by the settings panel and the scan page, so what is set on the
    // one is what the other scans.
    m_configuration = vanto::newObject<backupsyncerlib::CBackupConfiguration>();

    // The lambda is a factory for the page's window: it reads the members when it is called, not
    // when the page object is made here.
    m_selectPage = std::make_unique<CWxMainPage>(m_app, [this](wxWindow* parent) -> wxWindow* {
        auto* const panel = new backupsyncerlib::CSelectModePanel(parent);
        panel->setWizard(m_wizard.get());
        return panel;
    });
    m_settingsPage = std::make_unique<CWxMainPage>(m_app, [this](wxWindow* parent) -> wxWindow* {
        auto* const panel = new backupsyncerlib::CCommonSettingsPanel(m_configuration, parent);
        panel->setWizard(m_wizard.get());
        return panel;
    });
    m_insertPage = std::make_unique<CManagedInsertDiscMobileBackupDlg>(
        m_app, [](vorx::IDiscInfo* disc) { return mobilebackup::ReadStatusFileFromDisc(disc); });
    m_optionsPage = std::make_unique<CManagedInsertAndOptionsForDiscSpanning>(
        m_app, kOptionsMode, kOptionsMediaInfo, *this);
    m_writePage = std::make_unique<CManagedWriteStatusForDiscSpanning>(m_app, this);
    m_scanPage = std::make_unique<CManagedScanDlg>(m_app, m_configuration);
    // The scan page calls this with itself on activation and with null when it is left.
    m_scanPage->SetPageChangedHandler(
        [this](IMainPage* page, bool forward) { return SetCurrentPage(page, forward); });

    m_current = EPage::kNone;
    m_state = kNothingPrepared;
    m_totalSize = 0;
}

// The index is the numeric value of EPage, counted within this flow and not in the host's list of
// pages. A value outside the enumeration matches no case and gives null, as does a page that has
// not been made.
IMainPage* CMobileBackupManager::GetPage(int index) {
    switch (static_cast<EPage>(index)) {
        case EPage::kSelectMode:
            return m_selectPage.get();
        case EPage::kInsertDisc:
            return m_insertPage.get();
        case EPage::kCommonSettings:
            return m_settingsPage.get();
        case EPage::kScan:
            return m_scanPage.get();
        case EPage::kInsertAndOptions:
            return m_optionsPage.get();
        case EPage::kWriteStatus:
            return m_writePage.get();
        case EPage::kNone:
            break;
    }
    return nullptr;
}

// The inverse of GetPage, found by trying each index. GetPage is not const but changes nothing,
// hence the cast.
EPage CMobileBackupManager::KindOf(const IMainPage* page) const {
    // Without this test a null page would match the first index whose page does not exist yet.
    if (page == nullptr) {
        return EPage::kNone;
    }
    for (int index = 0; index < mobilebackup::kPageCount; ++index) {
        if (const_cast<CMobileBackupManager*>(this)->GetPage(index) == page) {
            return static_cast<EPage>(index);
        }
    }
    return EPage::kNone;
}

// Null when the page is not made yet or its window is not this panel; GetMode relies on that.
backupsyncerlib::CSelectModePanel* CMobileBackupManager::GetSelectModePanel() const {
    return m_selectPage
               ? dynamic_cast<backupsyncerlib::CSelectModePanel*>(m_selectPage->GetModulePage())
               : nullptr;
}

backupsyncerlib::CCommonSettingsPanel* CMobileBackupManager::GetSettingsPanel() const {
    return m_settingsPage ? dynamic_cast<backupsyncerlib::CCommonSettingsPanel*>(
                                m_settingsPage->GetModulePage())
                          : nullptr;
}

// Gives 0 when there is no panel, and CanGoNext reads 0 as nothing chosen yet.
std::int32_t CMobileBackupManager::GetMode() const {
    const backupsyncerlib::CSelectModePanel* const panel = GetSelectModePanel();
    return panel ? panel->getMode() : 0;
}

// Hands the module its folders, skins and log. The languages are loaded last, since they are read
// from a folder that has to be set first.
void CMobileBackupManager::ConfigureBackupSyncerModule() {
    const vanto::P<backupsyncerlib::CApp> module = backupsyncerlib::getApp();
    // The language folder is derived from this one: resources in "/r" give "/r/" with the
    // separator and "/r/lang/" as the result.
    const wxString resources = wxString::FromUTF8(m_app.GetResourceFolder());
    module->setProgramFolder(wxFileName::DirName(resources));
    // The language folder is the program's "lang/", which holds no file when the program
    // speaks only its built-in English texts: it is not asked of the path manager, which
    // would report it as missing. The skin folder is the module's folder of the path manager.
    module->setLanguageFolder(
        wxFileName::DirName(wxFileName(resources, wxString()).GetPathWithSep() + "lang/"));
    if (CPathManager* const paths = m_app.GetPathManager()) {
        module->setSkinFolder(wxFileName::DirName(wxutil::toWxString(
            vanto::String::copyOf(paths->GetFolder(kModuleFolders, kSkinFolder).c_str()))));
    }
    module->setSkinProvider(m_app.GetControlSkinProvider());
    if (const vanto::P<CLogFileManager>& logs = m_app.GetLogFileManager()) {
        const std::string path = logs->GetModuleLogPath(kModuleLog);
        // An empty path leaves the module's log file unset.
        if (!path.empty()) {
            module->setLogFile(wxString::FromUTF8(path),
                               wxString::FromUTF8(m_app.GetProductName()));
        }
    }
    module->loadLanguages();
}

// -- The host's questions --

bool CMobileBackupManager::IsModified() {
    return m_configuration && m_configuration->isModified();
}

// Asks the module's panel on the two pages that have one, and allows going back when there is no
// panel to ask. The remaining pages get false here; the scan page, for one, sets the host's Back
// button itself on activation.
bool CMobileBackupManager::CanGoBack() {
    switch (m_current) {
        case EPage::kNone:
            return true;
        case EPage::kSelectMode:
        case EPage::kCommonSettings: {
            CWxMainPage* const page =
                m_current == EPage::kSelectMode ? m_selectPage.get() : m_settingsPage.get();
            backupsyncerlib::IWizardPage* const panel =
                dynamic_cast<backupsyncerlib::IWizardPage*>(page->GetModulePage());
            return panel == nullptr || panel->canGoBack();
        }
        default:
            return false;
    }
}

// The first page needs a chosen mode, and the settings page lets its panel validate the entries.
// On the other pages the answer is false.
bool CMobileBackupManager::CanGoNext() {
    if (m_current == EPage::kSelectMode) {
        return GetMode() != 0;
    }
    if (m_current == EPage::kCommonSettings) {
        backupsyncerlib::IWizardPage* const panel =
            dynamic_cast<backupsyncerlib::IWizardPage*>(m_settingsPage->GetModulePage());
        return panel == nullptr || panel->validate();
    }
    return false;
}

// Turns a page number, which counts from 1, into the host's index, which counts from 0. With the
// flow starting at index 3, number 4 gives 3 + 4 - 1 = 6; with a negative base the flow counts
// from 0 and number 4 gives 3. Zero or less means no page and gives -1.
int CMobileBackupManager::IndexOfNumber(std::int32_t number) const {
    if (number <= 0 || m_baseIndex < 0) {
        return number <= 0 ? -1 : number - 1;
    }
    return m_baseIndex + number - 1;
}

// The way forward depends on the current page and the chosen mode; the argument plays no part in
// it.
int CMobileBackupManager::GetNextPageIndex(bool) {
    const std::int32_t number = mobilebackup::nextPageNumber(m_current, GetMode());
    return number <= 0 ? -1 : IndexOfNumber(number);
}

// The way back depends in addition on whether the splitter still has items left for further discs.
int CMobileBackupManager::GetPreviousPageIndex() {
    const std::int32_t number = mobilebackup::previousPageNumber(
        m_current, GetMode(), m_splitter.GetRemainingItemCount() > 0);
    return number <= 0 ? -1 : IndexOfNumber(number);
}

// Prefers the panel's own title. The default serves the pages without a module panel, and also a
// panel that is missing or has an empty title.
wxString CMobileBackupManager::GetPageTitle() {
    if (m_current == EPage::kSelectMode || m_current == EPage::kCommonSettings) {
        CWxMainPage* const page =
            m_current == EPage::kSelectMode ? m_selectPage.get() : m_settingsPage.get();
        if (auto* const panel =
                dynamic_cast<backupsyncerlib::IWizardPage*>(page->GetModulePage())) {
            const wxString title = panel->getTitle();
            if (!title.empty()) {
                return title;
            }
        }
    }
    return localized("backupsyncer.CWxWizardManager.DefaultTitle.CreateBackup",
                     "Create a backup of an external device");
}

wxString CMobileBackupManager::GetPageSubtitle() {
    if (m_current == EPage::kSelectMode || m_current == EPage::kCommonSettings) {
        CWxMainPage* const page =
            m_current == EPage::kSelectMode ? m_selectPage.get() : m_settingsPage.get();
        if (auto* const panel =
                dynamic_cast<backupsyncerlib::IWizardPage*>(page->GetModulePage())) {
            return panel->getDescription();
        }
    }
    return wxString();
}

wxString CMobileBackupManager::GetHelpTopic() {
    return wxString(mobilebackup::helpTopicOf(m_current));
}

// Answers from the two remembered flags, not from the state of the window's buttons.
bool CMobileBackupManager::IsButtonEnabled(int button) {
    return moduleButtonEnabled(button, m_backEnabled, m_nextEnabled);
}

// -- The wizard's buttons --

void CMobileBackupManager::EnableNext(bool enable) {
    m_nextEnabled = enable;
    if (m_current == EPage::kNone) {
        return;
    }
    if (auto* const window = dynamic_cast<CMainDlg*>(m_app.GetMainPageHost())) {
        window->EnableButton(wizard::kNext, enable);
    }
}

void CMobileBackupManager::EnableBack(bool enable) {
    m_backEnabled = enable;
    if (m_current == EPage::kNone) {
        return;
    }
    if (auto* const window = dynamic_cast<CMainDlg*>(m_app.GetMainPageHost())) {
        window->EnableButton(wizard::kBack, enable);
    }
}

// Sets the project's modified mark but never clears it: a call with modified false, or one that
// does not come from the module, has no effect.
void CMobileBackupManager::OnModuleModified(bool modified, bool fromModule) {
    if (modified && fromModule) {
        m_app.SetProjectModified(true);
    }
}

// Passes the remembered flags through their own setters, which leaves them unchanged and brings
// the window's buttons into line with them.
void CMobileBackupManager::SendButtonFlags() {
    EnableNext(m_nextEnabled);
    EnableBack(m_backEnabled);
}

// -- Project --

void CMobileBackupManager::LoadProject() {
    m_state = kNothingPrepared;
    m_totalSize = 0;
    if (!m_projectData) {
        m_projectData = std::make_unique<CProjectData>(applicationProjectEngine(m_app), &m_app);
        m_projectData->Create();
    }
    if (m_configuration) {
        m_configuration->reset();
        m_configuration->clearSyncedObjects();
    }
    m_splitter.Reset();
}

// Goes further than LoadProject in dropping the operations and the saved objects, but leaves the
// project data in place and does not call clearSyncedObjects.
void CMobileBackupManager::Reset() {
    m_operations.clear();
    m_totalSize = 0;
    if (m_configuration) {
        m_configuration->reset();
    }
    ReleaseSavedObjects();
    m_state = kNothingPrepared;
    m_splitter.Reset();
}

void CMobileBackupManager::ReleaseSavedObjects() {
    m_savedProject = {};
    m_savedCreator = {};
}

// Does nothing before LoadProject has created the project data. Without a drive the estimate is
// made with a null medium.
void CMobileBackupManager::SetDrive(vorx::IDrive* drive) {
    if (!m_projectData) {
        return;
    }
    // The medium tells its type and the room it offers the part.
    std::int32_t readError = 0;
    const auto medium = drive != nullptr
                            ? vorx::Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError))
                            : vorx::Ref<vorx::IMedium>();
    m_projectData->Estimate(medium.get());
}

// Collects what is known of the disc type and the backup, and leaves the decision to
// discTypeHasRoom. The largest single file is passed beside the total size, and wholeBackup is set
// for the purpose kMediumNamed alone.
bool CMobileBackupManager::IsDiscAccepted(std::int32_t discType, std::int64_t capacityBytes,
                                          std::int32_t purpose) const {
    mobilebackup::SRoomFacts facts;
    facts.largestItem = m_splitter.GetMaxFileSize();
    facts.totalSize = m_splitter.GetTotalSize();
    facts.wholeBackup = purpose == kMediumNamed;
    facts.rewriteable = m_app.IsDiscTypeRewriteable(discType);
    facts.discType = discType;
    facts.capacityHint = capacityBytes;
    facts.maximumCapacity = m_app.GetMaximumDiscCapacity(discType, -1);
    return discTypeHasRoom(facts);
}

// An empty reference before LoadProject, so callers have to test the result; the same holds for
// GetDiscImageCreator.
vorx::Ref<vorx::IProject> CMobileBackupManager::GetProject() {
    return m_projectData
               ? vorx::query<vorx::IProject>(m_projectData->GetProject().get(), vorx::kIdProject)
               : vorx::Ref<vorx::IProject>();
}

vorx::Ref<vorx::IInterface> CMobileBackupManager::GetDiscImageCreator() {
    return m_projectData ? m_projectData->GetDiscImageCreator() : vorx::Ref<vorx::IInterface>();
}

// Fills the placeholders of the localized pattern. The disc index counts from 0 and is shown from
// 1, so index 2 gives "Insert Disc #3 - to archive" followed by the formatted total size.
std::u16string CMobileBackupManager::GetDiscStatusText() {
    const vanto::String pattern =
        vanto::lookupText(vanto::String("CMobileBackupManager.NumberOfDiscStatusEx"),
                          vanto::String("Insert Disc #%CURRENTNUMBER% - to archive %SIZE%"));
    return pattern
        .replaceAll(vanto::String("%CURRENTNUMBER%"),
                    vanto::String::fromInt(m_app.GetCurrentDiscIndex() + 1))
        .replaceAll(vanto::String("%SIZE%"),
                    formatByteSize(static_cast<std::int64_t>(m_totalSize), true))
        .toStdU16String();
}

}  // namespace kelvat
