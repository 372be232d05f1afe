#pragma once
// The selection tab of the backup project page: the folder tree and the file list of the
// user's files with a check-state icon beside every item, the note that system files are
// excluded by rules, and the button that opens the exclusion rules.

#include <cstdint>
#include <memory>
#include <string>

#include "kelvad/backup/pages/BackupSelection.h"
#include "kelvad/backup/pages/BackupStateImages.h"
#include "kelvad/controls/AnchorLayout.h"
#include "kelvad/controls/SplitterBar.h"
#include "kelvad/shellviews/ShellFileList.h"
#include "kelvad/shellviews/ShellFolderTree.h"
#include "kelvad/tabs/TabPage.h"

class CKelvadApp;
class CTransparentStatic;
class CWindowMessageEvent;
class wxButton;
class wxStaticBox;

namespace kelvat {

// Told when the check marks changed whether anything is selected; answers the flag it keeps.
class ITreeListListener {
public:
    virtual ~ITreeListListener() = default;
    virtual bool OnSelectionChanged() = 0;
};

}  // namespace kelvat

// The views exist while the owning page is initialised (OnOwnerInit to OnOwnerReset). A click
// on a state icon toggles the item's mark through the selection; the states of both views are
// refreshed after every change and on F5. The tab page owns the selection and the two state
// providers; its windows belong to it as their wx parent. The host outlives the page. GUI
// thread; errors of a toggle from the tree are swallowed, those from the list reach wx.
class CTreeListTabPage : public CTabPage {
public:
    // The window messages the views and the splitter send the page.
    static constexpr std::uint32_t kTreeMessage = 1251;
    static constexpr std::uint32_t kListMessage = 1252;
    static constexpr std::uint32_t kSplitterMessage = 1253;

    CTreeListTabPage(CKelvadApp& app, IBackupProjectHost& host);
    ~CTreeListTabPage() override;

    bool CreatePage(wxWindow* parent) override;
    // The owning page's initialisation creates the views, its reset destroys them.
    void OnOwnerInit() override;
    void OnOwnerReset() override;
    // A new project / a loaded one: the states show the host's rules, the views reload.
    void OnOwnerRefresh() override;
    void OnOwnerApply() override;

    void SetListener(kelvat::ITreeListListener* listener) { m_listener = listener; }
    bool HasSelection() const { return m_hasSelection; }

    // Marks or unmarks the item (see CBackupSelection::Toggle), then refreshes the states and
    // tells the listener.
    void ToggleItem(const std::u16string& path);
    // Asks the states of every item of both views again.
    void RefreshStates();
    // The exclusion rules dialog over the host's rules, then the states refreshed whatever it
    // changed.
    void OnEditExclusionRules();

    CBackupSelection& GetSelection() { return m_selection; }
    CBackupStateImages& GetTreeStates() { return m_treeStates; }
    CBackupStateImages& GetListStates() { return m_listStates; }
    CShellFolderTree& GetTree() { return m_tree; }
    CShellFileList& GetList() { return m_list; }
    CSplitterBar& GetSplitter() { return m_splitter; }
    wxButton& GetExclusionRulesButton() const { return *m_exclusionRules; }
    int GetSplitterX() const { return m_splitterX; }
    bool HasViews() const { return m_tree.GetWindow() != nullptr; }

protected:
    bool OnInitDialog() override;

private:
    void OnWindowMessage(CWindowMessageEvent& event);
    void OnTreeMessage(const CWindowMessageEvent& event);
    void OnListMessage(const CWindowMessageEvent& event);
    void OnSplitterMove(std::int64_t distance);
    void OnKeyUp(int keyCode);
    // Places the tree, the splitter and the list inside the selection frame.
    void LayoutViews();
    // The list shows the tree's selected folder; nothing for none or the root.
    void ShowSelectedFolder();
    void ReloadViews();

    CKelvadApp& m_app;
    IBackupProjectHost& m_host;
    CBackupSelection m_selection;
    CBackupStateImages m_treeStates;
    CBackupStateImages m_listStates;
    CShellFolderTree m_tree;
    CShellFileList m_list;
    CSplitterBar m_splitter;
    CAnchorLayout m_layout;
    kelvat::ITreeListListener* m_listener = nullptr;
    bool m_hasSelection = false;
    int m_splitterX = 0;

    wxStaticBox* m_selectionFrame = nullptr;
    wxStaticBox* m_noteFrame = nullptr;
    CTransparentStatic* m_note = nullptr;
    wxButton* m_exclusionRules = nullptr;
};
