#pragma once
// The folder tree of a backup being restored: the folders of the restore tree below the node
// "Archive", each with the picture of its check state, made as they are first opened.

#include <cstdint>
#include <string>

#include <wx/gdicmn.h>
#include <wx/treebase.h>

class CArchiveItem;
class wxImageList;
class wxTreeCtrl;
class wxWindow;

// Wraps a wxTreeCtrl child of the owner. A node shows picture (check state + 1) of the owner's
// state list, whose first picture is never shown. Child nodes are made when a node is first
// expanded or selected; the root cannot be collapsed. The owner receives one window message
// whose id it chose (kelvad/shellviews/ShellViewMessages.h): wParam 0 the selection changed
// (after the selected node's children were made), wParam 1 with the hit-test record when the
// left button went down in the tree (before the tree handles the press). The items belong to
// the restore tree, which outlives the nodes (SetRoot(nullptr) or Destroy before it goes); the
// state list is the owner's. The window belongs to its parent. GUI thread.
class CArchiveItemTree {
public:
    static constexpr std::int32_t kSelectionChanged = 0;
    static constexpr std::int32_t kButtonDown = 1;

    CArchiveItemTree() = default;
    ~CArchiveItemTree();
    CArchiveItemTree(const CArchiveItemTree&) = delete;
    CArchiveItemTree& operator=(const CArchiveItemTree&) = delete;

    // Creates the tree in the parent without a root. False when the window cannot be made.
    bool Create(wxWindow* parent, int id, const wxRect& rect, std::uint32_t message,
                wxImageList* stateImages);
    // Every node goes; the root's node is inserted at the top (none for null).
    void SetRoot(CArchiveItem* root);
    // Makes and expands the nodes breadth first down to the depth: depth 1 opens the root.
    void ExpandToDepth(int depth);
    // The node's item; null for an invalid node.
    CArchiveItem* GetItem(const wxTreeItemId& node) const;
    CArchiveItem* GetSelectedItem() const;
    // Selects, among the children of the selected node, the node of the item; nothing when
    // there is no selection or no such child.
    void SelectChild(const CArchiveItem* item);
    // Every node's picture again from its item's check state.
    void RefreshCheckImages();
    void Destroy();

    wxTreeCtrl* GetWindow() const;
    // The node of an item among the nodes made so far; invalid when none.
    wxTreeItemId FindNode(const CArchiveItem* item) const;
    // The state picture of a check state.
    static int StateImageOf(int checkState) { return checkState + 1; }

private:
    class CWindow;
    class CNodeData;

    wxTreeItemId InsertNode(const wxTreeItemId& parent, const wxTreeItemId& after,
                            CArchiveItem& item);
    void CreateChildNodes(const wxTreeItemId& node, bool sort);
    void MakeChildrenOnDemand(const wxTreeItemId& node);
    void RefreshNode(const wxTreeItemId& node);
    void OnLeftDown(const wxPoint& point);
    CNodeData* DataOf(const wxTreeItemId& node) const;

    CWindow* m_tree = nullptr;
    std::uint32_t m_message = 0;
};
