/*
 * Shows the folders of the restore tree in a tree control and makes nodes only when needed; files
 * get none. A new node has a record that points to its item, and a button if the item has a
 * subfolder; the first expansion or selection makes its child nodes. Sorting, lookups and check
 * pictures work through these records. Presses and selection changes go as messages to the tree's
 * parent, and the pictures follow changed items once RefreshCheckImages is called.
 */
#include "kelvad/backup/restore/ArchiveItemTree.h"

#include <deque>
#include <utility>

#include <wx/imaglist.h>
#include <wx/treectrl.h>

#include "kelvad/backup/ArchiveItemTree.h"
#include "kelvad/backup/restore/ArchiveViewRows.h"
#include "kelvad/shellviews/ShellIconCache.h"
#include "kelvad/shellviews/ShellViewMessages.h"
#include "vanto/core/String.h"
#include "vanto/gui/win32/WxConversions.h"

namespace {

wxString wxText(const std::u16string& text) {
    return vanto::gui::win32::toWxString(
        vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())));
}

// Looks one level down and stops at the first folder. This decides whether a node gets an expand
// button before any child node exists.
bool hasFolderChild(const CArchiveItem& item) {
    for (const auto& child : item.GetChildren()) {
        if (child->getKind() == zubarc::kItemFolder) {
            return true;
        }
    }
    return false;
}

}  // namespace

// What a node keeps: its item, its text for the sort, and whether its child nodes exist.
class CArchiveItemTree::CNodeData : public wxTreeItemData {
public:
    // SetRoot and InsertNode set this before they attach the record, so the other methods use it
    // without a null check.
    CArchiveItem* item = nullptr;
    std::u16string name;
    int rank = 0;
    // Keeps the same children from being made twice.
    bool childrenInserted = false;
};

// Sorts siblings by their records. A child window: its parent destroys it.
class CArchiveItemTree::CWindow : public wxTreeCtrl {
public:
    CWindow(wxWindow* parent, int id, const wxRect& rect)
        : wxTreeCtrl(parent, id, rect.GetPosition(), rect.GetSize(),
                     wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS | wxTR_SINGLE | wxBORDER_THEME) {}

private:
    // SortChildren calls this for pairs of siblings. The higher rank comes first, so ranks 2 and 1
    // give -1; equal ranks are ordered by name.
    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override {
        const auto* first = static_cast<const CNodeData*>(GetItemData(a));
        const auto* second = static_cast<const CNodeData*>(GetItemData(b));
        if (first == nullptr || second == nullptr) {
            return 0;
        }
        if (first->rank != second->rank) {
            return first->rank > second->rank ? -1 : 1;
        }
        return CompareArchiveTreeNodes(first->name, second->name);
    }
};

CArchiveItemTree::~CArchiveItemTree() {
    Destroy();
}

bool CArchiveItemTree::Create(wxWindow* parent, int id, const wxRect& rect, std::uint32_t message,
                              wxImageList* stateImages) {
    m_message = message;
    m_tree = new CWindow(parent, id, rect);
    // This list and the state list are set, not assigned: the tree does not delete them, as they
    // belong to the icon cache and the owner.
    m_tree->SetImageList(CShellIconCache::Get().GetImageList());
    if (stateImages != nullptr) {
        m_tree->SetStateImageList(stateImages);
    }
    // The event comes before the node opens, so the children made here are in place when it does.
    m_tree->Bind(wxEVT_TREE_ITEM_EXPANDING,
                 [this](wxTreeEvent& event) { MakeChildrenOnDemand(event.GetItem()); });
    m_tree->Bind(wxEVT_TREE_ITEM_COLLAPSING, [this](wxTreeEvent& event) {
        // The root stays open.
        if (event.GetItem() == m_tree->GetRootItem()) {
            event.Veto();
        }
    });
    m_tree->Bind(wxEVT_TREE_SEL_CHANGED, [this](wxTreeEvent& event) {
        // Done before the message, so that the owner already finds the subfolders when it looks at
        // the selected node. DataOf turns an invalid node away.
        MakeChildrenOnDemand(event.GetItem());
        SendShellViewMessage(m_tree->GetParent(), m_message, kSelectionChanged, std::int64_t{0});
    });
    // A click on a picture changes the item through the owner, never the picture by itself.
    m_tree->Bind(wxEVT_TREE_STATE_IMAGE_CLICK, [](wxTreeEvent&) {});
    m_tree->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        OnLeftDown(event.GetPosition());
        event.Skip();
    });
    // The parent may destroy the window before the wrapper goes.
    m_tree->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        // Destroy events of child windows arrive here too; only the tree's own may clear the
        // pointer.
        if (event.GetEventObject() == m_tree) {
            m_tree = nullptr;
        }
        event.Skip();
    });
    SkinShellView(m_tree);
    return true;
}

wxTreeCtrl* CArchiveItemTree::GetWindow() const {
    return m_tree;
}

// The cast holds because SetRoot and InsertNode attach a CNodeData to every node they make. Null
// covers both a missing window and an invalid node, so callers need one check.
CArchiveItemTree::CNodeData* CArchiveItemTree::DataOf(const wxTreeItemId& node) const {
    if (m_tree == nullptr || !node.IsOk()) {
        return nullptr;
    }
    return static_cast<CNodeData*>(m_tree->GetItemData(node));
}

void CArchiveItemTree::SetRoot(CArchiveItem* root) {
    if (m_tree == nullptr) {
        return;
    }
    // The tree owns the records and deletes them together with the nodes.
    m_tree->DeleteAllItems();
    if (root == nullptr) {
        return;
    }
    auto data = std::make_unique<CNodeData>();
    data->item = root;
    data->name = ArchiveNodeText(*root);
    CShellIconCache& icons = CShellIconCache::Get();
    const int closed = icons.IndexOf(ArchiveNodeIcon(*root, false), true);
    const int open = icons.IndexOf(ArchiveNodeIcon(*root, true), true);
    const bool folders = hasFolderChild(*root);
    data->childrenInserted = !folders;
    // Converted ahead of the call below: arguments are evaluated in no fixed order, so reading
    // data->name next to data.release() could go through an empty pointer.
    const wxString label = wxText(data->name);
    const wxTreeItemId node = m_tree->AddRoot(label, closed, open, data.release());
    // Shows the expand button although no child node exists yet; without it the user could not
    // open the node and so trigger the making of its children.
    m_tree->SetItemHasChildren(node, folders);
    m_tree->SetItemState(node, StateImageOf(root->GetCheckState()));
}

wxTreeItemId CArchiveItemTree::InsertNode(const wxTreeItemId& parent, const wxTreeItemId& after,
                                          CArchiveItem& item) {
    auto data = std::make_unique<CNodeData>();
    data->item = &item;
    data->name = ArchiveNodeText(item);
    CShellIconCache& icons = CShellIconCache::Get();
    const int closed = icons.IndexOf(ArchiveNodeIcon(item, false), true);
    const int open = icons.IndexOf(ArchiveNodeIcon(item, true), true);
    const bool folders = hasFolderChild(item);
    // A folder without subfolders has no child nodes to make.
    data->childrenInserted = !folders;
    // Converted before release() for the same reason as in SetRoot.
    const wxString text = wxText(data->name);
    // An invalid "after" puts the node in front of its siblings, which is how the first child is
    // inserted.
    const wxTreeItemId node =
        after.IsOk() ? m_tree->InsertItem(parent, after, text, closed, open, data.release())
                     : m_tree->PrependItem(parent, text, closed, open, data.release());
    m_tree->SetItemHasChildren(node, folders);
    m_tree->SetItemState(node, StateImageOf(item.GetCheckState()));
    return node;
}

// Does not look at childrenInserted, so a second call for a node would double its children;
// MakeChildrenOnDemand makes that check.
void CArchiveItemTree::CreateChildNodes(const wxTreeItemId& node, bool sort) {
    CNodeData* const data = DataOf(node);
    if (data == nullptr) {
        return;
    }
    wxTreeItemId previous;
    for (const auto& child : data->item->GetChildren()) {
        if (child->getKind() == zubarc::kItemFolder) {
            // Each folder goes behind the one before it: for A, file, B, node A is prepended and B
            // inserted after A.
            previous = InsertNode(node, previous, *child);
        }
    }
    data->childrenInserted = true;
    // "previous" is valid exactly when at least one folder was inserted, so it settles both the
    // button and the need to sort.
    m_tree->SetItemHasChildren(node, previous.IsOk());
    if (sort && previous.IsOk()) {
        m_tree->SortChildren(node);
    }
}

void CArchiveItemTree::MakeChildrenOnDemand(const wxTreeItemId& node) {
    const CNodeData* const data = DataOf(node);
    if (data != nullptr && !data->childrenInserted) {
        CreateChildNodes(node, true);
    }
}

void CArchiveItemTree::ExpandToDepth(int depth) {
    if (m_tree == nullptr || !m_tree->GetRootItem().IsOk() || depth <= 0) {
        return;
    }
    // Each entry is a node with its level. For depth 2 the root (level 0) is expanded and its
    // children are queued at level 1; those are expanded too, but 1 + 1 reaches the depth and
    // their children are not queued.
    std::deque<std::pair<wxTreeItemId, int>> pending{{m_tree->GetRootItem(), 0}};
    while (!pending.empty()) {
        // A copy, because pop_front destroys the entry it was read from.
        const auto [node, level] = pending.front();
        pending.pop_front();
        // The children have to exist before the loop below can queue them, and a node without
        // subfolders is not expanded at all.
        MakeChildrenOnDemand(node);
        if (m_tree->ItemHasChildren(node)) {
            m_tree->Expand(node);
        }
        if (level + 1 >= depth) {
            continue;
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_tree->GetFirstChild(node, cookie); child.IsOk();
             child = m_tree->GetNextChild(node, cookie)) {
            pending.emplace_back(child, level + 1);
        }
    }
}

CArchiveItem* CArchiveItemTree::GetItem(const wxTreeItemId& node) const {
    const CNodeData* const data = DataOf(node);
    return data != nullptr ? data->item : nullptr;
}

CArchiveItem* CArchiveItemTree::GetSelectedItem() const {
    return m_tree != nullptr ? GetItem(m_tree->GetSelection()) : nullptr;
}

// Items are compared by address. The child nodes are made first, since the selected node may not
// have any yet.
void CArchiveItemTree::SelectChild(const CArchiveItem* item) {
    if (m_tree == nullptr || !m_tree->GetSelection().IsOk()) {
        return;
    }
    const wxTreeItemId parent = m_tree->GetSelection();
    MakeChildrenOnDemand(parent);
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(parent, cookie); child.IsOk();
         child = m_tree->GetNextChild(parent, cookie)) {
        if (GetItem(child) == item) {
            m_tree->Expand(parent);
            // Selecting raises the selection event, which makes the child's own nodes and informs
            // the owner. The loop ends here, so its cookie is not used after the owner has
            // reacted.
            m_tree->SelectItem(child);
            return;
        }
    }
}

// Searches breadth first and makes no nodes: a folder below a node that was never opened or
// selected is not found, even if it is in the restore tree.
wxTreeItemId CArchiveItemTree::FindNode(const CArchiveItem* item) const {
    if (m_tree == nullptr || !m_tree->GetRootItem().IsOk()) {
        return {};
    }
    std::deque<wxTreeItemId> pending{m_tree->GetRootItem()};
    while (!pending.empty()) {
        const wxTreeItemId node = pending.front();
        pending.pop_front();
        if (GetItem(node) == item) {
            return node;
        }
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = m_tree->GetFirstChild(node, cookie); child.IsOk();
             child = m_tree->GetNextChild(node, cookie)) {
            pending.push_back(child);
        }
    }
    return {};
}

void CArchiveItemTree::RefreshCheckImages() {
    if (m_tree != nullptr && m_tree->GetRootItem().IsOk()) {
        RefreshNode(m_tree->GetRootItem());
        m_tree->Refresh();
    }
}

// Recurses through the nodes made so far. The others need no refresh, as InsertNode reads the
// check state when it makes them.
void CArchiveItemTree::RefreshNode(const wxTreeItemId& node) {
    if (const CNodeData* const data = DataOf(node)) {
        const int image = StateImageOf(data->item->GetCheckState());
        // Setting only a picture that differs spares the tree needless updates.
        if (m_tree->GetItemState(node) != image) {
            m_tree->SetItemState(node, image);
        }
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(node, cookie); child.IsOk();
         child = m_tree->GetNextChild(node, cookie)) {
        RefreshNode(child);
    }
}

void CArchiveItemTree::OnLeftDown(const wxPoint& point) {
    SShellTreeHitTest hit;
    hit.point = point;
    // HitTest fills in the flags. A press on empty space gives an invalid item and is still
    // reported, so the owner has to check it.
    hit.item = m_tree->HitTest(point, hit.flags);
    // The record is on this stack frame and ends with the call; the owner must not keep the
    // pointer.
    SendShellViewMessage(m_tree->GetParent(), m_message, kButtonDown, &hit);
}

void CArchiveItemTree::Destroy() {
    if (m_tree != nullptr) {
        m_tree->Destroy();
        m_tree = nullptr;
    }
}
