#include "kelvad/datadisc/ContentListView.h"

#include <wx/imaglist.h>

class CContentListView::CList : public wxListCtrl {
public:
    CList(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
          SRowSource source)
        : wxListCtrl(parent, id, position, size,
                     wxLC_REPORT | wxLC_VIRTUAL | wxLC_EDIT_LABELS | wxBORDER_THEME),
          m_source(std::move(source)) {}

    wxString OnGetItemText(long row, long column) const override {
        return m_source.text ? m_source.text(row, column) : wxString();
    }
    int OnGetItemImage(long row) const override {
        return m_source.image ? m_source.image(row) : -1;
    }
    int OnGetItemColumnImage(long row, long column) const override {
        return column == 0 ? OnGetItemImage(row) : -1;
    }

    SRowSource m_source;
};

CContentListView::CContentListView(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                   const wxSize& size, SRowSource source)
    : m_list(new CList(parent, id, position, size, std::move(source))) {}

wxListCtrl* CContentListView::Window() const {
    return m_list;
}

void CContentListView::InsertColumn(long column, const wxString& header, int format, int width) {
    m_list->InsertColumn(column, header, format, width);
}

void CContentListView::SetColumnOrder(const std::vector<int>& order) {
#ifdef wxHAS_LISTCTRL_COLUMN_ORDER
    m_list->SetColumnsOrder(wxArrayInt(order.begin(), order.end()));
#else
    (void)order;
#endif
}

void CContentListView::SetSmallImages(wxImageList* images) {
    m_list->SetImageList(images, wxIMAGE_LIST_SMALL);
}

void CContentListView::SetStateImages(wxImageList* images) {
    m_list->SetImageList(images, wxIMAGE_LIST_STATE);
}

void CContentListView::SetRowCount(long count) {
    for (const long row : GetSelectedRows()) {
        m_list->SetItemState(row, 0, wxLIST_STATE_SELECTED);
    }
    m_list->SetItemCount(count);
    m_list->Refresh();
}

long CContentListView::GetRowCount() const {
    return m_list->GetItemCount();
}

void CContentListView::RedrawRow(long row) {
    if (row >= 0 && row < m_list->GetItemCount()) {
        m_list->RefreshItem(row);
    }
}

std::vector<long> CContentListView::GetSelectedRows() const {
    std::vector<long> rows;
    for (long row = m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED); row >= 0;
         row = m_list->GetNextItem(row, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED)) {
        rows.push_back(row);
    }
    return rows;
}

long CContentListView::GetFirstSelected() const {
    return m_list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CContentListView::Select(long row, bool on) {
    m_list->SetItemState(row, on ? wxLIST_STATE_SELECTED : 0, wxLIST_STATE_SELECTED);
}

void CContentListView::SelectAll() {
    // The count is read on every step: a selection handler may change the rows.
    for (long row = 0; row < m_list->GetItemCount(); ++row) {
        Select(row, true);
    }
}

void CContentListView::EditLabel(long row) {
    m_list->SetFocus();
    m_list->EditLabel(row);
}

bool CContentListView::IsEditing() const {
    return m_list->GetEditControl() != nullptr;
}
