#pragma once
// The car wizard's host (project type 35): it sets the module up, turns its sixteen wizard
// pages into main-window pages (the module's wx panels in host pages, and the host's own
// insert-medium, convert, copy-to-stick and burn pages), starts the wizard with fresh or stored
// data, keeps the wizard data in the project's resources "CWZ_RESSOURCE_XML" and
// "CWZ_RESSOURCE_ATTACHMENTS", relays page changes, buttons and help, and for a disc fills the
// engine's data project before the write. The module moves the main window through the
// listener. GUI thread, except PrepareWrite (the write page's worker).

#include <array>
#include <memory>

#include "kelvad/app/WxProjectListener.h"
#include "kelvad/app/WxProjectManager.h"
#include "kelvad/carwizard/ParentApplication.h"

class CCarwizardConvertPage;
class CCarwizardCopyToFatStatusPage;
class CCarwizardCopyToOpticalDriveStatusPage;
class CCarwizardInsertMediumPage;
class CKelvadApp;
class CMainPage;

namespace kelvat {

class CCarwizardManager : public IWxProjectManager, public IWxProjectListener {
public:
    static constexpr int kPageCount = 16;

    explicit CCarwizardManager(CKelvadApp& app);
    ~CCarwizardManager() override;

    // -- The disc-type filter: the insert-medium page's answers while it is current
    bool IsDiscTypeAccepted(std::int32_t discType) const override;
    bool IsDiscCategoryAccepted(std::int32_t category) const override;

    // -- The contract
    void CreatePages(IMainPageHost& host) override;
    void LoadProject(const STaskRequest& request) override;
    void CloseProject() override;
    void OnExit() override;
    bool SaveProject() override;
    bool CanGoBack() override;
    bool CanGoNext() override;
    bool CanSaveProject(bool quiet) override;
    bool SetCurrentPage(IMainPage* page, bool forward) override;
    int GetPageCount() override { return kPageCount; }
    IMainPage* GetPage(int index) override;
    bool OnCommand(std::uint32_t id, std::int32_t code) override;
    bool PrepareWrite() override;
    bool FinishWrite() override;
    int GetNextPageIndex(bool peek) override;
    int GetPreviousPageIndex() override;
    wxString GetPageTitle() override { return m_application.currentTitle(); }
    wxString GetPageSubtitle() override { return wxString(); }
    wxString GetHelpTopic() override { return m_application.currentHelpTopic(); }
    int GetResumePageIndex() override;
    int GetFirstPageIndex() override;
    int GetRepeatPageIndex() override { return -1; }
    bool IsButtonEnabled(int button) override;
    void SetModified(bool modified, bool fromModule) override;
    bool IsModified() override;
    bool CanClose() override { return true; }
    void OnExitPressed() override;
    std::vector<kelvat::SFileType> GetOpenFileTypes() override { return {}; }

    // -- The listener
    void RequestBack() override;
    void RequestNext() override;
    void EnableNext(bool enable) override;
    void EnableBack(bool enable) override;
    void OnModuleModified(bool modified, bool fromModule) override {
        SetModified(modified, fromModule);
    }

    // The id of a host page object (-1 for any other object).
    int PageIdOf(const IMainPage* page) const;
    CCarwizardParentApplication& GetApplication() { return m_application; }
    CCarwizardInsertMediumPage* GetInsertMediumPage() const { return m_insertMedium; }

private:
    bool initializeModule();
    bool fillEngineProject();

    CKelvadApp& m_app;
    CCarwizardParentApplication m_application;
    std::array<std::unique_ptr<CMainPage>, kPageCount> m_pages;
    CCarwizardInsertMediumPage* m_insertMedium = nullptr;
    IMainPageHost* m_mainWindow = nullptr;
    IMainPage* m_currentPage = nullptr;
    bool m_nextEnabled = true;
    bool m_backEnabled = true;
};

}  // namespace kelvat
