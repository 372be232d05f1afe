/*
 * Draws tab strips and a status bar into images and compares single pixels with the colours passed
 * in. The colours within a scheme all differ, so one sampled pixel tells which surface was painted
 * there. The sample points are worked out by hand from the rectangles given to the drawing
 * functions.
 */
#include <gtest/gtest.h>

#include "common/skin/SkinPageDrawing.h"
#include "common/skin/tests/SkinTestPictures.h"

namespace common::skin {
namespace {

using namespace testing;

STabColours tabColours() {
    STabColours c;
    c.headerBackground = wxColour(232, 234, 237);
    c.headerBackgroundActive = wxColour(255, 255, 255);
    c.pageBackground = wxColour(250, 250, 251);
    c.border = wxColour(170, 175, 182);
    c.text = wxColour(70, 70, 70);
    c.textActive = wxColour(20, 20, 20);
    return c;
}

wxFont font() {
    return wxFont(wxFontInfo(9).FaceName("DejaVu Sans"));
}

TEST(SkinPageDrawingTests, TabStripMarksTheCurrentTab) {
    const STabColours c = tabColours();
    STabStrip strip;
    // The tabs meet at x 62: Files covers columns 2 to 61 and Audio 62 to 121. Both end at row 25,
    // which puts the bottom line of Files at row 26.
    strip.tabs = {{wxRect(2, 2, 60, 24), "Files"}, {wxRect(62, 2, 60, 24), "Audio"}};
    strip.page = wxRect(4, 30, 192, 66);
    strip.current = 1;
    const wxImage image =
        render(200, 100, [&](wxDC& dc) { drawTabStrip(dc, wxSize(200, 100), strip, c, font()); });
    EXPECT_EQ(pixel(image, 70, 5), c.headerBackgroundActive);  // current tab
    EXPECT_EQ(pixel(image, 8, 5), c.headerBackground);         // other tab
    EXPECT_EQ(pixel(image, 30, 26), c.border);                 // other tab's bottom line
    EXPECT_EQ(pixel(image, 62, 10), c.border);                 // current tab's left edge
    EXPECT_EQ(pixel(image, 100, 60), c.pageBackground);        // the page
    EXPECT_EQ(pixel(image, 2, 60), c.border);                  // the page's left edge
    EXPECT_EQ(pixel(image, 150, 5), c.headerBackground);       // beside the tabs
}

TEST(SkinPageDrawingTests, BottomTabsAndNoTabs) {
    const STabColours c = tabColours();
    STabStrip strip;
    strip.top = false;
    strip.tabs = {{wxRect(2, 74, 60, 24), "Files"}};
    // The page starts at row 4, so row 3, just above it, must be border.
    strip.page = wxRect(4, 4, 192, 66);
    strip.current = 0;
    const wxImage bottom =
        render(200, 100, [&](wxDC& dc) { drawTabStrip(dc, wxSize(200, 100), strip, c, font()); });
    EXPECT_EQ(pixel(bottom, 10, 95), c.headerBackgroundActive);
    EXPECT_EQ(pixel(bottom, 100, 3), c.border);  // the page's top edge
    EXPECT_EQ(pixel(bottom, 100, 40), c.pageBackground);

    // A default strip has no tabs. The page then takes the whole window, with its outline on
    // columns 0 and 199.
    const wxImage none = render(
        200, 100, [&](wxDC& dc) { drawTabStrip(dc, wxSize(200, 100), STabStrip{}, c, font()); });
    EXPECT_EQ(pixel(none, 0, 50), c.border);
    EXPECT_EQ(pixel(none, 199, 50), c.border);
    EXPECT_EQ(pixel(none, 100, 50), c.pageBackground);
}

TEST(SkinPageDrawingTests, StatusTextsStartFourPixelsIntoTheirPanes) {
    const SStatusColours c{wxColour(238, 240, 243), wxColour(60, 60, 60)};
    const std::vector<int> edges = {120, 240, 360};
    const std::vector<wxString> texts = {"Ready", "Drive E:", "700 MB"};
    const wxImage image = render(
        360, 22, [&](wxDC& dc) { drawStatusBar(dc, wxSize(360, 22), edges, texts, c, font()); });
    EXPECT_EQ(pixel(image, 0, 11), c.foreground);  // the outline
    EXPECT_EQ(pixel(image, 200, 1), c.background);
    int paneStart = 0;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        // The search starts one column inside the pane and stops short of its edge, so a line
        // there is not taken for text. For the second pane it starts at 121 and accepts 124 to
        // 126; the two spare pixels allow for blank space on the left of a glyph.
        const int ink = firstInkColumn(image, paneStart + 1, edges[i] - 1, c.background);
        EXPECT_GE(ink, paneStart + 4) << i;
        EXPECT_LE(ink, paneStart + 6) << i;
        paneStart = edges[i];
    }
}

}  // namespace
}  // namespace common::skin
