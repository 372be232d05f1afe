#pragma once
// The host of the disc-image browser (project type 30): the main program's image selection
// page, then the browser's panel, which shows the image's folders and files and extracts them.
// Nothing is stored in the project or written to a disc; only the last image path is kept, in
// "BrowseImageFile"/"ImagePath" of the project type's profile. Made by the module loader; lives
// until the application ends. GUI thread only.

#include <memory>
#include <vector>

#include "kelvad/app/ProjectManagers.h"
#include "kelvad/app/WxProjectListener.h"
#include "kelvad/app/WxProjectManager.h"

class CKelvadApp;
class CMainDlg;
class CManagedSelectImagePage;
class CWxMainPage;

namespace isobrowser {
class CMainPanel;
}

namespace kelvat {

class CWxParentApplicationBrowseImage;

class CBrowseImageManager : public IBrowseImageManager, public IWxProjectListener {
public:
    static constexpr int kSelectPage = 0;
    static constexpr int kPanelPage = 1;

    explicit CBrowseImageManager(CKelvadApp& app);
    ~CBrowseImageManager() override;
    CBrowseImageManager(const CBrowseImageManager&) = delete;
    CBrowseImageManager& operator=(const CBrowseImageManager&) = delete;

    // -- IWxProjectManager: no disc type, medium or category is accepted --
    bool RequiresEmptyDisc() const override { return true; }
    bool IsDiscTypeAccepted(std::int32_t) const override { return false; }
    bool IsDiscAccepted(std::int32_t, std::int64_t, std::int32_t) const override { return false; }
    bool IsDiscCategoryAccepted(std::int32_t) const override { return false; }
    void CreatePages(IMainPageHost& host) override;
    void LoadProject(const STaskRequest& request) override;
    void CloseProject() override;
    bool SaveProject() override { return true; }
    bool CanGoBack() override;
    // On the selection page: whether the panel opens the image named there.
    bool CanGoNext() override;
    bool CanSaveProject(bool) override { return true; }
    bool SetCurrentPage(IMainPage* page, bool forward) override;
    int GetPageCount() override { return 2; }
    IMainPage* GetPage(int index) override;
    bool OnCommand(std::uint32_t, std::int32_t) override { return false; }
    int GetNextPageIndex(bool peek) override;
    int GetPreviousPageIndex() override;
    wxString GetPageTitle() override;
    // The flow counts the first page in the manager's list: the selection page comes first.
    int GetFirstPageIndex() override { return kSelectPage; }
    bool IsButtonEnabled(int button) override;
    void SetModified(bool, bool) override {}
    bool IsModified() override { return false; }
    std::vector<kelvat::SFileType> GetOpenFileTypes() override { return m_fileTypes; }
    std::vector<kelvat::SFileType> GetFileTypes(bool*) override { return {}; }

    // -- IWxProjectListener --
    void RequestBack() override {}
    void RequestNext() override {}
    void EnableNext(bool enable) override;
    void EnableBack(bool enable) override;
    void OnModuleModified(bool, bool) override {}

    isobrowser::CMainPanel* GetPanel() const { return m_panel; }
    CManagedSelectImagePage* GetSelectImagePage() const { return m_selectImagePage.get(); }

private:
    void restorePath();
    void storePath();
    bool selectPageIsCurrent() const;
    CMainDlg* MainWindow() const;

    CKelvadApp& m_app;
    std::unique_ptr<CWxParentApplicationBrowseImage> m_wizard;
    IMainPage* m_currentPage = nullptr;
    std::unique_ptr<CManagedSelectImagePage> m_selectImagePage;
    bool m_nextEnabled = true;
    bool m_backEnabled = true;
    std::unique_ptr<CWxMainPage> m_panelPage;
    isobrowser::CMainPanel* m_panel = nullptr;
    std::vector<kelvat::SFileType> m_fileTypes;
};

}  // namespace kelvat
