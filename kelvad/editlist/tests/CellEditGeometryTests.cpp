/*
 * Checks the placement, growth and click rules with tables of cases, no window being needed.
 * Geometry cases are independent of one another, while the click steps run in order through one
 * shared tracker, so inserting or moving a step changes what the following ones should expect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kelvad/editlist/CellEditGeometry.h"

namespace {

TEST(CellEditGeometry, EditorLiesOverTheVisiblePartOfTheCell) {
    // The columns start at 0, 120, 320, 470 and 474; the last two widths sit on either side of the
    // narrowest editable one.
    const std::vector<std::int32_t> widths = {120, 200, 150, 4, 5};
    const SCellRect client{0, 0, 300, 200};
    struct Case {
        const char* what;
        SCellRect item;
        std::int32_t column;
        std::optional<SCellEditorPlacement> expected;
    };
    // Expected rectangles are in coordinates after the scroll. Column 2 starts at 320, beyond the
    // client's 300, so the list scrolls by 320 and the editor spans 0 to 150. In the 5 pixel case
    // the row starts at -300, which puts the column at -300 + 474 = 174.
    const Case cases[] = {
        {"first column", {0, 20, 479, 38}, 0, SCellEditorPlacement{0, {0, 20, 120, 38}}},
        {"ends outside: its visible part",
         {0, 20, 479, 38},
         1,
         SCellEditorPlacement{0, {120, 20, 300, 38}}},
        {"starts right of the client: scrolled to the left edge",
         {0, 20, 479, 38},
         2,
         SCellEditorPlacement{320, {0, 20, 150, 38}}},
        {"starts left of the client: scrolled back",
         {-200, 20, 279, 38},
         0,
         SCellEditorPlacement{-200, {0, 20, 120, 38}}},
        {"partly scrolled, starts inside",
         {-100, 20, 379, 38},
         1,
         SCellEditorPlacement{0, {20, 20, 220, 38}}},
        {"4 pixels wide", {0, 20, 479, 38}, 3, std::nullopt},
        {"5 pixels wide", {-300, 20, 179, 38}, 4, SCellEditorPlacement{0, {174, 20, 179, 38}}},
        {"beyond the header", {0, 20, 479, 38}, 5, std::nullopt},
        {"negative column", {0, 20, 479, 38}, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(placeCellEditor(c.item, widths, c.column, client), c.expected) << c.what;
    }
}

TEST(CellEditGeometry, EditorGrowsWithItsTextUpToTheClientEdge) {
    struct Case {
        std::int32_t left, right, textWidth, expected;
    };
    // The editor is 200 wide: 195 + 5 just fits and leaves the edge alone, 196 + 5 pushes it to
    // 321. A text of 400 would end at 525 and is cut to the client's 500.
    const Case cases[] = {
        {120, 320, 50, 320},                         // fits: unchanged
        {120, 320, 195, 320},                        // text and margin exactly fill it
        {120, 320, 196, 321}, {120, 320, 400, 500},  // the client's edge
        {120, 320, 900, 500},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(growCellEditor(c.left, c.right, c.textWidth, 500), c.expected) << c.textWidth;
    }
}

TEST(CellEditGeometry, SecondClickOnTheSameCellEditsTheFocusedRow) {
    using EAction = CCellClickTracker::EAction;
    CCellClickTracker clicks;
    struct Step {
        std::int32_t item, column;
        bool focused;
        EAction expected;
    };
    // The last three steps stay on one cell: a repeat click edits or selects by the row's focus
    // alone, and the cell stays remembered after either.
    const Step steps[] = {
        {2, 1, true, EAction::kRemember},  // first click only remembers
        {2, 1, true, EAction::kEdit},
        {2, 2, true, EAction::kRemember},  // another cell of the row needs its own click
        {2, 2, true, EAction::kEdit},
        {3, 2, false, EAction::kRemember},
        {3, 2, false, EAction::kSelect},  // not focused: selected and focused instead
        {3, 2, true, EAction::kEdit},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(clicks.OnCellClick(step.item, step.column, step.focused), step.expected)
            << step.item << "," << step.column;
        // The cell is remembered whatever the action was.
        EXPECT_EQ(clicks.GetLastItem(), step.item);
        EXPECT_EQ(clicks.GetLastColumn(), step.column);
    }
    EXPECT_EQ(CCellClickTracker::EditOrSelect(true), EAction::kEdit);
    EXPECT_EQ(CCellClickTracker::EditOrSelect(false), EAction::kSelect);
}

}  // namespace
