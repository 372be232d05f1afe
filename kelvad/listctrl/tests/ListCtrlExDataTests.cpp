/*
 * Checks the list's data model, its click and key selection and its row arithmetic without opening
 * a window. The data model is driven directly, first with five stored rows and then with a virtual
 * list whose owner answers requests through a handler. The selection object changes the same data
 * model, so its effect is read back from the item states. The last tests cover group headers,
 * which take up rows of their own, and the mapping between items, rows and y positions that
 * follows from them.
 */
#include "kelvad/listctrl/ListCtrlExData.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "kelvad/listctrl/ListCellLayout.h"
#include "kelvad/listctrl/ListSelection.h"

namespace {

// A list of five items over two columns, item values 50, 40, ... 10.
struct FiveItems {
    FiveItems() {
        data.InsertColumn(0, {"Name", LVCFMT_LEFT, 120});
        data.InsertColumn(1, {"Length", LVCFMT_RIGHT, 60});
        for (int i = 0; i < 5; ++i) {
            const int item = data.InsertItem(i, wxString::Format("Track %d", i + 1), -1);
            data.SetItemText(item, 1, wxString::Format("%d:00", i));
            // The values fall while the index rises, from 50 for item 0 to 10 for item 4, so an
            // ascending sort has to reverse the whole list.
            data.SetItemData(item, static_cast<std::uintptr_t>(50 - 10 * i));
        }
    }
    std::string Selected() const {
        std::string result;
        for (int i = 0; i < data.GetItemCount(); ++i) {
            result += data.GetItemState(i, LVIS_SELECTED) != 0 ? 'S' : '.';
        }
        return result;
    }
    CListCtrlExData data;
};

TEST(ListCtrlExData, ItemsAndColumnsShiftOnInsertAndDelete) {
    FiveItems list;
    CListCtrlExData& data = list.data;
    EXPECT_EQ(data.InsertItem(99, "Last", 3), 5) << "an index past the end appends";
    EXPECT_EQ(data.GetItemImage(5, 0), 3);
    EXPECT_EQ(data.InsertItem(0, "First", -1), 0);
    EXPECT_EQ(data.GetItemText(1, 0), "Track 1");
    EXPECT_TRUE(data.DeleteItem(0));
    EXPECT_FALSE(data.DeleteItem(6));
    EXPECT_FALSE(data.SetItemText(0, 2, "x")) << "no third column";
    EXPECT_EQ(data.GetItemText(-1, 0), "");

    EXPECT_EQ(data.InsertColumn(1, {"Artist", LVCFMT_LEFT, 80}), 1);
    EXPECT_EQ(data.GetItemText(0, 1), "") << "the new column is empty";
    EXPECT_EQ(data.GetItemText(0, 2), "0:00") << "the old column moved on";
    EXPECT_EQ(data.GetColumnOrder(), (std::vector<std::int32_t>{0, 1, 2}));
    EXPECT_EQ(data.GetTotalWidth(), 260);
    // An order lists column indexes from left to right and has to name every column exactly once.
    // The two refused calls below leave this order in force, and the check after DeleteColumn
    // relies on that.
    EXPECT_TRUE(data.SetColumnOrder({2, 0, 1}));
    EXPECT_FALSE(data.SetColumnOrder({2, 0, 0})) << "not every column";
    EXPECT_FALSE(data.SetColumnOrder({0, 1})) << "too short";
    EXPECT_TRUE(data.DeleteColumn(0));
    // Deleting column 0 takes its entry out of {2, 0, 1}, leaving {2, 1}, and the indexes above it
    // drop by one, which gives {1, 0}.
    EXPECT_EQ(data.GetColumnOrder(), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(data.GetItemText(0, 1), "0:00");
}

TEST(ListCtrlExData, OnlyOneItemIsFocusedAndTheSearchFindsStates) {
    FiveItems list;
    CListCtrlExData& data = list.data;
    data.SetItemState(1, LVIS_FOCUSED | LVIS_SELECTED, LVIS_ALL);
    data.SetItemState(3, LVIS_FOCUSED | LVIS_SELECTED, LVIS_ALL);
    EXPECT_EQ(data.GetItemState(1, LVIS_ALL), LVIS_SELECTED);
    // The search begins after the given index, so -1 covers the list from item 0 and a start of 1
    // skips item 1 itself. It returns -1 when nothing further matches.
    EXPECT_EQ(data.GetNextItem(-1, LVNI_FOCUSED), 3);
    EXPECT_EQ(data.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(data.GetNextItem(1, LVNI_SELECTED), 3);
    EXPECT_EQ(data.GetNextItem(3, LVNI_SELECTED), -1);
    EXPECT_EQ(data.GetNextItem(3, LVNI_SELECTED | LVNI_ABOVE), 1);
    EXPECT_EQ(data.GetNextItem(-1, LVNI_ALL), 0);
    EXPECT_EQ(data.GetSelectedCount(), 2);
    // Index -1 applies the change to all items, and the mask limits it to the selection bit.
    data.SetItemState(-1, 0, LVIS_SELECTED);
    EXPECT_EQ(data.GetSelectedCount(), 0);
    EXPECT_EQ(data.GetNextItem(-1, LVNI_FOCUSED), 3) << "clearing the selection keeps focus";
}

TEST(ListCtrlExData, SortingOrdersByValueAndKeepsStatesWithTheirItems) {
    FiveItems list;
    CListCtrlExData& data = list.data;
    data.SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
    data.SortItems([](std::uintptr_t a, std::uintptr_t b) { return a < b ? -1 : a > b ? 1 : 0; });
    EXPECT_EQ(data.GetItemText(0, 0), "Track 5");
    EXPECT_EQ(data.GetItemText(4, 1), "0:00");
    EXPECT_EQ(list.Selected(), "....S");
}

// A virtual list of many rows whose owner counts what it is asked.
struct VirtualRows {
    VirtualRows() {
        data.SetVirtual(true);
        data.InsertColumn(0, {"Name", LVCFMT_LEFT, 120});
        data.InsertColumn(1, {"Size", LVCFMT_RIGHT, 60});
        // The handler keeps a pointer to this object, so the object must stay where it was built;
        // a copy would still count into the old one.
        data.SetDisplayInfoHandler([this](SListDisplayInfo& info) {
            ++asked;
            if (info.mask & LVIF_TEXT) {
                info.text = wxString::Format("row %d/%d", info.item, info.subItem);
            }
            if (info.mask & LVIF_IMAGE) {
                info.image = info.subItem == 0 ? info.item % 3 : -1;
            }
            // Odd rows report state image 2 and name the bits they answer in stateMask. Even rows
            // leave both fields alone, which lets a stored state image show through.
            if ((info.mask & LVIF_STATE) && info.item % 2 == 1) {
                info.state = indexToStateImageMask(2);
                info.stateMask = LVIS_STATEIMAGEMASK;
            }
        });
    }
    CListCtrlExData data;
    int asked = 0;
};

TEST(ListCtrlExData, AVirtualListAsksItsOwnerForTextsImagesAndStateImages) {
    VirtualRows rows;
    CListCtrlExData& data = rows.data;
    EXPECT_TRUE(data.SetItemCount(20000));
    EXPECT_EQ(data.GetItemCount(), 20000);
    EXPECT_EQ(rows.asked, 0) << "setting the count asks nothing";
    EXPECT_EQ(data.GetItemText(19999, 1), "row 19999/1");
    EXPECT_EQ(data.GetItemImage(4, 0), 1);
    EXPECT_EQ(data.GetItemImage(4, 1), -1);
    EXPECT_EQ(data.GetItemText(20000, 0), "") << "no row, no request";
    EXPECT_EQ(data.GetItemText(0, 2), "") << "no column, no request";
    // Three requests so far: one text and two images. The row and the column out of range were
    // turned away before the handler was reached.
    EXPECT_EQ(rows.asked, 3);
    EXPECT_FALSE(data.SetItemText(3, 0, "stored")) << "a virtual row keeps no text";
    EXPECT_EQ(data.GetItemText(3, 0), "row 3/0");

    // Selection and focus stay the list's; the owner's state image wins over a stored one.
    data.SetItemState(7, LVIS_SELECTED | indexToStateImageMask(1),
                      LVIS_SELECTED | LVIS_STATEIMAGEMASK);
    data.SetItemState(8, indexToStateImageMask(3), LVIS_STATEIMAGEMASK);
    EXPECT_EQ(data.GetItemState(7, LVIS_ALL | LVIS_STATEIMAGEMASK),
              LVIS_SELECTED | indexToStateImageMask(2));
    EXPECT_EQ(data.GetItemState(8, LVIS_STATEIMAGEMASK), indexToStateImageMask(3));
    const int before = rows.asked;
    EXPECT_EQ(data.GetItemState(7, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_EQ(rows.asked, before) << "selection alone asks nothing";
    EXPECT_EQ(data.GetSelectedCount(), 1);

    // A shorter count keeps the states of the rows that stay; new rows start cleared.
    EXPECT_TRUE(data.SetItemCount(8));
    EXPECT_EQ(data.GetItemState(7, LVIS_SELECTED), LVIS_SELECTED);
    EXPECT_TRUE(data.SetItemCount(10));
    EXPECT_EQ(data.GetItemState(9, LVIS_SELECTED), 0u);
    EXPECT_FALSE(data.SetItemCount(-1));
}

TEST(ListCtrlExData, OnlyAVirtualListTakesACount) {
    FiveItems list;
    EXPECT_FALSE(list.data.SetItemCount(3));
    EXPECT_EQ(list.data.GetItemCount(), 5);
    list.data.SetVirtual(true);
    EXPECT_EQ(list.data.GetItemCount(), 0) << "switching empties the list";
}

// The steps run in turn on one list, and the expected strings depend on the anchor and focus left
// by earlier steps, so a step cannot be moved or dropped alone. For example C2 takes item 2 out
// and makes it the anchor, and S4 then selects 2 to 4, not 1 to 4.
TEST(ListSelection, ClicksAndKeysSelectAsAReportListDoes) {
    struct Step {
        const char* action;
        const char* expected;
    };
    // c: click, C: control-click, S: shift-click, with the item; k: key.
    const Step steps[] = {
        {"c1", ".S..."},         {"S3", ".SSS."},          {"C2", ".S.S."},
        {"S4", "..SSS"},         {"c-", "....."},          {"c0", "S...."},
        {"kdown", ".S..."},      {"kshift-end", ".SSSS"},  {"khome", "S...."},
        {"kctrl-down", "S...."}, {"kctrl-space", "SS..."}, {"kpagedown", "....S"},
        {"kup", "...S."},
    };
    FiveItems list;
    CListSelection selection(list.data);
    for (const Step& step : steps) {
        const std::string action = step.action;
        if (action[0] == 'k') {
            const std::string key = action.substr(1);
            // Searching backwards from position 0 can match at the start alone, which makes this a
            // prefix test.
            const bool control = key.rfind("ctrl-", 0) == 0;
            const bool shift = key.rfind("shift-", 0) == 0;
            const std::string name = key.substr(control ? 5 : shift ? 6 : 0);
            const EListKey which = name == "down"       ? EListKey::down
                                   : name == "end"      ? EListKey::end
                                   : name == "home"     ? EListKey::home
                                   : name == "space"    ? EListKey::space
                                   : name == "pagedown" ? EListKey::pageDown
                                                        : EListKey::up;
            selection.Key(which, control, shift, 4);
        } else {
            const int item = action[1] == '-' ? -1 : action[1] - '0';
            selection.Click(item, action[0] == 'C', action[0] == 'S');
        }
        EXPECT_EQ(list.Selected(), step.expected) << "after " << action;
    }
}

TEST(ListSelection, ChangesAreReportedDeselectionsFirstAndASingleSelectionStaysSingle) {
    FiveItems list;
    CListSelection selection(list.data);
    selection.Click(1, false, false);
    // Items that keep their state are left out of the report: item 1 is already selected, so
    // extending from it to 3 yields 2 and 3.
    const std::vector<SSelectionChange> changes = selection.Click(3, false, true);
    EXPECT_EQ(changes, (std::vector<SSelectionChange>{{2, true}, {3, true}}));
    EXPECT_EQ(selection.Click(0, false, false),
              (std::vector<SSelectionChange>{{1, false}, {2, false}, {3, false}, {0, true}}));
    selection.SetSingleSelection(true);
    selection.Click(4, false, true);
    selection.Click(2, true, false);
    EXPECT_EQ(list.Selected(), "..S..");
}

}  // namespace

namespace {

TEST(ListCtrlExData, GroupHeadersStandBeforeEachRunOfAKnownGroup) {
    FiveItems list;
    CListCtrlExData& data = list.data;
    // Off: no header rows, item n in row n.
    EXPECT_TRUE(data.GroupLayout().itemRows.empty());
    EXPECT_EQ(data.GroupLayout().rowCount, 5);
    data.EnableGroupView(true);
    data.InsertGroup({0, "Available"});
    data.InsertGroup({2, "Lost"});
    data.InsertGroup({0, "Available now"});
    ASSERT_NE(data.GetGroup(0), nullptr);
    EXPECT_EQ(data.GetGroup(0)->header, "Available now");
    EXPECT_EQ(data.GetGroup(1), nullptr);
    // Groups 0, 0, 1 (unknown: no header), 2, 2.
    const int groups[] = {0, 0, 1, 2, 2};
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(data.SetItemGroupId(i, groups[i]));
    }
    EXPECT_FALSE(data.SetItemGroupId(5, 0));
    EXPECT_EQ(data.GetItemGroupId(3), 2);
    EXPECT_EQ(data.GetItemGroupId(7), -1);
    const SListGroupLayout layout = data.GroupLayout();
    // Counting down the rows: the header of group 0 in row 0, items 0 and 1 in rows 1 and 2, item
    // 2 without a header in row 3, the header of group 2 in row 4, items 3 and 4 in rows 5 and 6.
    // The header entries are pairs of row and group id.
    EXPECT_EQ(layout.itemRows, (std::vector<std::int32_t>{1, 2, 3, 5, 6}));
    ASSERT_EQ(layout.headerRows.size(), 2u);
    EXPECT_EQ(layout.headerRows[0], std::make_pair(0, 0));
    EXPECT_EQ(layout.headerRows[1], std::make_pair(4, 2));
    EXPECT_EQ(layout.rowCount, 7);
    // A group split by another one gets a header for each of its runs.
    data.SetItemGroupId(2, 0);
    data.SetItemGroupId(1, 2);
    EXPECT_EQ(data.GroupLayout().headerRows.size(), 4u);
}

TEST(ListCellLayout, HeaderRowsMoveTheItemsDownAndAreNoItems) {
    SListGeometry geometry;
    geometry.widths = {100, 50};
    geometry.order = {0, 1};
    geometry.rowHeight = 20;
    // Row r begins at originY + r * rowHeight, here -10 + 20 * r, as in a list scrolled down by
    // ten pixels. Item 0 in row 1 starts at 10, item 2 in row 4 at 70.
    geometry.originY = -10;
    geometry.itemRows =
        std::make_shared<std::vector<std::int32_t>>(std::vector<std::int32_t>{1, 2, 4});
    EXPECT_EQ(rowBounds(geometry, 0).top, 10);
    EXPECT_EQ(rowBounds(geometry, 2).top, 70);
    // y 5 lies in the first header row, y 55 in the second.
    EXPECT_EQ(itemAtY(geometry, 5, 3), -1);
    EXPECT_EQ(itemAtY(geometry, 15, 3), 0);
    EXPECT_EQ(itemAtY(geometry, 55, 3), -1);
    EXPECT_EQ(itemAtY(geometry, 75, 3), 2);
    EXPECT_EQ(itemAtY(geometry, 95, 3), -1);
    // Row 3 is a header, so the first item from there on is item 2 in row 4. From row 9 no item
    // follows, and the item count, 3, comes back.
    EXPECT_EQ(firstItemFromRow(geometry, 3, 3), 2);
    EXPECT_EQ(firstItemFromRow(geometry, 9, 3), 3);
    EXPECT_EQ(itemOfRow(geometry, 2, 3), 1);
    // Without rows of the groups item n stands in row n.
    geometry.itemRows.reset();
    EXPECT_EQ(rowBounds(geometry, 2).top, 30);
    EXPECT_EQ(itemAtY(geometry, 45, 3), 2);
}

}  // namespace
