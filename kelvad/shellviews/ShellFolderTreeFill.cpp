/*
 * Fills and refreshes one level of the folder tree from the shell. Fill marks the present children
 * unseen, enumerates the folder, matches each child by its item-id list or inserts it through
 * InsertChild, then deletes what stayed unseen. It then calls itself for the children already
 * filled, so a refresh reaches as deep as the tree has been read. Sorting comes last and uses
 * CompareShellTreeNodes through the tree window.
 */
#include <memory>
#include <vector>

#include "kelvad/shellviews/ShellFolderTree.h"
#include "kelvad/shellviews/ShellFolderTreeWindow.h"
#include "kelvad/shellviews/ShellIconCache.h"
#include "kelvad/util/TextConversions.h"
#include "vanto/core/Exception.h"
#include "vanto/gui/win32/WxConversions.h"

namespace {

wxString labelOf(const std::u16string& text) {
    return vanto::gui::win32::toWxString(
        vanto::String(text.c_str(), static_cast<std::int32_t>(text.size())));
}

}  // namespace

// The higher sort group comes first: a drive root, which Fill puts in group 2, precedes a sibling
// in group 0 whatever their names. Names decide only within a group.
int CompareShellTreeNodes(const SShellTreeNode& a, const SShellTreeNode& b) {
    if (a.sortGroup != b.sortGroup) {
        return a.sortGroup > b.sortGroup ? -1 : 1;
    }
    return compareTextLocale(a.parsingName, b.parsingName, false);
}

wxTreeItemId CShellFolderTree::InsertChild(const wxTreeItemId& parent, const wxTreeItemId& after,
                                           const SShellTreeChild& child) {
    auto data = std::make_unique<CShellTreeItemData>();
    SShellTreeNode& node = data->node;
    node.idList = child.idList;
    node.displayName = child.displayName;
    node.parsingName = child.parsingName;
    // With no subfolders there is nothing to load later, so the node counts as filled from the
    // start. Fill therefore revisits it on a refresh and finds subfolders created since.
    node.filled = !child.hasSubfolders;
    CShellIconCache& icons = CShellIconCache::Get();
    const int closed = icons.IndexOf(child.closedIcon, true);
    const int open = icons.IndexOf(child.openIcon, true);
    // The tree takes ownership of the released record. An unset "after" means no sibling precedes
    // the child, so it goes to the front.
    const wxTreeItemId item =
        after.IsOk()
            ? m_tree->InsertItem(parent, after, labelOf(child.displayName), closed, open,
                                 data.release())
            : m_tree->PrependItem(parent, labelOf(child.displayName), closed, open, data.release());
    m_tree->SetItemImage(item, open, wxTreeItemIcon_Expanded);
    m_tree->SetItemImage(item, open, wxTreeItemIcon_SelectedExpanded);
    m_tree->SetItemHasChildren(item, child.hasSubfolders);
    return item;
}

void CShellFolderTree::Fill(const wxTreeItemId& item, bool sort) {
    SShellTreeNode* node = NodeOf(item);
    if (node == nullptr) {
        return;
    }
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie)) {
        NodeOf(child)->seen = false;
    }
    std::unique_ptr<vanto::win32::CShellFolder> folder;
    std::vector<vanto::P<vanto::win32::CItemIDList>> children;
    try {
        folder = std::make_unique<vanto::win32::CShellFolder>(node->idList.get());
        node->inaccessible = !EnumerateShellChildren(*folder, children);
    } catch (const vanto::CException&) {
        node->inaccessible = true;
    }
    wxTreeItemId previous;
    // When the folder could not be bound, "folder" is null but "children" is empty, so the loop
    // never dereferences it. All present children then stay unseen and are deleted below.
    for (const auto& childList : children) {
        SShellTreeChild child;
        if (!ReadShellTreeChild(*folder, *childList, child)) {
            continue;
        }
        wxTreeItemId present;
        for (wxTreeItemId existing = m_tree->GetFirstChild(item, cookie); existing.IsOk();
             existing = m_tree->GetNextChild(item, cookie)) {
            if (*NodeOf(existing)->idList == *child.idList) {
                present = existing;
                break;
            }
        }
        if (!present.IsOk()) {
            present = InsertChild(item, previous, child);
        }
        UpdateState(present);
        SShellTreeNode* childNode = NodeOf(present);
        childNode->seen = true;
        if (child.driveRoot) {
            childNode->sortGroup = 2;
        }
        // Skipped children do not move this on, so a new item lands right after the last accepted
        // one, in enumeration order.
        previous = present;
    }
    // Collected first, because deleting items or filling their subtrees inside the loop would
    // change the tree while the cookie walks it.
    std::vector<wxTreeItemId> unseen;
    std::vector<wxTreeItemId> filledChildren;
    for (wxTreeItemId child = m_tree->GetFirstChild(item, cookie); child.IsOk();
         child = m_tree->GetNextChild(item, cookie)) {
        const SShellTreeNode* childNode = NodeOf(child);
        if (!childNode->seen) {
            unseen.push_back(child);
        } else if (childNode->filled) {
            filledChildren.push_back(child);
        }
    }
    for (const wxTreeItemId& child : unseen) {
        // Deleting an item frees its subtree's node records.
        m_tree->Delete(child);
    }
    for (const wxTreeItemId& child : filledChildren) {
        Fill(child, sort);
    }
    node = NodeOf(item);
    node->filled = true;
    // Counts direct children only. The real count replaces the shell's subfolder hint, so the
    // expand button goes when nothing was inserted.
    m_tree->SetItemHasChildren(item, m_tree->GetChildrenCount(item, false) > 0);
    if (sort) {
        m_tree->SortChildren(item);
    }
}
