/*
 * Joins the virtual list control to the content-list model. The control holds only a row count,
 * selection and scroll state, and asks m_content through the display handler whenever it draws.
 * Whatever changes the model must therefore also update the count or repaint, as Fill and the
 * column click do.
 */
#include "kelvad/datadisc/ContentListView.h"

#include <wx/listbase.h>

#include "kelvad/datadisc/ContentListColumns.h"
#include "kelvad/datadisc/ContentListImages.h"
#include "kelvad/listctrl/PlaylistListCtrl.h"
#include "kelvad/shellviews/ShellIconCache.h"

// The control is created as a child of parent, which destroys it, so m_list is a plain pointer.
// The handlers capture this, and the control is given the address of m_stateImages, so the view
// must stay at one address while the control is in use.
CContentListView::CContentListView(wxWindow* parent, int id, const wxPoint& position,
                                   const wxSize& size)
    : m_list(new CPlaylistListCtrl(parent, id, position, size,
                                   wxLC_REPORT | wxLC_VIRTUAL | wxLC_EDIT_LABELS)) {
    loadContentStateImages(m_stateImages);
    m_list->SetImageList(CShellIconCache::Get().GetImageList(), LVSIL_SMALL);
    m_list->SetImageList(&m_stateImages, LVSIL_STATE);
    m_list->SetIconsBesideText(true);
    m_list->SetDisplayInfoHandler(
        [this](SListDisplayInfo& info) { m_content.GetDisplayInfo(info); });
    m_list->Bind(wxEVT_LIST_COL_CLICK, [this](wxListEvent& event) {
        m_content.SortByColumn(event.GetColumn());
        // Sorting changes only the order, not the number of rows, so a repaint is enough.
        m_list->Refresh();
    });
}

void CContentListView::InsertColumns(std::uint32_t flags, bool showPlayingTime) {
    insertContentListColumns(*m_list, flags, showPlayingTime);
}

bool CContentListView::Fill(vorx::IDirectory* folder, CNodeStateManager* states) {
    // Selection belongs to row numbers, not nodes, and would otherwise pass to whichever nodes
    // take those rows next. GetSelectedRows returns a finished copy, so deselecting does not
    // disturb the loop.
    for (const long row : GetSelectedRows()) {
        Select(row, false);
    }
    const bool marked = folder ? m_content.Fill(folder, states) : false;
    if (!folder) {
        m_content.Clear();
    }
    // The count is set only after the model is filled or cleared, so the control does not ask for
    // rows the model lacks.
    m_list->SetItemCount(m_content.GetCount());
    m_list->Refresh();
    return marked;
}

std::vector<vorx::Ref<vorx::INode>> CContentListView::Nodes() const {
    std::vector<vorx::Ref<vorx::INode>> nodes;
    for (std::int32_t row = 0; row < m_content.GetCount(); ++row) {
        nodes.push_back(vorx::Ref<vorx::INode>::share(m_content.GetNode(row)));
    }
    return nodes;
}

long CContentListView::GetRowCount() const {
    return m_list->GetItemCount();
}

void CContentListView::RedrawRow(long row) {
    // Rows outside the list, such as -1 for none, are ignored.
    if (row >= 0 && row < m_list->GetItemCount()) {
        m_list->RedrawItems(static_cast<std::int32_t>(row), static_cast<std::int32_t>(row));
    }
}

std::vector<long> CContentListView::GetSelectedRows() const {
    std::vector<long> rows;
    // The search starts before row 0 and continues after each hit until it returns -1, so the rows
    // come in ascending order.
    for (std::int32_t row = m_list->GetNextItem(-1, LVNI_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, LVNI_SELECTED)) {
        rows.push_back(row);
    }
    return rows;
}

long CContentListView::GetFirstSelected() const {
    return m_list->GetNextItem(-1, LVNI_SELECTED);
}

void CContentListView::Select(long row, bool on) {
    // The mask limits the change to the selected bit and leaves the focus state alone.
    m_list->SetItemState(static_cast<std::int32_t>(row), on ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

void CContentListView::SelectAll() {
    // The count is read on every step: a selection handler may change the rows.
    for (std::int32_t row = 0; row < m_list->GetItemCount(); ++row) {
        Select(row, true);
    }
}

void CContentListView::EditLabel(long row) {
    // A list view needs the keyboard focus before label editing starts, so this comes first.
    m_list->SetFocus();
    m_list->EditLabel(static_cast<std::int32_t>(row));
}
