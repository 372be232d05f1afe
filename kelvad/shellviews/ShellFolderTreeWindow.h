#pragma once
// The tree window of CShellFolderTree.

#include <wx/treectrl.h>

#include "kelvad/shellviews/ShellFolderTree.h"

// The node record as the tree's item data.
class CShellTreeItemData : public wxTreeItemData {
public:
    SShellTreeNode node;
};

// Sorts siblings by their node records. A child window: its parent destroys it.
class CShellFolderTreeWindow : public wxTreeCtrl {
public:
    CShellFolderTreeWindow(wxWindow* parent, int id, const wxRect& rect);

private:
    int OnCompareItems(const wxTreeItemId& a, const wxTreeItemId& b) override;
};
