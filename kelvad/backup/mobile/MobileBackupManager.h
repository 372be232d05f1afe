#pragma once
// The project manager of the backup of external and mobile devices (project type 33): it
// hosts the wizard's two panels and four pages of its own as one flow of six pages in the main
// window, owns the backup configuration that the panels and the scan fill, turns the scan's
// result into the list of files to write, lets its disc splitter span them over discs, writes
// the configuration as the status file onto every disc and, for the update of a backup, takes
// over the configuration that the insert-disc page read from the last disc. It answers the
// spanning insert and write pages as their write-status info provider and the application as
// the job's multi-disc manager. Made by the module loader, kept by the application until the
// modules are released. GUI thread, except the write page's preparation steps and the status
// files, which run on the write page's worker; the manager has no lock of its own.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <wx/string.h>

#include "kelvad/app/DiscTypeFilter.h"
#include "kelvad/app/MultiDiscManager.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/app/WriteStatusInfoProvider.h"
#include "kelvad/app/WxProjectListener.h"
#include "kelvad/backup/mobile/MobileBackupOperation.h"
#include "kelvad/backup/mobile/MobileBackupRules.h"
#include "kelvad/datadisc/DataDiscSplitterAppHost.h"
#include "kelvad/datadisc/DataDiscSplitterMobileBackup.h"
#include "kelvad/modulehost/WxMainPage.h"
#include "vanto/core/Ptr.h"

class CKelvadApp;
class CManagedInsertAndOptionsForDiscSpanning;
class CManagedInsertDiscMobileBackupDlg;
class CManagedScanDlg;
class CManagedWriteStatusForDiscSpanning;
class CProjectData;
namespace backupsyncerlib {
class CBackupConfiguration;
class CCommonSettingsPanel;
class CSelectModePanel;
}  // namespace backupsyncerlib
namespace kelvat {
class CWxParentApplicationBackupSyncer;
}
namespace wxutil {
class ILogManager;
}

namespace kelvat {

class CMobileBackupManager : public IWxProjectManager,
                             public IWxProjectListener,
                             public IWriteStatusInfoProvider,
                             public IProjectManager,
                             public IMultiDiscManager,
                             public IProjectAndDiscImageCreatorProvider,
                             public IMobileBackupStatusProvider {
public:
    // The states of the disc writing (GetState / SetState).
    enum EWriteState : std::int32_t {
        kNothingPrepared = 0,
        kProjectDataReady = 1,
        kPreparingParts = 2,
        kPartsReady = 3,
        kPartCopied = 5,
        kAllWritten = 6,
        kFinished = 7,
    };

    explicit CMobileBackupManager(CKelvadApp& app);
    ~CMobileBackupManager() override;
    CMobileBackupManager(const CMobileBackupManager&) = delete;
    CMobileBackupManager& operator=(const CMobileBackupManager&) = delete;

    // -- IWxProjectManager --
    // A backup project starts.
    void LoadProject(const STaskRequest&) override { LoadProject(); }
    // The project is started afresh: state 0, an empty configuration.
    void CloseProject() override { Reset(); }
    int GetPageCount() override { return mobilebackup::kPageCount; }
    IMainPage* GetPage(int index) override;
    int GetFirstPageIndex() override { return 0; }
    // The configuration's modified flag.
    bool IsModified() override;
    void SetModified(bool, bool) override {}
    // Nothing is saved: the backup has no project file.
    bool CanSaveProject(bool) override { return false; }
    void CreatePages(IMainPageHost& host) override;
    // The flow's pages (the hosted panels' pages, the scan, insert and write pages) tell which
    // is current; false refuses the change.
    bool SetCurrentPage(IMainPage* page, bool forward) override;
    bool CanGoBack() override;
    bool CanGoNext() override;
    int GetNextPageIndex(bool peek) override;
    int GetPreviousPageIndex() override;
    wxString GetPageTitle() override;
    wxString GetPageSubtitle() override;
    wxString GetHelpTopic() override;
    bool IsButtonEnabled(int button) override;
    // The backup writes no project of its own.
    std::vector<kelvat::SFileType> GetFileTypes(bool* flag) override {
        if (flag != nullptr) {
            *flag = false;
        }
        return {};
    }

    // -- IWxProjectListener (the wizard adapter on behalf of the panels) --
    // A mode button of the select-mode panel was clicked: the flow goes on by itself.
    void RequestNext() override;
    void RequestBack() override {}
    void EnableNext(bool enable) override;
    void EnableBack(bool enable) override;
    void OnModuleModified(bool modified, bool fromModule) override;

    // -- IWriteStatusInfoProvider --
    // Whether the run starts by appending to the disc in the drive.
    bool CanContinueBackup() override;
    bool IsUpdateMode() override;
    // The displayed source folder of the configuration.
    vanto::String GetBackupId() override;
    std::int32_t GetPreparationState() override { return m_state; }
    void SetPreparationState(std::int32_t state) override { SetState(state); }
    std::int64_t GetRequiredFreeSpace() override { return mobilebackup::kRequiredFreeSpace; }
    std::int32_t GetFreeSpaceArgument1() override { return 100; }
    std::int32_t GetFreeSpaceArgument2() override { return 100; }
    std::int64_t GetEstimatedSize() override;
    std::int64_t GetDataSize() override;
    // Always folder splitting, never changed.
    std::uint32_t GetFolderSplittingState() override {
        return kFolderSplittingOn | kFolderSplittingLocked;
    }
    std::int32_t GetSpanningProposal(std::int32_t& outGroup, std::int32_t& outCount,
                                     const CategoryFlags& categories) override;
    SSizeInfo GetSizeInfo(std::int32_t projectId) override;
    std::optional<vanto::String> ReadDiscBackupId(vorx::IDiscInfo* disc) override;

    // -- IProjectManager --
    std::string GetLocationText() override { return {}; }
    void AddSource(const std::string&) override {}
    // The application's current drive changed: the project data measures its medium.
    void SetDrive(vorx::IDrive* drive) override;

    // -- IMultiDiscManager --
    std::u16string GetDiscStatusText() override;
    // False: the application advances the mobile backup by the type's own next-disc step (3,
    // GoToStep), not by the step 2 of the managers that answer true.
    bool WritesSeveralDiscs() override { return false; }
    void GoToStep(std::int32_t step) override { SetState(step); }
    std::int32_t GetStep() override { return m_state; }
    vorx::Ref<vorx::IProject> TakeNextDiscProject() override { return GetProject(); }
    vorx::Ref<vorx::IInterface> TakeNextDiscImageCreator() override {
        return GetDiscImageCreator();
    }

    // -- IDiscTypeFilter --
    // Blank or rewritable media only, except for the first disc of a run that continues the
    // last disc of the backup, which is taken as it is: every other disc holds a part of its
    // own, so the disc just written is not taken again for the next part.
    bool RequiresEmptyDisc() const override;
    bool IsDiscTypeAccepted(std::int32_t) const override { return true; }
    bool IsDiscAccepted(std::int32_t discType, std::int64_t capacityBytes,
                        std::int32_t purpose) const override;
    bool IsDiscCategoryAccepted(std::int32_t) const override { return true; }

    // -- IProjectAndDiscImageCreatorProvider --
    vorx::Ref<vorx::IProject> GetProject() override;
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() override;

    // -- IMobileBackupStatusProvider --
    // The configuration as the status file of the disc.
    std::optional<SMobileBackupStatus> GetStatus(std::int32_t partNumber, bool lastPart) override;

    // -- Own operations --
    // The state of the disc writing and the step to a state (EWriteState).
    std::int32_t GetState() const { return m_state; }
    void SetState(std::int32_t state);
    // Starts an empty backup project.
    void LoadProject();
    // Drops the project's operations, sizes and saved objects.
    void Reset();
    // The mode the select-mode panel reports (1 new, 2 update; 0 before a choice).
    std::int32_t GetMode() const;
    mobilebackup::EPage GetCurrentPageKind() const { return m_current; }
    const vanto::P<backupsyncerlib::CBackupConfiguration>& GetConfiguration() const {
        return m_configuration;
    }
    const std::vector<CMobileBackupOperation>& GetOperations() const { return m_operations; }
    std::uint64_t GetTotalSize() const { return m_totalSize; }
    CDataDiscSplitterMobileBackup& GetSplitter() { return m_splitter; }
    // The pages (null before CreatePages).
    CWxMainPage* GetSelectModePage() const { return m_selectPage.get(); }
    CWxMainPage* GetSettingsPage() const { return m_settingsPage.get(); }
    CManagedInsertDiscMobileBackupDlg* GetInsertDiscPage() const { return m_insertPage.get(); }
    CManagedScanDlg* GetScanPage() const { return m_scanPage.get(); }
    backupsyncerlib::CSelectModePanel* GetSelectModePanel() const;
    backupsyncerlib::CCommonSettingsPanel* GetSettingsPanel() const;

private:
    void ConfigureBackupSyncerModule();
    // Whether this run starts by appending to the disc the insert-disc page measured.
    bool ContinuesInsertedDisc() const;
    // The scan page's operations become the backup's files, which the splitter plans.
    void TakeScanResult();
    bool CopyNextPart();
    void ReleaseSavedObjects();
    // The page kind of a page of the flow (kNone for others).
    mobilebackup::EPage KindOf(const IMainPage* page) const;
    // The main window's page index of a page number (1-6), or the number as it stands for
    // 0 and -1.
    int IndexOfNumber(std::int32_t number) const;
    void SendButtonFlags();

    CKelvadApp& m_app;
    vanto::P<backupsyncerlib::CBackupConfiguration> m_configuration;
    mobilebackup::EPage m_current = mobilebackup::EPage::kNone;
    mobilebackup::EPage m_previous = mobilebackup::EPage::kNone;
    std::unique_ptr<CWxMainPage> m_selectPage;
    std::unique_ptr<CWxMainPage> m_settingsPage;
    std::unique_ptr<CManagedInsertDiscMobileBackupDlg> m_insertPage;
    std::unique_ptr<CManagedInsertAndOptionsForDiscSpanning> m_optionsPage;
    std::unique_ptr<CManagedWriteStatusForDiscSpanning> m_writePage;
    std::unique_ptr<CManagedScanDlg> m_scanPage;
    bool m_nextEnabled = true;
    bool m_backEnabled = true;
    std::unique_ptr<CWxParentApplicationBackupSyncer> m_wizard;
    vanto::P<wxutil::ILogManager> m_logBridge;
    std::vector<CMobileBackupOperation> m_operations;
    std::unique_ptr<CProjectData> m_projectData;
    CDataDiscSplitterAppHost m_splitterHost;
    CDataDiscSplitterMobileBackup m_splitter;
    vorx::Ref<vorx::IProject> m_savedProject;
    vorx::Ref<vorx::IInterface> m_savedCreator;
    std::int32_t m_state = kNothingPrepared;
    std::uint64_t m_totalSize = 0;
    // The main window's index of the first page of the flow, found when a page becomes
    // current (-1 before).
    int m_baseIndex = -1;
};

}  // namespace kelvat
