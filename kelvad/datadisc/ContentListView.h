#pragma once
// The content list of the compilation page as the page drives it: the virtual track list
// control over the content-list model, whose rows are the children of the current folder in
// the order the user chose by clicking the columns. Texts, icons and state images are asked
// of the model when a row is drawn; the first column's label can be edited and several rows
// selected. The page fills it anew after every change. Child window of the page; GUI thread.

#include <cstdint>
#include <vector>

#include <wx/imaglist.h>

#include "kelvad/datadisc/ContentList.h"
#include "vorx/FileSystem.h"

class CNodeStateManager;
class CPlaylistListCtrl;
class wxWindow;

class CContentListView {
public:
    CContentListView(wxWindow* parent, int id, const wxPoint& position, const wxSize& size);

    CPlaylistListCtrl* Window() const { return m_list; }
    CContentList& Content() { return m_content; }
    const CContentList& Content() const { return m_content; }

    // The columns of the page's flags.
    void InsertColumns(std::uint32_t flags, bool showPlayingTime);
    // Takes the children of the folder (none: no rows); true when a row carries a mark.
    bool Fill(vorx::IDirectory* folder, CNodeStateManager* states);
    // The nodes of the rows in row order.
    std::vector<vorx::Ref<vorx::INode>> Nodes() const;
    long GetRowCount() const;
    void RedrawRow(long row);
    std::vector<long> GetSelectedRows() const;
    long GetFirstSelected() const;
    void Select(long row, bool on);
    void SelectAll();
    void EditLabel(long row);

private:
    CPlaylistListCtrl* m_list;
    CContentList m_content;
    // Small-icon size, as the state marks are drawn.
    wxImageList m_stateImages{16, 16, true, 4};
};
