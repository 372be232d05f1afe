#pragma once
// The folder tree of a data disc's layout: the folders (never the files) of an engine volume
// under one root item named after the volume, with buttons, lines and editable labels. Every
// Refresh brings the tree in step with the volume as it is now: a folder that is still there
// keeps its item, and with it whether the user expanded it; a folder that is new or was
// renamed gets a new item with a new subtree; a folder that went loses its item. Names are
// matched without regard to case, as the disc's names are unique regardless of case, and each
// level is sorted by name in the same way.
//
// Every item carries a record (SDiscTreeItem) with the folder's path inside the volume in the
// engine's form ("\" the root, "\a\b\" folder b in a) and its name; the tree owns the
// records. The icons come from the process's shell icon list (kelvad/shellviews). The engine
// objects given are only borrowed during the call. Child window of its parent; GUI thread.

#include <string>

#include <wx/treectrl.h>

#include "vanto/core/String.h"
#include "vorx/FileSystem.h"

struct SDiscTreeItem {
    vanto::String path;
    vanto::String name;
    bool seen = false;
};

class CDiscTreeCtrl : public wxTreeCtrl {
public:
    CDiscTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize);
    ~CDiscTreeCtrl() override;

    // Builds the tree from the volume or brings it in step, and selects the item of
    // selectFolder (when it is one of the volume's folders). A null volume empties the tree;
    // a null selectFolder leaves the selection to the tree.
    void Refresh(vorx::IVolume* volume, vorx::IDirectory* selectFolder);
    using wxTreeCtrl::Refresh;

    // The record of an item; null for an invalid item.
    const SDiscTreeItem* GetItemRecord(const wxTreeItemId& item) const;
    // The item whose record has the path (compared without regard to case); invalid when none.
    wxTreeItemId FindItemByPath(const vanto::String& path) const;

protected:
    // Orders the children of an item by name without regard to case.
    int OnCompareItems(const wxTreeItemId& first, const wxTreeItemId& second) override;

private:
    void Synchronise(const wxTreeItemId& item, vorx::IDirectory* folder,
                     vorx::IDirectory* selectFolder);
    SDiscTreeItem* Record(const wxTreeItemId& item) const;
    wxTreeItemId FindBelow(const wxTreeItemId& item, const std::u16string& lowerPath) const;

    int m_folderIcon = -1;
    int m_rootIcon = -1;
};
