#pragma once
// The host of the autorun editor (project type 25, the data disc with autostart): its mode
// page and the module's four panels as main-window pages between the add-files page and the
// disc pages, the autorun project kept in the application's project, the mode remembered per
// project type, and the module's start files put into the engine's data project for a write
// (tag 202) and taken out again afterwards with the user's files and file systems restored.
// Made by the module loader when an autorun module is installed; lives until the application
// ends. GUI thread, except PrepareWrite (the write page's worker, while the GUI thread waits).

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "aed/Pages.h"
#include "aed/data/Project.h"
#include "kelvad/app/WxProjectListener.h"
#include "kelvad/app/WxProjectManager.h"
#include "kelvad/mainwnd/DiscImageSwitcher.h"
#include "kelvad/modulehost/ModuleVolumeExport.h"

class CKelvadApp;
class CMainDlg;
class CWxMainPage;

namespace kelvat {

class CWxAutoStartModePage;
class CWxParentApplicationAutorun;

class CAutoStartManager : public IWxProjectManager,
                          public IWxProjectListener,
                          public IAutoStartInfoProvider {
public:
    // The pages in the manager's list (GetPage).
    enum EPage : int {
        kModePage = 0,
        kStartPage = 1,
        kSimplePage = 2,
        kSplashPage = 3,
        kEditorPage = 4,
        kPageCount = 5,
    };
    static constexpr std::int32_t kOwnerTag = 202;

    explicit CAutoStartManager(CKelvadApp& app);
    ~CAutoStartManager() override;
    CAutoStartManager(const CAutoStartManager&) = delete;
    CAutoStartManager& operator=(const CAutoStartManager&) = delete;

    // -- IWxProjectManager (the disc-type filter takes every medium) --
    // Raises vanto::CException when no autorun module is installed or it cannot be set up.
    void CreatePages(IMainPageHost& host) override;
    // A new project in the remembered mode, then what the engine project holds of it.
    void LoadProject(const STaskRequest& request) override;
    void CloseProject() override;
    bool SaveProject() override;
    bool CanGoBack() override;
    bool CanGoNext() override;
    bool CanSaveProject(bool quiet) override;
    bool SetCurrentPage(IMainPage* page, bool forward) override;
    int GetPageCount() override { return kPageCount; }
    IMainPage* GetPage(int index) override;
    bool OnCommand(std::uint32_t id, std::int32_t code) override;
    // The module's start files into the data volume's root on UDF 1.02; false (nothing left
    // behind) when they cannot be made or do not fit the user's tree.
    bool PrepareWrite() override;
    bool FinishWrite() override;
    int GetNextPageIndex(bool peek) override;
    int GetPreviousPageIndex() override;
    wxString GetPageTitle() override;
    wxString GetHelpTopic() override;
    int GetFirstPageIndex() override { return kStartPage; }
    wxString GetVolumeName() override;
    bool IsButtonEnabled(int button) override {
        return moduleButtonEnabled(button, m_backEnabled, m_nextEnabled);
    }
    void SetModified(bool modified, bool fromModule) override;
    bool IsModified() override { return m_project.isModified(); }

    // -- IWxProjectListener --
    void RequestBack() override {}
    void RequestNext() override {}
    void EnableNext(bool enable) override;
    void EnableBack(bool enable) override;
    void OnModuleModified(bool modified, bool fromModule) override {
        SetModified(modified, fromModule);
    }

    // -- IAutoStartInfoProvider: the page Back leads to from the disc pages --
    bool isSimpleMode() override;
    int simpleModeLastPage() override { return MainIndex(kSimplePage); }
    int extendedModeLastPage() override { return MainIndex(kEditorPage); }

    // -- Own operations --
    // The project's volume from the engine's data volume.
    void refreshVolume();
    // The current page's values and the mode page's choice into the project, then the mode
    // setting.
    void commitCurrentPage();
    void loadModeSetting();
    void saveModeSetting();

    aed::data::CProject& GetProject() { return m_project; }
    int GetCurrentPageIndex() const;
    CWxMainPage* GetHostPage(int index) const;
    aed::CWizardPage* GetPanel(int index) const;
    CWxAutoStartModePage* GetModePanel() const { return m_modePanel; }

private:
    // The main window's index of a page of the list (the mode page's index past the pages the
    // flow puts before it; 2 until a page was shown).
    int MainIndex(int index) const { return m_baseIndex + index; }
    CMainDlg* MainWindow() const;
    bool initModule();
    // Whether the mode is simple: the mode page's choice while it is current, else the format.
    bool SimpleNow() const;
    vorx::Ref<vorx::IDirectory> VolumeRoot() const;
    wxString PageText(const char16_t* key, const char16_t* english) const;

    CKelvadApp& m_app;
    aed::data::CProject m_project;
    std::unique_ptr<CWxParentApplicationAutorun> m_wizard;
    std::vector<std::unique_ptr<CWxMainPage>> m_hostPages;
    std::vector<aed::CWizardPage*> m_panels;
    CWxAutoStartModePage* m_modePanel = nullptr;
    IMainPage* m_current = nullptr;
    int m_baseIndex = 2;
    bool m_nextEnabled = true;
    bool m_backEnabled = true;
    modulehost::CModuleVolumeExport m_export;
};

}  // namespace kelvat
