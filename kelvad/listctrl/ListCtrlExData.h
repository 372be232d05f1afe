#pragma once
// The rows and columns of the owner-drawn report list without any window: columns with their
// headings, formats, widths and display order; items with a text and an image per column, a
// state (focused, selected, state image), an indent and a value of the owner. Indices follow
// the list operations of a report list: inserting or deleting shifts the items and columns
// behind. Invalid indices are refused (false, -1, empty).
//
// In virtual mode the rows hold no texts or images: the owner sets how many rows there are
// and answers a display request (SListDisplayInfo) whenever a row's text, image or state image
// is wanted; the rows keep only their state, indent and value, so that tens of thousands of
// rows cost a few bytes each. GUI thread.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <wx/colour.h>
#include <wx/string.h>

#include "kelvad/listctrl/ListCtrlExTypes.h"

struct SListColumn {
    wxString heading;
    std::int32_t format = LVCFMT_LEFT;
    std::int32_t width = 0;
};

struct SListCell {
    wxString text;
    std::int32_t image = -1;  // index in the small image list; -1 none
};

// A display request of a virtual list: the owner fills what mask asks for (LVIF_TEXT: text,
// LVIF_IMAGE: image, LVIF_STATE: the bits of state that it sets in stateMask, of those in
// LVIS_STATEIMAGEMASK). What it leaves alone stays empty, -1 or the row's own state.
struct SListDisplayInfo {
    std::uint32_t mask = 0;
    std::int32_t item = -1;
    std::int32_t subItem = 0;
    wxString text;
    std::int32_t image = -1;
    std::uint32_t state = 0;
    std::uint32_t stateMask = 0;
};
using ListDisplayInfoHandler = std::function<void(SListDisplayInfo&)>;

struct SListItem {
    std::vector<SListCell> cells;  // one per column, at least one; none in virtual mode
    std::uint32_t state = 0;
    std::uintptr_t data = 0;
    std::int32_t indent = 0;    // pixels the cell's content is moved right
    std::int32_t groupId = -1;  // the group the item belongs to; -1 none
    wxColour textColour;        // invalid: the list's text colour
};

// A group of the group view: its id as the owner gives it and the text of its header row.
struct SListGroup {
    std::int32_t id = -1;
    wxString header;
};

// Where the rows of a list in group view stand: the row of each item and the header rows,
// each with its group.
struct SListGroupLayout {
    std::vector<std::int32_t> itemRows;
    std::vector<std::pair<std::int32_t, std::int32_t>> headerRows;  // row, group id
    std::int32_t rowCount = 0;
};

class CListCtrlExData {
public:
    // The new column's index (column clamped to 0..count); it takes the same place in the
    // display order, the columns behind move one on. Every item gets an empty cell for it.
    std::int32_t InsertColumn(std::int32_t column, const SListColumn& description);
    bool DeleteColumn(std::int32_t column);
    std::int32_t GetColumnCount() const { return static_cast<std::int32_t>(m_columns.size()); }
    const SListColumn* GetColumn(std::int32_t column) const;
    bool SetColumn(std::int32_t column, const SListColumn& description);
    bool SetColumnWidth(std::int32_t column, std::int32_t width);
    std::int32_t GetColumnWidth(std::int32_t column) const;
    // Column indices from left to right.
    const std::vector<std::int32_t>& GetColumnOrder() const { return m_order; }
    // Refused unless the order holds every column exactly once.
    bool SetColumnOrder(const std::vector<std::int32_t>& order);
    // The sum of all column widths.
    std::int32_t GetTotalWidth() const;

    // Virtual mode: switching empties the list. Texts and images of a virtual list come from the
    // handler only; SetItemText and SetItemImage refuse to store them.
    void SetVirtual(bool isVirtual);
    bool IsVirtual() const { return m_virtual; }
    void SetDisplayInfoHandler(ListDisplayInfoHandler handler) { m_handler = std::move(handler); }
    // Virtual mode: the number of rows; rows kept keep their state, new rows start cleared.
    // Refused in the other mode.
    bool SetItemCount(std::int32_t count);

    // The new item's index (index clamped to 0..count).
    std::int32_t InsertItem(std::int32_t index, const wxString& text, std::int32_t image);
    bool DeleteItem(std::int32_t item);
    void DeleteAllItems() { m_items.clear(); }
    std::int32_t GetItemCount() const { return static_cast<std::int32_t>(m_items.size()); }
    bool SetItemText(std::int32_t item, std::int32_t subItem, const wxString& text);
    wxString GetItemText(std::int32_t item, std::int32_t subItem) const;
    bool SetItemImage(std::int32_t item, std::int32_t subItem, std::int32_t image);
    std::int32_t GetItemImage(std::int32_t item, std::int32_t subItem) const;
    bool SetItemData(std::int32_t item, std::uintptr_t data);
    std::uintptr_t GetItemData(std::int32_t item) const;
    bool SetItemIndent(std::int32_t item, std::int32_t indent);
    std::int32_t GetItemIndent(std::int32_t item) const;

    // Sets the bits of mask to those of state; item -1 changes every item. Only one item is
    // focused: focusing one takes the focus from the others. The state image of a virtual row
    // that its owner answers wins over the one set here.
    bool SetItemState(std::int32_t item, std::uint32_t state, std::uint32_t mask);
    std::uint32_t GetItemState(std::int32_t item, std::uint32_t mask) const;
    std::int32_t GetSelectedCount() const;
    // The next item after start (-1: from the first) that has every state bit of flags
    // (LVNI_FOCUSED, LVNI_SELECTED); LVNI_ABOVE searches backwards. -1 when none.
    std::int32_t GetNextItem(std::int32_t start, std::uint32_t flags) const;

    // Groups. With the group view on, a header row of the group stands before every run of
    // items of one known group (the owner keeps a group's items together, as sorting by the
    // group first does); items of no known group get no header. Adding a known id replaces
    // its header.
    void EnableGroupView(bool on) { m_groupView = on; }
    bool IsGroupViewEnabled() const { return m_groupView; }
    void InsertGroup(const SListGroup& group);
    void RemoveAllGroups() { m_groups.clear(); }
    const SListGroup* GetGroup(std::int32_t id) const;
    bool SetItemGroupId(std::int32_t item, std::int32_t groupId);
    std::int32_t GetItemGroupId(std::int32_t item) const;
    // The colour of an item's texts; an invalid colour gives back the list's.
    bool SetItemTextColour(std::int32_t item, const wxColour& colour);
    wxColour GetItemTextColour(std::int32_t item) const;
    // The rows of the group view; none (empty item rows) while it is off.
    SListGroupLayout GroupLayout() const;

    // Orders the items by their owner values; compare answers < 0, 0, > 0. Equal items keep
    // their order.
    void SortItems(const std::function<int(std::uintptr_t, std::uintptr_t)>& compare);

private:
    bool IsItem(std::int32_t item) const { return item >= 0 && item < GetItemCount(); }
    // Asks the owner of a virtual list; info.item and info.subItem must name a cell.
    void Ask(SListDisplayInfo& info) const;
    SListCell* Cell(std::int32_t item, std::int32_t subItem);
    const SListCell* Cell(std::int32_t item, std::int32_t subItem) const;

    std::vector<SListColumn> m_columns;
    std::vector<std::int32_t> m_order;
    std::vector<SListItem> m_items;
    bool m_virtual = false;
    ListDisplayInfoHandler m_handler;
    bool m_groupView = false;
    std::vector<SListGroup> m_groups;
};
