/*
 * Stores the list's contents in m_data and turns them into positions on screen, keeping the
 * header, the scrolled area and the label editor in step. Operations that alter rows or columns
 * change m_data first, correct the selection anchor where indices moved, then call Changed, which
 * recomputes the scroll extent and repaints; changes to a cell's look only repaint. Measuring
 * starts from Geometry, a snapshot of widths, column order, row height and scroll position that
 * the row and cell helpers work on. Those helpers count in the area's coordinates, while public
 * points and rectangles are shifted by AreaOffset. An edit in progress must end before item
 * indices move.
 */
#include "kelvad/listctrl/ListCtrlEx.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/imaglist.h>
#include <wx/listbase.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "kelvad/listctrl/ListCtrlExEdit.h"
#include "kelvad/listctrl/ListCtrlExParts.h"

namespace {

// Width of a column inserted without one, in pixels at 96 DPI.
constexpr int kDefaultColumnWidth = 100;
// Room between a state image or an icon and what follows it, in pixels at 96 DPI.
constexpr int kImageGap = 3;

}  // namespace

// Builds the two child windows before anything measures: Changed at the end uses the area, the
// header and the sizer, so it has to stay the last step. wxWANTS_CHARS lets keys such as Enter and
// the arrows reach the control instead of dialog navigation.
CListCtrlEx::CListCtrlEx(wxWindow* parent, wxWindowID id, const wxPoint& position,
                         const wxSize& size, long style)
    : wxControl(parent, id, position, size, style | wxBORDER_NONE | wxWANTS_CHARS) {
    m_selection.SetSingleSelection((style & wxLC_SINGLE_SEL) != 0);
    m_data.SetVirtual((style & wxLC_VIRTUAL) != 0);
    m_header = new CListCtrlExHeader(this, m_data);
    m_area = new CListCtrlExArea(*this);
    auto* const sizer = new wxBoxSizer(wxVERTICAL);
    // The header keeps its own height and the area, with proportion 1, takes the rest. The area's
    // resulting position is what AreaOffset later returns.
    sizer->Add(m_header, wxSizerFlags().Expand());
    sizer->Add(m_area, wxSizerFlags(1).Expand());
    SetSizer(sizer);
    m_header->Bind(wxEVT_HEADER_RESIZING, &CListCtrlEx::OnHeaderResizing, this);
    m_header->Bind(wxEVT_HEADER_END_RESIZE, &CListCtrlEx::OnHeaderResizing, this);
    m_header->Bind(wxEVT_HEADER_END_REORDER, &CListCtrlEx::OnHeaderReordered, this);
    m_header->Bind(wxEVT_HEADER_CLICK, &CListCtrlEx::OnHeaderClick, this);
    m_editTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnEditTimer(); });
    // The overlay colour is cached, so the ready flag must be cleared before the rebuild. Skip
    // lets the event go on to its default handling.
    Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
        m_selectionReady = false;
        BuildSelectionColour();
        m_area->Refresh(false);
        event.Skip();
    });
    // Keyboard input is handled on the area, so focus given to the outer control is passed on to
    // it.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { m_area->SetFocus(); });
    Changed();
}

CListCtrlEx::~CListCtrlEx() {
    // A pending edit timer must not fire into a list that is being destroyed.
    m_editTimer.Stop();
}

wxWindow* CListCtrlEx::GetListArea() const {
    return m_area;
}

void CListCtrlEx::DragAcceptFiles(bool accept) {
    m_area->DragAcceptFiles(accept);
}

// A negative width takes the default scaled to the window's DPI, 100 becoming 150 at 144 DPI where
// the platform uses physical pixels; a given width is used unscaled.
std::int32_t CListCtrlEx::InsertColumn(std::int32_t column, const wxString& heading,
                                       std::int32_t format, std::int32_t width) {
    const std::int32_t index = m_data.InsertColumn(
        column, {heading, format, width < 0 ? FromDIP(kDefaultColumnWidth) : width});
    SyncHeader();
    Changed();
    return index;
}

bool CListCtrlEx::DeleteColumn(std::int32_t column) {
    // The edited label may belong to the column that goes away, so the edit is cancelled while
    // column indices still hold.
    if (m_editor != nullptr) {
        EndEditLabel(true);
    }
    const bool done = m_data.DeleteColumn(column);
    SyncHeader();
    Changed();
    return done;
}

bool CListCtrlEx::SetColumnWidth(std::int32_t column, std::int32_t width) {
    if (!m_data.SetColumnWidth(column, width)) {
        return false;
    }
    // The number and order of columns are unchanged, so refreshing this one header column is
    // enough and SyncHeader is not needed.
    m_header->UpdateColumn(static_cast<unsigned>(column));
    Changed();
    return true;
}

bool CListCtrlEx::SetColumnOrderArray(const std::vector<std::int32_t>& order) {
    if (!m_data.SetColumnOrder(order)) {
        return false;
    }
    SyncHeader();
    Changed();
    return true;
}

void CListCtrlEx::SyncHeader() {
    // The count goes first because wxHeaderCtrl expects an order array with exactly one entry for
    // each column it has.
    m_header->SetColumnCount(static_cast<unsigned>(m_data.GetColumnCount()));
    wxArrayInt order;
    for (const std::int32_t column : m_data.GetColumnOrder()) {
        order.push_back(column);
    }
    if (!order.empty()) {
        m_header->SetColumnsOrder(order);
    }
}

std::int32_t CListCtrlEx::InsertItem(std::int32_t item, const wxString& text, std::int32_t image) {
    // The edit ends with its text kept before the insertion, while the edited item still has its
    // old index.
    if (m_editor != nullptr) {
        EndEditLabel(false);
    }
    const std::int32_t index = m_data.InsertItem(item, text, image);
    // An anchor at or after the new item moves down with its item: with the anchor on 5, inserting
    // at 3 makes it 6, while inserting at 6 leaves it at 5.
    if (m_selection.GetAnchor() >= index) {
        m_selection.SetAnchor(m_selection.GetAnchor() + 1);
    }
    Changed();
    return index;
}

bool CListCtrlEx::DeleteItem(std::int32_t item) {
    // Unlike on insertion the text is dropped, since the edited item may be the one deleted. The
    // edit ends even when the index then proves invalid.
    if (m_editor != nullptr) {
        EndEditLabel(true);
    }
    if (!m_data.DeleteItem(item)) {
        return false;
    }
    // Deleting the anchor item leaves no anchor; deleting an earlier one moves it up, so anchor 5
    // becomes 4 when item 2 goes.
    if (m_selection.GetAnchor() == item) {
        m_selection.SetAnchor(-1);
    } else if (m_selection.GetAnchor() > item) {
        m_selection.SetAnchor(m_selection.GetAnchor() - 1);
    }
    Changed();
    return true;
}

bool CListCtrlEx::DeleteAllItems() {
    if (m_editor != nullptr) {
        EndEditLabel(true);
    }
    m_data.DeleteAllItems();
    m_selection.SetAnchor(-1);
    Changed();
    return true;
}

bool CListCtrlEx::SetItemCount(std::int32_t count) {
    if (m_editor != nullptr) {
        EndEditLabel(false);
    }
    if (!m_data.SetItemCount(count)) {
        return false;
    }
    // Only an anchor beyond the new end is lost: with a count of 10, anchor 9 stays and anchor 10
    // is cleared.
    if (m_selection.GetAnchor() >= count) {
        m_selection.SetAnchor(-1);
    }
    Changed();
    return true;
}

void CListCtrlEx::SetDisplayInfoHandler(ListDisplayInfoHandler handler) {
    m_data.SetDisplayInfoHandler(std::move(handler));
    m_area->Refresh(false);
}

// Clamps the range to existing items, so -5 to 100 in a list of 10 repaints 0 to 9, and an empty
// list, where last becomes -1, repaints nothing. One rectangle spans from the top of the first row
// to the bottom of the last, so group header rows between them are repainted too.
void CListCtrlEx::RedrawItems(std::int32_t first, std::int32_t last) {
    const std::int32_t count = m_data.GetItemCount();
    first = std::max(first, 0);
    last = std::min(last, count - 1);
    if (first > last) {
        return;
    }
    const SListGeometry geometry = Geometry();
    const SEdges top = rowBounds(geometry, first);
    const SEdges bottom = rowBounds(geometry, last);
    m_area->RefreshRect(wxRect(0, top.top, m_area->GetClientSize().x, bottom.bottom - top.top),
                        false);
}

void CListCtrlEx::SetTextPadding(std::int32_t pixels) {
    m_textPadding = std::max(0, pixels);
    m_area->Refresh(false);
}

void CListCtrlEx::SetIconsBesideText(bool beside) {
    m_iconsBesideText = beside;
    m_area->Refresh(false);
}

// Also fails when the index is outside the small image list, because GetSize refuses it; size is
// then left untouched.
bool CListCtrlEx::IconSize(std::int32_t item, std::int32_t subItem, STextSize& size) const {
    const std::int32_t image = m_data.GetItemImage(item, subItem);
    int width = 0;
    int height = 0;
    if (image < 0 || m_smallImages == nullptr || !m_smallImages->GetSize(image, width, height)) {
        return false;
    }
    size = {width, height};
    return true;
}

// The first image's size serves for the whole list, since the images of a wxImageList share one
// size. The result includes the gap, and is 0 without a usable list.
std::int32_t CListCtrlEx::StateImageRoom() const {
    int width = 0;
    int height = 0;
    if (m_stateImages == nullptr || m_stateImages->GetImageCount() == 0 ||
        !m_stateImages->GetSize(0, width, height)) {
        return 0;
    }
    return width + FromDIP(kImageGap);
}

SEdges CListCtrlEx::IconCell(const SEdges& cell, std::int32_t /*item*/,
                             std::int32_t subItem) const {
    SEdges inner = cell;
    if (subItem == 0) {
        // The room is taken whether or not this item has a state image, so column 0 lines up in
        // all rows. The minimum keeps a narrow cell from turning inside out: edges 0 to 10 with 19
        // pixels of room become 10 to 10.
        inner.left = std::min(inner.right, inner.left + StateImageRoom());
    }
    return inner;
}

// Narrows IconCell step by step. At 96 DPI a cell from 0 to 200 with no state images, no indent
// and a 16 pixel icon beside the text starts at 19; a padding of 4 then gives 23 to 196.
SEdges CListCtrlEx::TextCell(const SEdges& cell, std::int32_t item, std::int32_t subItem) const {
    SEdges inner = IconCell(cell, item, subItem);
    STextSize icon;
    if (m_iconsBesideText && IconSize(item, subItem, icon)) {
        inner.left = std::min(
            inner.right, inner.left + m_data.GetItemIndent(item) + icon.width + FromDIP(kImageGap));
    }
    // Padding is left out when it would use up the whole width: with a padding of 4, a cell 8
    // pixels wide keeps its 8.
    if (m_textPadding > 0 && inner.width() > 2 * m_textPadding) {
        inner.left += m_textPadding;
        inner.right -= m_textPadding;
    }
    return inner;
}

// A cell's text affects neither column widths nor the number of rows, so a repaint is enough and
// the scroll extent stays.
bool CListCtrlEx::SetItemText(std::int32_t item, std::int32_t subItem, const wxString& text) {
    const bool done = m_data.SetItemText(item, subItem, text);
    if (done) {
        m_area->Refresh(false);
    }
    return done;
}

bool CListCtrlEx::SetItemImage(std::int32_t item, std::int32_t subItem, std::int32_t image) {
    const bool done = m_data.SetItemImage(item, subItem, image);
    if (done) {
        m_area->Refresh(false);
    }
    return done;
}

bool CListCtrlEx::SetItemIndent(std::int32_t item, std::int32_t indent) {
    const bool done = m_data.SetItemIndent(item, indent);
    if (done) {
        m_area->Refresh(false);
    }
    return done;
}

bool CListCtrlEx::SetItemState(std::int32_t item, std::uint32_t state, std::uint32_t mask) {
    const bool done = m_data.SetItemState(item, state, mask);
    if (done) {
        m_area->Refresh(false);
    }
    return done;
}

bool CListCtrlEx::SortItems(const std::function<int(std::uintptr_t, std::uintptr_t)>& compare) {
    if (m_editor != nullptr) {
        EndEditLabel(false);
    }
    m_data.SortItems(compare);
    // Sorting gives items new indices, so the old anchor would point at another item; it is set to
    // the item that has the focus in the new order.
    m_selection.SetAnchor(m_data.GetNextItem(-1, LVNI_FOCUSED));
    if (m_data.IsGroupViewEnabled()) {
        // The runs of the groups changed with the order.
        Changed();
    }
    m_area->Refresh(false);
    return true;
}

// Takes the larger of the text height with 4 scaled pixels and the icon height with 2. At 96 DPI a
// 15 pixel font gives 19, which 16 pixel icons (18) leave alone and 32 pixel icons raise to 34.
std::int32_t CListCtrlEx::GetRowHeight() const {
    std::int32_t height = GetCharHeight() + FromDIP(4);
    int width = 0;
    int iconHeight = 0;
    if (m_smallImages != nullptr && m_smallImages->GetImageCount() > 0 &&
        m_smallImages->GetSize(0, width, iconHeight)) {
        height = std::max(height, iconHeight + 2);
    }
    return height;
}

SListGeometry CListCtrlEx::Geometry() const {
    SListGeometry geometry;
    for (std::int32_t column = 0; column < m_data.GetColumnCount(); ++column) {
        geometry.widths.push_back(m_data.GetColumnWidth(column));
    }
    geometry.order = m_data.GetColumnOrder();
    geometry.rowHeight = GetRowHeight();
    const wxPoint scrolled = m_area->CalcUnscrolledPosition(wxPoint(0, 0));
    // The origin is where the unscrolled content's corner lies in the area, so scrolling down by
    // 38 pixels gives an originY of -38.
    geometry.originX = -scrolled.x;
    geometry.originY = -scrolled.y;
    if (m_data.IsGroupViewEnabled()) {
        // Called for its side effect: it fills m_itemRows if a change has dropped it. Without
        // group view itemRows keeps its default.
        GroupRows();
        geometry.itemRows = m_itemRows;
    }
    return geometry;
}

// Builds the layout on first use after a change and caches it, which is why the members are
// mutable. Do not hold the returned reference across Changed, which drops the cache.
const SListGroupLayout& CListCtrlEx::GroupRows() const {
    if (!m_groupRows) {
        auto layout = std::make_shared<SListGroupLayout>(m_data.GroupLayout());
        // This shared pointer points at the vector inside the layout but shares ownership of the
        // whole layout, so the rows are not copied and remain valid for whoever holds the pointer.
        m_itemRows = std::shared_ptr<const std::vector<std::int32_t>>(layout, &layout->itemRows);
        m_groupRows = std::move(layout);
    }
    return *m_groupRows;
}

void CListCtrlEx::GroupsChanged() {
    m_groupRows.reset();
    m_itemRows.reset();
}

void CListCtrlEx::EnableGroupView(bool on) {
    m_data.EnableGroupView(on);
    Changed();
}

void CListCtrlEx::InsertGroup(std::int32_t groupId, const wxString& header) {
    m_data.InsertGroup({groupId, header});
    Changed();
}

void CListCtrlEx::RemoveAllGroups() {
    m_data.RemoveAllGroups();
    Changed();
}

bool CListCtrlEx::SetItemGroupId(std::int32_t item, std::int32_t groupId) {
    if (!m_data.SetItemGroupId(item, groupId)) {
        return false;
    }
    Changed();
    return true;
}

bool CListCtrlEx::SetItemTextColour(std::int32_t item, const wxColour& colour) {
    if (!m_data.SetItemTextColour(item, colour)) {
        return false;
    }
    // Row positions do not depend on the colour, so only this item's row is repainted.
    RedrawItems(item, item);
    return true;
}

std::vector<std::pair<std::int32_t, std::int32_t>> CListCtrlEx::GetGroupHeaderRows() const {
    return m_data.IsGroupViewEnabled() ? GroupRows().headerRows
                                       : std::vector<std::pair<std::int32_t, std::int32_t>>();
}

wxPoint CListCtrlEx::AreaOffset() const {
    return m_area->GetPosition();
}

wxRect CListCtrlEx::ToListRect(const SEdges& edges) const {
    const wxPoint offset = AreaOffset();
    return {edges.left + offset.x, edges.top + offset.y, edges.width(), edges.height()};
}

// The common last step after rows or columns change. The cached group rows must go first, because
// the row count comes from them. Layout and the new virtual size can move the scroll position, so
// the header and the editor are aligned only afterwards.
void CListCtrlEx::Changed() {
    GroupsChanged();
    const std::int32_t rowHeight = GetRowHeight();
    const std::int32_t rows =
        m_data.IsGroupViewEnabled() ? GroupRows().rowCount : m_data.GetItemCount();
    // One vertical scroll unit is one row, which lets EnsureVisible pass a row number straight to
    // Scroll.
    m_area->SetScrollRate(FromDIP(8), rowHeight);
    m_area->SetVirtualSize(m_data.GetTotalWidth(), rows * rowHeight);
    Layout();
    SyncHeaderScroll();
    if (m_editor != nullptr) {
        m_editor->Reposition();
    }
    m_area->Refresh(false);
}

void CListCtrlEx::SyncHeaderScroll() {
    const std::int32_t x = m_area->CalcUnscrolledPosition(wxPoint(0, 0)).x;
    if (x != m_headerScroll) {
        // ScrollWindow takes a relative distance, so the last applied offset is remembered: going
        // from 0 to 24 shifts the header by -24, and an unchanged offset shifts nothing.
        m_header->ScrollWindow(m_headerScroll - x, 0);
        m_headerScroll = x;
    }
}

std::int32_t CListCtrlEx::GetTopIndex() const {
    const std::int32_t rowHeight = GetRowHeight();
    const std::int32_t row =
        rowHeight > 0 ? m_area->CalcUnscrolledPosition(wxPoint(0, 0)).y / rowHeight : 0;
    // The scroll position counts rows, which include group headers in group view, so the row still
    // has to be turned into an item.
    return firstItemFromRow(Geometry(), row, m_data.GetItemCount());
}

std::int32_t CListCtrlEx::GetCountPerPage() const {
    const std::int32_t rowHeight = GetRowHeight();
    // Counts whole rows only, but at least one: 100 pixels at 19 a row give 5.
    return rowHeight > 0 ? std::max(1, m_area->GetClientSize().y / rowHeight) : 1;
}

bool CListCtrlEx::EnsureVisible(std::int32_t item, bool partialOk) {
    if (item < 0 || item >= m_data.GetItemCount()) {
        return false;
    }
    const SListGeometry geometry = Geometry();
    const std::int32_t top =
        m_area->CalcUnscrolledPosition(wxPoint(0, 0)).y / std::max<std::int32_t>(1, GetRowHeight());
    const std::int32_t rows = GetCountPerPage();
    const std::int32_t row = rowOfItem(geometry, item);
    // The row just after the last whole one is partly visible only if the height leaves a
    // remainder. With 100 pixels, rows of 19 and top row 0, row 5 shows in the last 5 pixels and
    // is accepted.
    if (partialOk && row == top + rows && m_area->GetClientSize().y % GetRowHeight() != 0) {
        return true;
    }
    // The first item of a group comes into view with its header row.
    const bool headed = row > 0 && itemOfRow(geometry, row - 1, m_data.GetItemCount()) < 0;
    std::int32_t newTop = topRowToShow(top, rows, row);
    // With the item as top row its header would lie just out of view above, so the view starts one
    // row earlier. This holds even if the item was already the top row.
    if (headed && newTop == row) {
        newTop = row - 1;
    }
    if (newTop != top) {
        // The -1 leaves the horizontal position as it is.
        m_area->Scroll(-1, newTop);
        OnAreaScrolled();
    }
    return true;
}

std::int32_t CListCtrlEx::HitTest(const wxPoint& point, std::uint32_t* flags) const {
    std::int32_t subItem = -1;
    return SubItemHitTest(point, &subItem, flags);
}

// Vertical misses are tested before horizontal ones, so a point both above and left of the area
// reports LVHT_ABOVE, as does a point on the header. Either output pointer may be null.
std::int32_t CListCtrlEx::SubItemHitTest(const wxPoint& point, std::int32_t* subItem,
                                         std::uint32_t* flags) const {
    const SListGeometry geometry = Geometry();
    const wxPoint at = point - AreaOffset();
    const wxSize client = m_area->GetClientSize();
    std::uint32_t where = LVHT_NOWHERE;
    std::int32_t item = -1;
    std::int32_t column = -1;
    if (at.y < 0) {
        where = LVHT_ABOVE;
    } else if (at.y >= client.y) {
        where = LVHT_BELOW;
    } else if (at.x < 0) {
        where = LVHT_TOLEFT;
    } else if (at.x >= client.x) {
        where = LVHT_TORIGHT;
    } else {
        item = itemAtY(geometry, at.y, m_data.GetItemCount());
        column = item >= 0 ? columnAtX(geometry, at.x) : -1;
        // A point in a row but outside its columns hits no item, so the item found by height is
        // dropped again and the flag stays LVHT_NOWHERE.
        if (column < 0) {
            item = -1;
        } else {
            where = LVHT_ONITEMLABEL;
            wxRect icon;
            // GetSubItemRect answers in the control's coordinates, so the original point is tested
            // here, not the shifted one.
            if (GetSubItemRect(item, column, LVIR_ICON, icon) && icon.Contains(point)) {
                where = LVHT_ONITEMICON;
            }
        }
    }
    if (subItem != nullptr) {
        *subItem = column;
    }
    if (flags != nullptr) {
        *flags = where;
    }
    return item;
}

bool CListCtrlEx::GetSubItemRect(std::int32_t item, std::int32_t subItem, std::int32_t area,
                                 wxRect& rect) const {
    // Sub-item 0 is accepted even in a list without columns; GetColumn may then give null, and the
    // alignment falls back to 0, which is LVCFMT_LEFT. On failure rect is not changed.
    if (item < 0 || item >= m_data.GetItemCount() || subItem < 0 ||
        (subItem >= m_data.GetColumnCount() && subItem > 0)) {
        return false;
    }
    const SListGeometry geometry = Geometry();
    if (area == LVIR_BOUNDS) {
        rect = ToListRect(subItemBounds(geometry, item, subItem));
        return true;
    }
    const SEdges cell = cellRect(geometry, item, subItem);
    const SListColumn* const column = m_data.GetColumn(subItem);
    std::int32_t alignment = column != nullptr ? column->format & LVCFMT_JUSTIFYMASK : 0;
    STextSize icon;
    const bool hasIcon = IconSize(item, subItem, icon);
    if (hasIcon && m_iconsBesideText) {
        alignment = LVCFMT_LEFT;
    }
    // A cell without an icon still succeeds, with an empty rectangle.
    if (area == LVIR_ICON) {
        rect = hasIcon ? ToListRect(layoutCellIcon(IconCell(cell, item, subItem),
                                                   m_data.GetItemIndent(item), icon, alignment))
                       : wxRect();
        return true;
    }
    // Any area other than bounds and icon is treated as the label. A cell that shows its icon
    // alone has no text on screen, so its label rectangle is empty.
    rect = hasIcon && !m_iconsBesideText ? wxRect() : ToListRect(TextRect(item, subItem));
    return true;
}

SEdges CListCtrlEx::GetCellRect(std::int32_t item, std::int32_t column) const {
    const wxPoint offset = AreaOffset();
    SEdges cell = cellRect(Geometry(), item, column);
    return {cell.left + offset.x, cell.top + offset.y, cell.right + offset.x,
            cell.bottom + offset.y};
}

// Empty edges mean there is no text place to edit, and they are returned before the editor's frame
// and the area offset are applied.
SEdges CListCtrlEx::GetEditRect(std::int32_t item, std::int32_t subItem) const {
    const SEdges text = TextRect(item, subItem);
    if (isEmptyEdges(text)) {
        return {};
    }
    const SEdges edit = editorRect(text);
    const wxPoint offset = AreaOffset();
    return {edit.left + offset.x, edit.top + offset.y, edit.right + offset.x,
            edit.bottom + offset.y};
}

SEdges CListCtrlEx::TextRect(std::int32_t item, std::int32_t subItem) const {
    if (item < 0 || item >= m_data.GetItemCount() || subItem < 0) {
        return {};
    }
    const SListGeometry geometry = Geometry();
    const SEdges cell = cellRect(geometry, item, subItem);
    const SListColumn* const column = m_data.GetColumn(subItem);
    const std::int32_t alignment = column != nullptr ? column->format & LVCFMT_JUSTIFYMASK : 0;
    STextSize icon;
    const bool besideIcon = m_iconsBesideText && IconSize(item, subItem, icon);
    // Beside an icon the text starts after it, where the indent is already counted.
    const std::int32_t indent = besideIcon ? 0 : m_data.GetItemIndent(item);
    const wxString text = m_data.GetItemText(item, subItem);
    wxCoord width = 0;
    wxCoord height = 0;
    // An empty text has no height of its own, so a sample with an ascender and a descender
    // supplies the line height.
    m_area->GetTextExtent(text.empty() ? wxString("Ag") : text, &width, &height);
    // An empty label still gets a field over the cell's text area to type into.
    const SEdges inner = TextCell(cell, item, subItem);
    if (text.empty()) {
        // The indent is subtracted because layoutCellText receives it separately: an inner width
        // of 100 with an indent of 20 leaves 80, and never less than 0.
        width = std::max(0, inner.width() - indent);
    }
    return layoutCellText(inner, indent, rowBounds(geometry, item), {width, height},
                          besideIcon ? LVCFMT_LEFT : alignment);
}
