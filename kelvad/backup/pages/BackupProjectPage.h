#pragma once
// The first page of the backup task: the user marks the files and folders to back up in a
// folder tree and a file list, every mark becoming an include or exclude rule of the backup
// manager's project. A vertical tab container: the selection tab always, the rules tab only
// when the setting "Debug"/"RulesTab" is 1; with one tab the buttons and the frame are hidden
// and the tab fills the page. Next is refused while no including rule exists; showing the page
// and leaving it forward reset the manager's run.

#include <memory>

#include "kelvad/backup/pages/BackupProjectHost.h"
#include "kelvad/backup/pages/TreeListTabPage.h"
#include "kelvad/mainwnd/MainPage.h"
#include "kelvad/tabs/TabPageSet.h"

class CKelvadApp;
class CRulesTabPage;
class CTabButton;
class CTabFrame;

// Made once by the backup flow and kept by the application. The page shares the host with its
// maker; the tab pages belong to the page (as its wx children once created). GUI thread.
class CBackupProjectPage : public CMainPage, public kelvat::ITreeListListener {
public:
    CBackupProjectPage(CKelvadApp& app, std::shared_ptr<IBackupProjectHost> host);
    ~CBackupProjectPage() override;

    bool CreatePage(wxWindow* parent) override;
    bool InitPage() override;
    void ResetPage() override;
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    void OnNewProject() override;
    void OnProjectLoaded() override;
    bool CanGoNext() override;

    // The selection tab's flag taken over after a mark changed.
    bool OnSelectionChanged() override;

    // Deselects the current tab and selects the index (-1 none).
    void SelectTab(int index);
    int GetSelectedTab() const { return m_tabs.GetSelectedTab(); }
    std::size_t GetTabCount() const { return m_tabs.GetCount(); }
    bool HasSelection() const { return m_hasSelection; }

    CTreeListTabPage& GetTreeListPage() const { return *m_treeList; }
    // Null unless the rules tab is listed.
    CRulesTabPage* GetRulesPage() const { return m_rules; }
    CTabFrame& GetTabFrame() const { return *m_frame; }
    CTabButton& GetTasksButton() const { return *m_tasksButton; }
    CTabButton& GetFilesButton() const { return *m_filesButton; }
    CTabButton& GetRulesButton() const { return *m_rulesButton; }
    IBackupProjectHost& GetProjectHost() const { return *m_host; }

protected:
    void OnInitDialog() override;

private:
    CKelvadApp& m_app;
    const std::shared_ptr<IBackupProjectHost> m_host;
    CTabPageSet m_tabs;
    // Listed at construction; the set owns them until their windows exist.
    std::unique_ptr<CTreeListTabPage> m_ownTreeList;
    std::unique_ptr<CRulesTabPage> m_ownRules;
    CTreeListTabPage* m_treeList = nullptr;
    CRulesTabPage* m_rules = nullptr;
    CTabFrame* m_frame = nullptr;
    CTabButton* m_tasksButton = nullptr;
    CTabButton* m_filesButton = nullptr;
    CTabButton* m_rulesButton = nullptr;
    bool m_tabsCreated = false;
    bool m_hasSelection = false;
};
