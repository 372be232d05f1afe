/*
 * Implements the tree control whose sibling order comes from the node records attached to its
 * items.
 */
#include "kelvad/shellviews/ShellFolderTreeWindow.h"

CShellFolderTreeWindow::CShellFolderTreeWindow(wxWindow* parent, int id, const wxRect& rect)
    : wxTreeCtrl(parent, id, rect.GetPosition(), rect.GetSize(),
                 wxTR_HAS_BUTTONS | wxTR_TWIST_BUTTONS | wxTR_SINGLE | wxBORDER_THEME) {}

// Items without a record compare as equal. The casts are unchecked, so item data in this tree must
// be a CShellTreeItemData.
int CShellFolderTreeWindow::OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) {
    const auto* first = static_cast<const CShellTreeItemData*>(GetItemData(a));
    const auto* second = static_cast<const CShellTreeItemData*>(GetItemData(b));
    if (first == nullptr || second == nullptr) {
        return 0;
    }
    return CompareShellTreeNodes(first->node, second->node);
}
