/*
 * Connects a report-mode list to the window-free placement and click rules. A click passes through
 * the tracker, which looks at the previous cell and the row's focus, and the resulting action
 * either opens an editor, selects the row or does nothing more. Opening an editor measures the row
 * and columns, scrolls if the placement asks for it, then lays a child text control over the cell
 * with the cell's text and the column's alignment. The editor lives as a child of the list, which
 * is why code that walks the children has to tell it apart from the list's own windows.
 */
#include "kelvad/editlist/EditableListCtrl.h"

#include <vector>

#include "kelvad/editlist/InPlaceEdit.h"

namespace {

// The right and bottom edges come from position plus size because wxRect's own GetRight and
// GetBottom are inclusive, while SCellRect excludes them.
SCellRect cellRect(const wxRect& rect) {
    return {rect.GetLeft(), rect.GetTop(), rect.GetLeft() + rect.GetWidth(),
            rect.GetTop() + rect.GetHeight()};
}

}  // namespace

CEditableListCtrl::CEditableListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                     const wxSize& size, long style)
    : wxListCtrl(parent, id, position, size, style | wxLC_REPORT) {}

void CEditableListCtrl::SetFocus() {
    // The generic list is a header window above the rows' window; the rows take the focus
    // (wx leaves it where it is while it lies in any child, an editor included).
    wxWindow* rows = nullptr;
    // Takes the child lying furthest down, skipping editors: an editor over a lower row could
    // otherwise be picked, and the focus would stay in it.
    for (wxWindow* child : GetChildren()) {
        if (dynamic_cast<CInPlaceEdit*>(child) == nullptr &&
            (rows == nullptr || child->GetPosition().y > rows->GetPosition().y)) {
            rows = child;
        }
    }
    if (rows != nullptr) {
        rows->SetFocus();
    } else {
        wxListCtrl::SetFocus();
    }
}

SCellRect CEditableListCtrl::ClientRect() const {
    const wxSize client = GetClientSize();
    return {0, 0, client.GetWidth(), client.GetHeight()};
}

CInPlaceEdit* CEditableListCtrl::EditSubLabel(long item, int column) {
    if (item < 0 || item >= GetItemCount()) {
        return nullptr;
    }
    // Comes before the bounds are read, since bringing the row into view can scroll the list
    // vertically and move them.
    EnsureVisible(item);
    std::vector<std::int32_t> widths;
    for (int i = 0; i < GetColumnCount(); ++i) {
        widths.push_back(GetColumnWidth(i));
    }
    wxRect bounds;
    if (!GetItemRect(item, bounds, wxLIST_RECT_BOUNDS)) {
        return nullptr;
    }
    auto placement = placeCellEditor(cellRect(bounds), widths, column, ClientRect());
    if (!placement) {
        return nullptr;
    }
    if (placement->scrollBy != 0) {
        ScrollList(placement->scrollBy, 0);
        // The list scrolls in its own steps: place the editor where the cell lies now.
        if (GetItemRect(item, bounds, wxLIST_RECT_BOUNDS)) {
            const auto scrolled = placeCellEditor(cellRect(bounds), widths, column, ClientRect());
            // A second placement that still wants to scroll means the list could not go as far as
            // asked; the first placement, computed for the full scroll, is then kept.
            if (scrolled && scrolled->scrollBy == 0) {
                placement = scrolled;
            }
        }
    }
    wxListItem cell;
    cell.SetId(item);
    cell.SetColumn(column);
    cell.SetMask(wxLIST_MASK_TEXT);
    GetItem(cell);
    wxListItem header;
    header.SetMask(wxLIST_MASK_FORMAT);
    GetColumn(column, header);
    long align = wxTE_LEFT;
    if (header.GetAlign() == wxLIST_FORMAT_RIGHT) {
        align = wxTE_RIGHT;
    } else if (header.GetAlign() == wxLIST_FORMAT_CENTRE) {
        align = wxTE_CENTRE;
    }
    const SCellRect& r = placement->rect;
    // Built on the heap because the parent window deletes its children; the constructor only
    // stores the values, and Create makes the window.
    auto* const editor = new CInPlaceEdit(item, column, cell.GetText());
    editor->Create(this, wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top), align);
    return editor;
}

void CEditableListCtrl::Apply(CCellClickTracker::EAction action, long item, int column) {
    switch (action) {
        case CCellClickTracker::EAction::kEdit:
            EditSubLabel(item, column);
            break;
        case CCellClickTracker::EAction::kSelect:
            SetItemState(item, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                         wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
            break;
        case CCellClickTracker::EAction::kRemember:
            break;
    }
}

void CEditableListCtrl::OnCellClick(long item, int column) {
    // Read before Apply, which may itself give the row the focus. That is why a repeat click on an
    // unfocused row selects it and the next one edits.
    const bool focused = GetItemState(item, wxLIST_STATE_FOCUSED) != 0;
    Apply(m_clicks.OnCellClick(static_cast<std::int32_t>(item), column, focused), item, column);
}

void CEditableListCtrl::EditOrSelect(long item, int column) {
    const bool focused = GetItemState(item, wxLIST_STATE_FOCUSED) != 0;
    Apply(CCellClickTracker::EditOrSelect(focused), item, column);
}

bool CEditableListCtrl::HitTestCell(const wxPoint& point, long& item, int& column) const {
    int flags = 0;
    long subItem = -1;
    item = HitTest(point, flags, &subItem);
    if (item < 0) {
        return false;
    }
    column = static_cast<int>(subItem);
    // HitTest can find the row yet leave the column at -1, so the column is searched from the
    // row's left edge, which moves with horizontal scrolling. Each column includes its left edge
    // and excludes its right: with widths 40 and 230 from 0, x = 40 belongs to column 1.
    if (column < 0) {
        // Found by the columns' widths from the list's horizontal scroll position.
        wxRect bounds;
        GetItemRect(item, bounds, wxLIST_RECT_BOUNDS);
        int left = bounds.GetLeft();
        for (int i = 0; i < GetColumnCount(); ++i) {
            const int right = left + GetColumnWidth(i);
            if (point.x >= left && point.x < right) {
                column = i;
                break;
            }
            left = right;
        }
    }
    // A point on a row but right of the last column gives false, with item already set.
    return column >= 0;
}
