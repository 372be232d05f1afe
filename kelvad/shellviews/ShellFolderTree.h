#pragma once
// The shell folder tree: the folders of the shell namespace rooted at the desktop, each marked
// with the state icon of the owner's provider.

#include <cstdint>
#include <string>

#include <wx/gdicmn.h>
#include <wx/treebase.h>

#include "kelvad/shellviews/ShellItems.h"

class wxTreeCtrl;
class wxWindow;
class CShellItemStateProvider;
class CShellFolderTreeWindow;

// What the tree keeps per item (the item's data, owned by the tree).
struct SShellTreeNode {
    vanto::P<vanto::win32::CItemIDList> idList;
    // 3 the documents folder, 2 Computer and volume roots, 0 others; higher groups sort first.
    int sortGroup = 0;
    std::u16string displayName;
    std::u16string parsingName;
    // The children were enumerated, or the item is known to have no subfolders.
    bool filled = false;
    bool seen = false;
    // Enumerating the item's contents failed.
    bool inaccessible = false;
};

// The sort of siblings: higher sort group first, then the parsing names without case in the
// user's locale. -1, 0 or 1.
int CompareShellTreeNodes(const SShellTreeNode& a, const SShellTreeNode& b);

// Wraps a wxTreeCtrl child of the owner. Children are enumerated when an item is first
// expanded or selected. The owner receives the tree's messages (ShellViewMessages.h); the
// window belongs to its parent, the node records to the tree's items. The provider is not
// owned. An item that cannot be enumerated is marked inaccessible and has no children; no
// message box is shown. GUI thread.
class CShellFolderTree {
public:
    CShellFolderTree();
    ~CShellFolderTree();
    CShellFolderTree(const CShellFolderTree&) = delete;
    CShellFolderTree& operator=(const CShellFolderTree&) = delete;

    // Creates the tree in the parent and builds the start view: the desktop expanded, the
    // documents folder expanded and selected. False when the window cannot be made.
    bool Create(wxWindow* parent, int id, const wxRect& rect, std::uint32_t message,
                CShellItemStateProvider* provider);
    // The root's (the selection's) children enumerated again, sorted.
    void RefreshRoot();
    void RefreshSelected();
    // Asks the provider for every item's state again, depth first from the root.
    void RefreshStates();
    // The selected item's node; null without a selection.
    const SShellTreeNode* GetSelectedNode() const;
    bool IsSelectedInaccessible() const;
    // Selects the first child of the selected item whose display name is exactly the name;
    // false when there is none.
    bool SelectChildByName(const std::u16string& name);
    // The item's file-system path without trailing separator; empty for the root and for
    // items without one.
    std::u16string GetItemPath(const wxTreeItemId& item) const;
    void Destroy();

    wxTreeCtrl* GetWindow() const;
    // The node of an item; null for an invalid item.
    SShellTreeNode* NodeOf(const wxTreeItemId& item) const;

private:
    friend class CShellFolderTreeWindow;

    void BuildStartView();
    wxTreeItemId InsertChild(const wxTreeItemId& parent, const wxTreeItemId& after,
                             const SShellTreeChild& child);
    void Fill(const wxTreeItemId& item, bool sort);
    void UpdateState(const wxTreeItemId& item);
    void UpdateStates(const wxTreeItemId& item);
    void OnExpanding(const wxTreeItemId& item);
    void OnSelectionChanged(const wxTreeItemId& item);
    void OnLeftDown(const wxPoint& point);

    CShellFolderTreeWindow* m_tree = nullptr;
    std::uint32_t m_message = 0;
    CShellItemStateProvider* m_provider = nullptr;
};
