/*
 * Draws list rows, tree nodes, list headers and the view border straight into a picture, with no
 * control and no skin behind them, and checks the resulting pixels. A test fills a plain struct
 * such as SListItem or STreeItem, passes it to the drawing function inside render, and reads the
 * image with pixel or by searching a range of columns for ink.
 */
#include <gtest/gtest.h>
#include <wx/settings.h>

#include "common/skin/SkinItemDrawing.h"
#include "common/skin/tests/SkinTestPictures.h"

namespace common::skin {
namespace {

using namespace testing;

// The entries all differ, so a drawing function that picks the wrong one is caught. The background
// is 250 and not 255, which tells a painted background from the white that render starts with.
SItemViewColours colours() {
    SItemViewColours c;
    c.foreground = wxColour(20, 20, 20);
    c.background = wxColour(250, 250, 250);
    c.selectionBackground = wxColour(40, 110, 200);
    c.selectionForeground = wxColour(255, 255, 255);
    c.headerBackground = wxColour(235, 235, 235);
    c.headerGripper = wxColour(190, 190, 190);
    c.border = wxColour(160, 160, 160);
    return c;
}

wxFont font() {
    return wxFont(wxFontInfo(9).FaceName("DejaVu Sans"));
}

TEST(SkinItemDrawingTests, RowStatesChooseTheirColours) {
    const SItemViewColours c = colours();
    struct SCase {
        bool selected;
        bool focused;
        wxColour inside;
        wxColour edge;
    };
    const SCase cases[] = {
        {false, false, c.background, c.background},
        {true, false, c.selectionBackground, c.selectionBackground},
        {false, true, c.background, c.selectionBackground},  // the focus outline
        {true, true, c.selectionBackground, c.selectionBackground},
    };
    for (const SCase& row : cases) {
        SListItem item;
        item.selected = row.selected;
        item.focused = row.focused;
        item.columns = {{0, 200, "Track 01.flac"}};
        const wxImage image =
            render(200, 20, [&](wxDC& dc) { drawListItem(dc, wxSize(200, 20), item, c, font()); });
        // Column 190 lies beyond the short text and row 0 is the outline. The two differ only for
        // a row that is focused but not selected.
        EXPECT_EQ(pixel(image, 190, 10), row.inside) << row.selected << row.focused;
        EXPECT_EQ(pixel(image, 100, 0), row.edge) << row.selected << row.focused;
    }
}

TEST(SkinItemDrawingTests, FocusedRowKeepsReadableText) {
    // A skin whose selection text is the list's background colour (white on white).
    SItemViewColours c = colours();
    // A row that is focused but not selected keeps the list background. Text in the selection
    // colour would be 250 on 250 there, so the plain foreground has to be used.
    c.selectionForeground = c.background;
    SListItem item;
    item.focused = true;
    item.columns = {{0, 200, "DCIM"}};
    const wxImage image =
        render(200, 20, [&](wxDC& dc) { drawListItem(dc, wxSize(200, 20), item, c, font()); });
    EXPECT_TRUE(hasColourInColumns(image, 4, 60, c.foreground));
}

TEST(SkinItemDrawingTests, ColumnTextsStayInTheirBoxesAndVanishWhileEditing) {
    const SItemViewColours c = colours();
    const wxBitmap check = solid(12, 12, wxColour(0, 160, 0));
    SListItem item;
    item.checkBox = &check;
    item.columns = {{0, 80, "A rather long first column text"},
                    {80, 60, "12:34", EColumnAlign::Right},
                    {140, 60, "x", EColumnAlign::Centre}};
    const wxImage image =
        render(200, 20, [&](wxDC& dc) { drawListItem(dc, wxSize(200, 20), item, c, font()); });
    // The check box sits at the left, the first text after it and 4 pixels of gap.
    EXPECT_EQ(pixel(image, 5, 10), wxColour(0, 160, 0));
    // The search starts at 12, past the 12 wide check box; adding the gap of 4 gives 16.
    const int firstText = firstInkColumn(image, 12, 80, c.background);
    EXPECT_GE(firstText, 16);
    // The right-aligned text ends near its column's right edge, the centred one sits mid-box.
    const int rightInk = firstInkColumn(image, 80, 140, c.background);
    // Left-aligned text, or the long first text running over its 80 pixels, would put ink close to
    // column 80.
    EXPECT_GT(rightInk, 100);
    const int centreInk = firstInkColumn(image, 140, 200, c.background);
    // The third box runs from 140 to 199 with its middle at 170, so a narrow centred glyph begins
    // slightly before that.
    EXPECT_GT(centreInk, 160);
    EXPECT_LT(centreInk, 175);

    item.editing = true;
    const wxImage editing =
        render(200, 20, [&](wxDC& dc) { drawListItem(dc, wxSize(200, 20), item, c, font()); });
    // -1 means that no ink was found; the search starts at 20 to leave out the check box.
    EXPECT_EQ(firstInkColumn(editing, 20, 200, c.background), -1);
}

TEST(SkinItemDrawingTests, TreeNodeShowsItsButtonStateAndSelection) {
    const SItemViewColours c = colours();
    STreeButtons buttons{solid(9, 9, wxColour(200, 0, 0)), solid(9, 9, wxColour(0, 0, 200))};
    STreeItem item;
    item.row = wxRect(0, 0, 200, 18);
    item.button = wxRect(2, 0, 16, 18);
    item.label = wxRect(24, 1, 60, 16);
    item.text = "Disc";
    for (const bool expanded : {false, true}) {
        for (const bool selected : {false, true}) {
            item.expanded = expanded;
            item.selected = selected;
            const wxImage image =
                render(200, 18, [&](wxDC& dc) { drawTreeItem(dc, item, buttons, c, font()); });
            EXPECT_EQ(pixel(image, 10, 9), expanded ? wxColour(0, 0, 200) : wxColour(200, 0, 0));
            // The label covers columns 24 to 83, so (82, 2) is inside it near a corner. Column 150
            // is in the same row but keeps the background, as the selection covers the label and
            // not the row.
            EXPECT_EQ(pixel(image, 82, 2), selected ? c.selectionBackground : c.background);
            EXPECT_EQ(pixel(image, 150, 9), c.background);
        }
    }
    EXPECT_EQ(treeButtonSide(wxRect(0, 0, 16, 18)), 16);
    // A button without width still gives 1, so the side never becomes a zero picture size here.
    EXPECT_EQ(treeButtonSide(wxRect(0, 0, 0, 18)), 1);
}

TEST(SkinItemDrawingTests, HeaderDrawsSectionsWithGrippers) {
    const SItemViewColours c = colours();
    const std::vector<SHeaderSection> sections = {{wxRect(0, 0, 100, 22), "Name"},
                                                  {wxRect(100, 0, 60, 22), "Size"}};
    const wxImage image = render(
        200, 22, [&](wxDC& dc) { drawListHeader(dc, wxSize(200, 22), sections, c, font()); });
    // A gripper takes the last column of its section: 0 + 100 - 1 = 99 and 100 + 60 - 1 = 159.
    // Column 180 is past both sections.
    EXPECT_EQ(pixel(image, 99, 11), c.headerGripper);
    EXPECT_EQ(pixel(image, 159, 11), c.headerGripper);
    EXPECT_EQ(pixel(image, 180, 11), c.headerBackground);
    EXPECT_GE(firstInkColumn(image, 0, 99, c.headerBackground), 4);
    EXPECT_GE(firstInkColumn(image, 100, 159, c.headerBackground), 104);
}

TEST(SkinItemDrawingTests, BorderIsOnePixelAllRound) {
    const wxColour border(160, 160, 160);
    const wxImage image =
        render(30, 20, [&](wxDC& dc) { drawViewBorder(dc, wxSize(30, 20), border); });
    for (const wxPoint p : {wxPoint(0, 0), wxPoint(29, 19), wxPoint(15, 0), wxPoint(0, 10),
                            wxPoint(29, 10), wxPoint(15, 19)}) {
        EXPECT_EQ(pixel(image, p.x, p.y), border) << p.x << "," << p.y;
    }
    // The first pixel inside stays white, so the border is one pixel thick and the inside is not
    // filled.
    EXPECT_EQ(pixel(image, 1, 1), *wxWHITE);
}

}  // namespace
}  // namespace common::skin
