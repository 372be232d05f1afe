/*
 * Keeps a report list's columns, rows and groups in plain vectors and answers by index, so the
 * window code can draw and edit without storing anything itself. Column edits touch three things
 * together: the column vector, the display order, which stays a permutation of the column indices,
 * and the cells of the stored rows. In virtual mode rows have no cells, so text and image reads go
 * through a request to the handler, while selection, focus and owner values still come from the
 * row. Group layout is computed afresh from the current row order at each call.
 */
#include "kelvad/listctrl/ListCtrlExData.h"

#include <algorithm>
#include <numeric>

// Works in three steps that must agree: the column vector, the display order, then the cells.
// Existing indices at or behind the new column are raised before the new one goes in, so no index
// appears twice. With order {2, 0, 1} and a new column 1, the raise gives {3, 0, 2} and the insert
// gives {3, 1, 0, 2}.
std::int32_t CListCtrlExData::InsertColumn(std::int32_t column, const SListColumn& description) {
    column = std::clamp(column, 0, GetColumnCount());
    m_columns.insert(m_columns.begin() + column, description);
    for (std::int32_t& index : m_order) {
        if (index >= column) {
            ++index;
        }
    }
    const auto place = std::min<std::size_t>(static_cast<std::size_t>(column), m_order.size());
    m_order.insert(m_order.begin() + static_cast<std::ptrdiff_t>(place), column);
    for (SListItem& item : m_items) {
        // Virtual rows must stay without cells, since their texts and images come from the
        // handler.
        if (m_virtual) {
            continue;
        }
        // Cell 0 exists before the first column; later columns get a cell of their own.
        if (GetColumnCount() > 1 || item.cells.empty()) {
            // The count already includes the new column. When it is 1 and the row has its cell,
            // nothing is inserted, so texts set before any column existed show up in the first
            // column.
            item.cells.insert(item.cells.begin() + std::min<std::size_t>(column, item.cells.size()),
                              SListCell{});
        }
    }
    return column;
}

// Undoes what InsertColumn does to the order: the index is removed, then the higher ones close the
// gap. Deleting column 1 from {3, 1, 0, 2} leaves {3, 0, 2}, which becomes {2, 0, 1}.
bool CListCtrlExData::DeleteColumn(std::int32_t column) {
    if (column < 0 || column >= GetColumnCount()) {
        return false;
    }
    m_columns.erase(m_columns.begin() + column);
    std::erase(m_order, column);
    for (std::int32_t& index : m_order) {
        if (index > column) {
            --index;
        }
    }
    for (SListItem& item : m_items) {
        // The last remaining cell is blanked and not erased, so a stored row keeps at least one
        // cell even when no column is left. Virtual rows have no cells and pass both branches
        // untouched.
        if (item.cells.size() > 1 && static_cast<std::size_t>(column) < item.cells.size()) {
            item.cells.erase(item.cells.begin() + column);
        } else if (column == 0 && !item.cells.empty()) {
            item.cells.front() = SListCell{};
        }
    }
    return true;
}

// The pointer goes into the column vector, so it holds only until a column is inserted or deleted.
const SListColumn* CListCtrlExData::GetColumn(std::int32_t column) const {
    return column >= 0 && column < GetColumnCount() ? &m_columns[column] : nullptr;
}

bool CListCtrlExData::SetColumn(std::int32_t column, const SListColumn& description) {
    if (column < 0 || column >= GetColumnCount()) {
        return false;
    }
    m_columns[column] = description;
    // The plain copy may bring a negative width; it is raised to 0 so that it cannot reduce the
    // total width.
    m_columns[column].width = std::max(0, description.width);
    return true;
}

bool CListCtrlExData::SetColumnWidth(std::int32_t column, std::int32_t width) {
    if (column < 0 || column >= GetColumnCount()) {
        return false;
    }
    m_columns[column].width = std::max(0, width);
    return true;
}

std::int32_t CListCtrlExData::GetColumnWidth(std::int32_t column) const {
    const SListColumn* const found = GetColumn(column);
    return found != nullptr ? found->width : 0;
}

// Sorts a copy and compares it with 0, 1, 2 and so on, which catches missing, doubled and out of
// range indices at once. For three columns {2, 0, 1} passes, while {0, 0, 2} and {0, 1} are
// refused and the old order stays.
bool CListCtrlExData::SetColumnOrder(const std::vector<std::int32_t>& order) {
    std::vector<std::int32_t> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<std::int32_t> expected(m_columns.size());
    std::iota(expected.begin(), expected.end(), 0);
    if (sorted != expected) {
        return false;
    }
    m_order = order;
    return true;
}

std::int32_t CListCtrlExData::GetTotalWidth() const {
    std::int32_t total = 0;
    for (const SListColumn& column : m_columns) {
        total += column.width;
    }
    return total;
}

// Rows are dropped even when the mode does not change, because rows of one mode lack what the
// other expects in their cells. Columns, groups and the handler stay.
void CListCtrlExData::SetVirtual(bool isVirtual) {
    m_items.clear();
    m_virtual = isVirtual;
}

bool CListCtrlExData::SetItemCount(std::int32_t count) {
    // A negative count has to be refused before the cast below, which would turn it into a huge
    // size.
    if (!m_virtual || count < 0) {
        return false;
    }
    // Shrinking cuts rows off the end together with their selection and values; growing appends
    // default rows.
    m_items.resize(static_cast<std::size_t>(count));
    return true;
}

// The handler writes its answer into info. Without a handler the request comes back as it was, so
// the caller returns the defaults: an empty text or image -1.
void CListCtrlExData::Ask(SListDisplayInfo& info) const {
    if (m_handler) {
        m_handler(info);
    }
}

std::int32_t CListCtrlExData::InsertItem(std::int32_t index, const wxString& text,
                                         std::int32_t image) {
    index = std::clamp(index, 0, GetItemCount());
    SListItem item;
    // A virtual row is added bare, and the text and image passed in are not kept. A stored row
    // gets one cell per column, or a single cell when there are no columns yet.
    if (!m_virtual) {
        item.cells.resize(std::max<std::size_t>(1, m_columns.size()));
        item.cells.front() = SListCell{text, image};
    }
    m_items.insert(m_items.begin() + index, std::move(item));
    return index;
}

bool CListCtrlExData::DeleteItem(std::int32_t item) {
    if (!IsItem(item)) {
        return false;
    }
    m_items.erase(m_items.begin() + item);
    return true;
}

// The one place where stored cells are looked up and bounds checked. It returns null for every
// virtual row, which is how SetItemText and SetItemImage come to refuse there. The pointer is good
// only until rows or columns change.
SListCell* CListCtrlExData::Cell(std::int32_t item, std::int32_t subItem) {
    if (!IsItem(item) || subItem < 0) {
        return nullptr;
    }
    std::vector<SListCell>& cells = m_items[item].cells;
    return static_cast<std::size_t>(subItem) < cells.size() ? &cells[subItem] : nullptr;
}

const SListCell* CListCtrlExData::Cell(std::int32_t item, std::int32_t subItem) const {
    // The shared lookup changes nothing, so casting the const away here only avoids a second copy
    // of the checks.
    return const_cast<CListCtrlExData*>(this)->Cell(item, subItem);
}

bool CListCtrlExData::SetItemText(std::int32_t item, std::int32_t subItem, const wxString& text) {
    SListCell* const cell = Cell(item, subItem);
    if (cell == nullptr) {
        return false;
    }
    cell->text = text;
    return true;
}

wxString CListCtrlExData::GetItemText(std::int32_t item, std::int32_t subItem) const {
    if (m_virtual) {
        // Sub-item 0 is valid even without columns, matching the single cell a stored row has
        // then. Checking first means the handler is never asked about a row or column that does
        // not exist.
        if (!IsItem(item) || subItem < 0 || subItem >= std::max(1, GetColumnCount())) {
            return {};
        }
        SListDisplayInfo info;
        info.mask = LVIF_TEXT;
        info.item = item;
        info.subItem = subItem;
        Ask(info);
        return info.text;
    }
    const SListCell* const cell = Cell(item, subItem);
    return cell != nullptr ? cell->text : wxString();
}

bool CListCtrlExData::SetItemImage(std::int32_t item, std::int32_t subItem, std::int32_t image) {
    SListCell* const cell = Cell(item, subItem);
    if (cell == nullptr) {
        return false;
    }
    cell->image = image;
    return true;
}

std::int32_t CListCtrlExData::GetItemImage(std::int32_t item, std::int32_t subItem) const {
    if (m_virtual) {
        if (!IsItem(item) || subItem < 0 || subItem >= std::max(1, GetColumnCount())) {
            return -1;
        }
        SListDisplayInfo info;
        // Only the image is asked for, so a handler that honours the mask need not build the text.
        // If it leaves the image alone, the default -1 is returned.
        info.mask = LVIF_IMAGE;
        info.item = item;
        info.subItem = subItem;
        Ask(info);
        return info.image;
    }
    const SListCell* const cell = Cell(item, subItem);
    return cell != nullptr ? cell->image : -1;
}

bool CListCtrlExData::SetItemData(std::int32_t item, std::uintptr_t data) {
    if (!IsItem(item)) {
        return false;
    }
    m_items[item].data = data;
    return true;
}

std::uintptr_t CListCtrlExData::GetItemData(std::int32_t item) const {
    return IsItem(item) ? m_items[item].data : 0;
}

bool CListCtrlExData::SetItemIndent(std::int32_t item, std::int32_t indent) {
    if (!IsItem(item)) {
        return false;
    }
    m_items[item].indent = std::max(0, indent);
    return true;
}

std::int32_t CListCtrlExData::GetItemIndent(std::int32_t item) const {
    return IsItem(item) ? m_items[item].indent : 0;
}

// Bits outside mask keep their value. With a mask of focused and selected and a state of selected
// alone, the item becomes selected, loses the focus and keeps its state image. No event is sent
// from here.
bool CListCtrlExData::SetItemState(std::int32_t item, std::uint32_t state, std::uint32_t mask) {
    if (item != -1 && !IsItem(item)) {
        return false;
    }
    mask &= LVIS_ALL | LVIS_STATEIMAGEMASK;
    for (std::int32_t index = 0; index < GetItemCount(); ++index) {
        SListItem& entry = m_items[index];
        if (item == -1 || index == item) {
            entry.state = (entry.state & ~mask) | (state & mask);
        } else if ((mask & state & LVIS_FOCUSED) != 0) {
            entry.state &= ~LVIS_FOCUSED;
        }
    }
    return true;
}

std::uint32_t CListCtrlExData::GetItemState(std::int32_t item, std::uint32_t mask) const {
    if (!IsItem(item)) {
        return 0;
    }
    std::uint32_t state = m_items[item].state;
    // The handler is asked only if the caller wants the state image, so queries for selection or
    // focus stay cheap.
    if (m_virtual && (mask & LVIS_STATEIMAGEMASK) != 0) {
        SListDisplayInfo info;
        info.mask = LVIF_STATE;
        info.item = item;
        info.stateMask = 0;
        Ask(info);
        // Only state image bits that the handler marked are taken over. It therefore cannot alter
        // focus or selection, and unmarked bits fall back to the row's own.
        const std::uint32_t answered = info.stateMask & LVIS_STATEIMAGEMASK;
        state = (state & ~answered) | (info.state & answered);
    }
    return state & mask;
}

// Counts from the stored states, so a virtual list is counted without asking the handler.
std::int32_t CListCtrlExData::GetSelectedCount() const {
    return static_cast<std::int32_t>(
        std::count_if(m_items.begin(), m_items.end(),
                      [](const auto& i) { return (i.state & LVIS_SELECTED) != 0; }));
}

// The start row itself is not tested: start 3 begins at 4, or at 2 when searching upwards. Start
// -1 begins at the first row, or at the last one when searching upwards. If flags hold no state
// bits, the first row reached matches.
std::int32_t CListCtrlExData::GetNextItem(std::int32_t start, std::uint32_t flags) const {
    const std::uint32_t wanted = flags & LVIS_ALL;
    const std::int32_t step = (flags & LVNI_ABOVE) != 0 ? -1 : 1;
    for (std::int32_t index = start < 0 ? (step > 0 ? 0 : GetItemCount() - 1) : start + step;
         IsItem(index); index += step) {
        if ((m_items[index].state & wanted) == wanted) {
            return index;
        }
    }
    return -1;
}

// Whole rows move, so cells, state, indent, colour and group travel with the value. Row indices
// held elsewhere may name other rows afterwards. The comparison must be a consistent ordering, as
// the standard sort requires.
void CListCtrlExData::SortItems(const std::function<int(std::uintptr_t, std::uintptr_t)>& compare) {
    std::stable_sort(m_items.begin(), m_items.end(), [&compare](const auto& a, const auto& b) {
        return compare(a.data, b.data) < 0;
    });
}

// Ids stay unique because a known one only has its header replaced, and it keeps its place in the
// vector.
void CListCtrlExData::InsertGroup(const SListGroup& group) {
    for (SListGroup& known : m_groups) {
        if (known.id == group.id) {
            known.header = group.header;
            return;
        }
    }
    m_groups.push_back(group);
}

const SListGroup* CListCtrlExData::GetGroup(std::int32_t id) const {
    for (const SListGroup& group : m_groups) {
        if (group.id == id) {
            return &group;
        }
    }
    return nullptr;
}

// The id need not belong to a known group. Such an item simply has no header until a group with
// that id is inserted.
bool CListCtrlExData::SetItemGroupId(std::int32_t item, std::int32_t groupId) {
    if (!IsItem(item)) {
        return false;
    }
    m_items[static_cast<std::size_t>(item)].groupId = groupId;
    return true;
}

std::int32_t CListCtrlExData::GetItemGroupId(std::int32_t item) const {
    return IsItem(item) ? m_items[static_cast<std::size_t>(item)].groupId : -1;
}

// Walks the rows once, handing out row numbers and slipping in a header wherever the group changes
// to a known one. Items of known groups 1, 1, 2 give headers at rows 0 and 3, items at rows 1, 2
// and 4, and a row count of 5. Groups that are not kept together, such as 1, 2, 1, get a header
// for each run.
SListGroupLayout CListCtrlExData::GroupLayout() const {
    SListGroupLayout layout;
    if (!m_groupView) {
        layout.rowCount = GetItemCount();
        return layout;
    }
    layout.itemRows.reserve(m_items.size());
    std::int32_t row = 0;
    std::int32_t previous = -1;
    bool first = true;
    for (const SListItem& item : m_items) {
        // The first row needs its own flag, since the starting value -1 of previous could equal
        // its group id and hide the change.
        if ((first || item.groupId != previous) && GetGroup(item.groupId) != nullptr) {
            layout.headerRows.emplace_back(row++, item.groupId);
        }
        first = false;
        previous = item.groupId;
        layout.itemRows.push_back(row++);
    }
    layout.rowCount = row;
    return layout;
}

bool CListCtrlExData::SetItemTextColour(std::int32_t item, const wxColour& colour) {
    if (!IsItem(item)) {
        return false;
    }
    m_items[static_cast<std::size_t>(item)].textColour = colour;
    return true;
}

wxColour CListCtrlExData::GetItemTextColour(std::int32_t item) const {
    return IsItem(item) ? m_items[static_cast<std::size_t>(item)].textColour : wxColour();
}
