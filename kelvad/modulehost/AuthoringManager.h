#pragma once
// The host of the video-disc authoring editor (project type 26): the module's eight wizard
// panels on host pages together with the insert-and-options, image-dump options and write
// pages of the program, the authoring project kept in the application's project, the choices
// remembered per project type, and the module's file tree put into the engine's data project
// for a write. The page order and the Next/Back permissions come from the two variants
// (AuthoringManagerVariants.h). Made by the module loader when the authoring features are on;
// lives until the application ends. GUI thread, except PrepareWrite (the write page's worker,
// while the GUI thread waits): it touches only the project, the engine's data project and the
// disc-image creator.

#include <cstdint>
#include <memory>
#include <vector>

#include <wx/string.h>

#include "authed/Pages.h"
#include "authed/data/Project.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/app/ToolsCommands.h"
#include "kelvad/app/WxProjectListener.h"
#include "kelvad/modulehost/ModuleVolumeExport.h"
#include "vorx/FileSystem.h"

class CKelvadApp;
class CMainDlg;
class CManagedDumpImageOptionsPage;
class CManagedInsertAndOptionsPage;
class CManagedWriteStatusDlg;
class CWxMainPage;
namespace authed {
class IModule;
}

namespace kelvat {

class CWxParentApplicationAuthoring;

class CAuthoringManagerBase : public IWxProjectManager,
                              public IWxProjectListener,
                              public ISlideshowStartQuestions {
public:
    // The pages in the manager's list (GetPage).
    enum EPage : int {
        kStartPage = 0,
        kDisplaySettingsPage = 1,
        kMoviesPage = 2,
        kEditorPage = 3,
        kInsertAndOptionsPage = 4,
        kDumpImageOptionsPage = 5,
        kEncodingPage = 6,
        kWriteStatusPage = 7,
        kMediumPage = 8,
        kCopyDataPage = 9,
        kMenuPage = 10,
        kPageCount = 11,
    };
    // The owner tag of the nodes the manager puts into the engine's data project.
    static constexpr std::int32_t kOwnerTag = 203;
    // The longest disc title.
    static constexpr std::size_t kMaxTitleLength = 16;

    explicit CAuthoringManagerBase(CKelvadApp& app);
    ~CAuthoringManagerBase() override;
    CAuthoringManagerBase(const CAuthoringManagerBase&) = delete;
    CAuthoringManagerBase& operator=(const CAuthoringManagerBase&) = delete;

    // -- IDiscTypeFilter: by the project's format (DVD: types 1, 2, 4-12 and categories CD and
    // DVD; Blu-ray: types 14-16 and category Blu-ray); fits while the module's value on the
    // capacity is at least 0.1 --
    bool RequiresEmptyDisc() const override { return true; }
    bool IsDiscTypeAccepted(std::int32_t discType) const override;
    bool IsDiscAccepted(std::int32_t discType, std::int64_t capacityBytes,
                        std::int32_t purpose) const override;
    bool IsDiscCategoryAccepted(std::int32_t category) const override;

    // -- IWxProjectManager --
    // Raises vanto::CException when no authoring module is installed or it cannot be set up.
    void CreatePages(IMainPageHost& host) override;
    // A new project with the remembered choices, then what the engine project holds of it;
    // without stored XML the format follows the request (bit 0 of its info: DVD). A stored
    // project that cannot be read is reported and the new project stays.
    void LoadProject(const STaskRequest& request) override;
    void CloseProject() override;
    bool SaveProject() override;
    bool CanSaveProject(bool quiet) override;
    bool SetCurrentPage(IMainPage* page, bool forward) override;
    int GetPageCount() override { return kPageCount; }
    IMainPage* GetPage(int index) override;
    bool PrepareWrite() override;
    bool FinishWrite() override;
    wxString GetPageTitle() override;
    wxString GetHelpTopic() override;
    int GetFirstPageIndex() override { return kStartPage; }
    int GetRepeatPageIndex() override { return kInsertAndOptionsPage; }
    wxString GetVolumeName() override { return m_title; }
    bool IsButtonEnabled(int button) override;
    void SetModified(bool modified, bool fromModule) override;
    bool IsModified() override;
    bool CanClose() override;
    wxString GetOutputPath() override;

    // -- IWxProjectListener --
    void RequestBack() override {}
    // Goes on only from the encoding and copy-data pages.
    void RequestNext() override;
    void EnableNext(bool enable) override;
    void EnableBack(bool enable) override;
    void OnModuleModified(bool modified, bool fromModule) override;

    // -- Own operations --
    // The theme downloads of the service menu; true when a theme was installed.
    virtual bool downloadMenuThemes();
    virtual bool downloadMovieThemes();
    // The service menu's theme notices (commands 32849, 32850): the theme downloads.
    bool AskFirstStartQuestion() override { return downloadMenuThemes(); }
    bool AskSecondStartQuestion() override { return downloadMovieThemes(); }
    // The current page's values into the project, then the remembered choices.
    void commitCurrentPage();
    virtual void readSettings();
    virtual void writeSettings();
    // The data track's file systems: UDF 2.50 for Blu-ray, else UDF 1.02, ISO 9660 level 1 and
    // Joliet.
    void setFileSystems(bool bluRay);
    void setDefaultTitle();
    // The first 16 characters.
    void setTitle(const wxString& text);
    // Copies the module folder's items into the engine folder, tagging what it adds; a user's
    // file of a module file's name is replaced and remembered for FinishWrite. Stops when abort
    // is set (also by a name the engine folder holds as a folder where the module has a file).
    void exportFolder(const authed::data::SVolumeItem& folder, vorx::IDirectory& target,
                      bool& abort);

    authed::data::CProject& GetProject() { return m_project; }
    // The page being shown, as a position in the list (-1: none of the manager's).
    int GetCurrentPageIndex() const;
    CWxMainPage* GetHostPage(int index) const;
    authed::CWizardPage* GetPanel(int index) const;
    CManagedInsertAndOptionsPage* GetInsertAndOptionsPage() const { return m_insertPage.get(); }
    CManagedDumpImageOptionsPage* GetDumpImageOptionsPage() const { return m_dumpPage.get(); }

protected:
    // The main window's index of a page in the list (its list position past the pages the flow
    // puts before the module's).
    int MainIndex(int index) const { return m_baseIndex + index; }
    CMainDlg* MainWindow() const;
    // The panel of the current page's (null for the program's own pages and none).
    authed::CWizardPage* CurrentPanel() const;
    // The flow's conditions.
    bool NotDisc() const { return m_project.getMedia() != authed::data::CProject::kMediaDisc; }
    bool HasMenu();
    bool EncodingNeeded();
    // The settings of the project type's sections.
    int ProfileInt(const char16_t* section, const char16_t* key, int fallback) const;
    void WriteProfileInt(const char16_t* section, const char16_t* key, int value) const;
    wxString ProfileString(const char16_t* section, const char16_t* key) const;
    void WriteProfileString(const char16_t* section, const char16_t* key,
                            const wxString& value) const;

    CKelvadApp& m_app;
    authed::data::CProject m_project;
    bool m_nextEnabled = true;
    bool m_backEnabled = true;

private:
    void LoadPanels();
    vorx::Ref<vorx::IDirectory> VolumeRoot() const;

    std::shared_ptr<authed::IModule> m_module;
    std::unique_ptr<CWxParentApplicationAuthoring> m_wizard;
    std::vector<std::unique_ptr<CWxMainPage>> m_hostPages;
    std::vector<authed::CWizardPage*> m_panels;
    std::unique_ptr<CManagedInsertAndOptionsPage> m_insertPage;
    std::unique_ptr<CManagedDumpImageOptionsPage> m_dumpPage;
    std::unique_ptr<CManagedWriteStatusDlg> m_writePage;
    IMainPage* m_current = nullptr;
    int m_baseIndex = 1;
    wxString m_title;
    bool m_created = false;
    modulehost::CModuleVolumeExport m_export;
};

}  // namespace kelvat
