/*
 * Checks the list's layout arithmetic with plain numbers, without opening a window. Most cases
 * build a geometry or a cell, call one layout function and compare the resulting edges as text.
 * Together they cover cell and row bounds, hit testing, the placing of text, editor and icons, the
 * selection around an icon, and scrolling an item into view.
 */
#include "kelvad/listctrl/ListCellLayout.h"

#include <gtest/gtest.h>

#include <sstream>

#include "kelvad/listctrl/ListCtrlExTypes.h"

namespace {

// Writes the edges as left,top,right,bottom, so a failed comparison shows all four numbers at
// once.
std::string text(const SEdges& r) {
    std::ostringstream out;
    out << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    return out.str();
}

// Three columns of 100, 60 and 80 pixels; rows of 20 pixels.
SListGeometry threeColumns(std::vector<std::int32_t> order) {
    // After the widths and the display order come the row height and the origin, here 0,0 for an
    // unscrolled list.
    return {{100, 60, 80}, std::move(order), 20, 0, 0};
}

// All cases use item 1, whose row runs from 20 to 40. In order 2,1,0 the widths 80, 60 and 100 put
// column 2 at 0, column 1 at 80 and column 0 at 140.
TEST(ListCellLayout, CellsAreClippedBetweenTheirNeighboursInDisplayOrder) {
    struct Case {
        std::vector<std::int32_t> order;
        std::int32_t column;
        const char* expected;
    };
    const Case cases[] = {
        {{0, 1, 2}, 0, "0,20,100,40"},
        {{0, 1, 2}, 1, "100,20,160,40"},
        {{0, 1, 2}, 2, "160,20,240,40"},
        // Column 0 dragged to the middle: its bounds are the whole row, clipped to its place.
        {{1, 0, 2}, 0, "60,20,160,40"},
        {{1, 0, 2}, 1, "0,20,60,40"},
        {{1, 0, 2}, 2, "160,20,240,40"},
        // Column 0 last: no next column, the previous one's right edge starts it.
        {{2, 1, 0}, 0, "140,20,240,40"},
        {{2, 1, 0}, 1, "80,20,140,40"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(cellRect(threeColumns(c.order), 1, c.column)), c.expected)
            << "column " << c.column << " in order " << c.order[0] << c.order[1] << c.order[2];
    }
}

// Item 3 starts at 3 * 20 - 45 = 15, and the 240 pixels of columns run from -30 to 210. The hit
// tests probe both sides of an edge: y 14 is still item 2 and y 15 is item 3, while column 0 ends
// at 100 - 30 = 70.
TEST(ListCellLayout, SubItemZeroStandsForTheRowAndScrollingMovesEverything) {
    SListGeometry geometry = threeColumns({0, 1, 2});
    geometry.originX = -30;
    geometry.originY = -45;
    EXPECT_EQ(text(rowBounds(geometry, 3)), "-30,15,210,35");
    EXPECT_EQ(text(subItemBounds(geometry, 3, 2)), "130,15,210,35");
    EXPECT_EQ(itemAtY(geometry, 14, 10), 2);
    EXPECT_EQ(itemAtY(geometry, 15, 10), 3);
    EXPECT_EQ(itemAtY(geometry, 15, 3), -1) << "below the last row";
    EXPECT_EQ(columnAtX(geometry, 69), 0);
    EXPECT_EQ(columnAtX(geometry, 70), 1);
    EXPECT_EQ(columnAtX(geometry, 210), -1);
}

// The neighbour of the collapsed column must keep its full width.
TEST(ListCellLayout, ACollapsedColumnHasAnEmptyCell) {
    const SListGeometry geometry{{100, 0, 80}, {0, 1, 2}, 20, 0, 0};
    EXPECT_TRUE(isEmptyEdges(cellRect(geometry, 0, 1)));
    EXPECT_EQ(text(cellRect(geometry, 0, 0)), "0,0,100,20");
}

// Text 14 high in a row of 20 starts 3 pixels down, at 23. Centring happens in the space after the
// indent: an indent of 20 leaves 120 to 200, so text 40 wide starts at 140.
TEST(ListCellLayout, TextIsPlacedByAlignmentIndentAndClippedToTheCell) {
    const SEdges cell{100, 20, 200, 40};
    const SEdges row{0, 20, 300, 40};
    struct Case {
        std::int32_t alignment;
        std::int32_t indent;
        STextSize size;
        const char* expected;
    };
    const Case cases[] = {
        {LVCFMT_LEFT, 0, {40, 14}, "100,23,140,37"},
        {LVCFMT_LEFT, 16, {40, 14}, "116,23,156,37"},
        {LVCFMT_RIGHT, 0, {40, 14}, "160,23,200,37"},
        {LVCFMT_CENTER, 0, {40, 14}, "130,23,170,37"},
        {LVCFMT_CENTER, 20, {40, 14}, "140,23,180,37"},
        // Too wide for the cell: cut at the cell's edges.
        {LVCFMT_LEFT, 0, {150, 14}, "100,23,200,37"},
        {LVCFMT_RIGHT, 0, {150, 14}, "100,23,200,37"},
        // Taller than the row: cut at the row.
        {LVCFMT_LEFT, 0, {40, 30}, "100,20,140,40"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(layoutCellText(cell, c.indent, row, c.size, c.alignment)), c.expected)
            << "alignment " << c.alignment << ", indent " << c.indent;
    }
}

// One pixel is added above and one below, while left and right stay the same.
TEST(ListCellLayout, TheEditorIsOnePixelHigherAndTwoPixelsTallerThanTheText) {
    EXPECT_EQ(text(editorRect({116, 23, 156, 37})), "116,22,156,38");
}

// Icons are placed horizontally by alignment, (100 - 16) / 2 = 42 when centred, and stay at the
// cell's top.
TEST(ListCellLayout, IconsArePlacedAndTheSelectionGoesAroundThem) {
    const SEdges cell{0, 0, 100, 20};
    EXPECT_EQ(text(layoutCellIcon(cell, 0, {16, 16}, LVCFMT_LEFT)), "0,0,16,16");
    EXPECT_EQ(text(layoutCellIcon(cell, 0, {16, 16}, LVCFMT_CENTER)), "42,0,58,16");
    EXPECT_EQ(text(layoutCellIcon(cell, 0, {16, 16}, LVCFMT_RIGHT)), "84,0,100,16");
    EXPECT_EQ(text(layoutCellIcon({0, 0, 10, 20}, 0, {16, 16}, LVCFMT_LEFT)), "0,0,10,16")
        << "clipped to a narrow cell";

    // The bands above and below are as wide as the icon, and those at its sides take the full
    // height. They never overlap, which matters for a translucent fill.
    const SEdges icon{42, 2, 58, 18};
    std::string bands;
    for (const SEdges& band : selectionAroundIcon(cell, icon)) {
        bands += text(band) + " ";
    }
    EXPECT_EQ(bands, "42,0,58,2 42,18,58,20 0,0,42,20 58,0,100,20 ");
    // An icon at the top-left corner: no band above, none to its left.
    bands.clear();
    for (const SEdges& band : selectionAroundIcon(cell, {0, 0, 16, 16})) {
        bands += text(band) + " ";
    }
    EXPECT_EQ(bands, "0,16,16,20 16,0,100,20 ");
}

// A visible item leaves the top row alone, and one above becomes the top row. One below becomes
// the last row: item 30 with 10 rows gives 30 - 10 + 1 = 21. With 0 rows the item itself goes to
// the top.
TEST(ListCellLayout, EnsuringVisibilityScrollsTheLeast) {
    struct Case {
        std::int32_t top, rows, item, expected;
    };
    const Case cases[] = {
        {0, 10, 5, 0}, {0, 10, 10, 1}, {5, 10, 2, 2}, {5, 10, 30, 21}, {0, 0, 3, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(topRowToShow(c.top, c.rows, c.item), c.expected) << c.top << " " << c.item;
    }
}

}  // namespace
