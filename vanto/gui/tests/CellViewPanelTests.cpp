/*
 * Checks how a cell view's content panel measures its columns and rows and what it then draws.
 * Each test adds columns, attaches a content, fills it with rows and lays the view out; painting
 * goes into a recording draw whose calls are compared as text. The order matters, because painting
 * uses the widths and heights that the last layout left. Two tests skip the view and drive an
 * expander column directly with a row cursor or a row. The last fixture shows its view in a test
 * system, so that repaint requests can be read from a call log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vanto/gui/tests/CellViewTestSupport.h"
#include "vanto/gui/tests/ControlTestSupport.h"

namespace vanto::gui::test {
namespace {

// Members are initialised in the order of declaration, so the view has to stand before the panel
// that is fetched from it. The content is not attached here: each test does that itself, after
// adding its columns.
class CellViewPanels : public ::testing::Test {
protected:
    P<CCellView> view = newObject<CCellView>(nullptr, true, 0, nullptr);
    P<CTestCellContent> content = newObject<CTestCellContent>(2);
    P<CCellViewContentPanel> panel = view->getContentPanel();

    // The width is set before the view gets the column. The returned pointer lets a test read what
    // the column has drawn and how often it was measured.
    P<CTestTextColumn> column(std::int32_t id, std::int32_t width,
                              const STestColumnOptions& options = {}) {
        const auto made = newObject<CTestTextColumn>(id, options);
        made->setWidth(width);
        view->addColumn(made.get());
        return made;
    }
    void layOut(CRect rect) {
        view->setRect(rect);
        view->relayout();
    }
    // Paints the panel with the clip given.
    CShapeDraw paint(CRect clip) {
        CShapeDraw draw;
        draw.pushClipRect(clip);
        // Drops whatever pushing the clip has recorded, so that the result holds the panel's own
        // calls alone.
        draw.calls.clear();
        panel->paint(*panel, draw);
        return draw;
    }
};

TEST_F(CellViewPanels, CellsLinesAndTheFillerFollowTheColumnWidths) {
    const auto a = column(0, 100);
    const auto b = column(1, 50);
    a->recordDrawing = true;
    view->setContent(content.get());
    content->addFlatRows(2);
    layOut(CRect{0, 0, 200, 100});
    EXPECT_EQ(panel->getContentWidth(), 150) << "fixed widths survive a full measure";
    EXPECT_EQ(a->getWidth(), 100);
    // The filler takes what the columns leave of the view: 200 - (100 + 50) = 50.
    EXPECT_EQ(view->getEmptyColumn()->getWidth(), 50);
    const std::int32_t h = 14 + 4;
    EXPECT_EQ(panel->getContentHeight(), 2 * h);

    const CShapeDraw draw = paint(CRect{0, 0, 200, 100});
    // Of the 100 pixels of the column, the last holds the vertical line and 3 on each side are
    // padding, which leaves 93 from x 3. Vertically 2 pixels above and below leave 14 of 18, so
    // the second row's cell starts at 18 + 2 = 20.
    EXPECT_EQ(a->drawn, (std::vector<std::string>{"row 0 3,2,93,14",
                                                  "row 1 3," + std::to_string(h + 2) + ",93,14"}));
    // Each line stands on the last pixel of its column, at 100 - 1, 150 - 1 and 200 - 1, the last
    // one closing the filler. The lines end with the rows at 36, not at the panel's bottom.
    EXPECT_EQ(draw.starting("line"),
              (std::vector<std::string>{"line 99,0-99,36 #808080", "line 149,0-149,36 #808080",
                                        "line 199,0-199,36 #808080"}));

    // The columns need 150 of only 140 pixels, so the filler stops at 0 instead of turning
    // negative.
    layOut(CRect{0, 0, 140, 100});
    EXPECT_EQ(view->getEmptyColumn()->getWidth(), 0);
}

TEST_F(CellViewPanels, RowColoursComeFromTheSlotsOrTheirDefaults) {
    column(0, 60);
    view->setContent(content.get());
    content->addFlatRows(3);
    content->rows[1].selected = true;
    layOut(CRect{0, 0, 60, 100});
    // Paints anew on each call, so the same lambda shows the effect of colours set in between.
    const auto fills = [&] {
        std::vector<std::string> found = paint(CRect{0, 0, 60, 100}).starting("fill");
        found.erase(found.begin());  // the background
        return found;
    };
    EXPECT_EQ(fills(), std::vector<std::string>{"fill 0,18,60,18 #0c3292"})
        << "a selected odd row; unselected rows without colours are not filled";
    CShapeDraw draw = paint(CRect{0, 0, 60, 100});
    EXPECT_EQ(draw.starting("fill").front(), "fill 0,0,60,100 #ffffff");

    view->setColor(cellcolor::kEvenBack, CColor::fromRGB(0xee, 0xee, 0xee));
    // Only the selected even slot is set, yet row 1 is odd: its expected #008000 proves the
    // fallback from the odd slot to the even one.
    view->setColor(cellcolor::kSelEvenBack, CColor::fromRGB(0, 0x80, 0));
    view->setBackgroundColor(CColor::fromRGB(1, 1, 1));
    EXPECT_EQ(fills(),
              (std::vector<std::string>{"fill 0,0,60,18 #eeeeee", "fill 0,18,60,18 #008000",
                                        "fill 0,36,60,18 #eeeeee"}))
        << "the selected odd background follows the selected even one";

    // Text colours: even, odd and selected.
    view->resetColor(0x1ffff);
    // This reaches the unselected rows only. Row 1 is selected and stays white in the first
    // expectation below.
    view->setTextColor(CColor::fromRGB(0x11, 0x22, 0x33));
    // The colour a cell is drawn in is the draw's colour when drawContent runs.
    class CColourDraw : public CShapeDraw {
    public:
        // Replaces the inherited recording with one that adds the text colour current at the
        // moment of the call, which is what the colour checks below compare.
        void drawText(CPoint, const String& t) override {
            calls.push_back("text " + t.toStdString() + " " + colourText(getTextColor()));
        }
    } coloured;
    // The fixture's paint() creates a plain CShapeDraw, so this draw needs its own clip and is
    // handed to the panel directly.
    coloured.pushClipRect(CRect{0, 0, 60, 100});
    panel->paint(*panel, coloured);
    EXPECT_EQ(coloured.starting("text"),
              (std::vector<std::string>{"text row 0 #112233", "text row 1 #ffffff",
                                        "text row 2 #112233"}));
    // Row 1 is both odd and selected. Selection wins, and since no selected odd colour is set, the
    // selected even one applies; the odd colour shows only after the row is deselected below.
    view->setColor(cellcolor::kOddText, CColor::fromRGB(0xaa, 0, 0));
    view->setColor(cellcolor::kSelEvenText, CColor::fromRGB(0, 0, 0xbb));
    // The calls pile up over several paints. Without this, the texts of the previous paint would
    // still be in the list that is compared.
    coloured.calls.clear();
    panel->paint(*panel, coloured);
    EXPECT_EQ(coloured.starting("text"),
              (std::vector<std::string>{"text row 0 #112233", "text row 1 #0000bb",
                                        "text row 2 #112233"}));
    content->rows[1].selected = false;
    coloured.calls.clear();
    panel->paint(*panel, coloured);
    EXPECT_EQ(coloured.starting("text")[1], "text row 1 #aa0000");
}

TEST_F(CellViewPanels, HorizontalLinesCloseEveryRowAndCountInItsHeight) {
    column(0, 60);
    view->setHorizontalLines(true);
    view->setVerticalLines(false);
    view->setColor(cellcolor::kHorizontalLines, CColor::fromRGB(0, 0, 0xff));
    view->setContent(content.get());
    content->addFlatRows(2);
    layOut(CRect{0, 0, 60, 100});
    EXPECT_EQ(content->uniformHeight, 14 + 4 + 1);
    // A row is now 19 high and its line lies on its last pixel: 19 - 1 = 18 for the first row and
    // 38 - 1 = 37 for the second.
    EXPECT_EQ(paint(CRect{0, 0, 60, 100}).starting("line"),
              (std::vector<std::string>{"line 0,18-59,18 #0000ff", "line 0,37-59,37 #0000ff"}));
}

TEST_F(CellViewPanels, UniformHeightsMeasureOneRowButContentWidthsSeeEveryRow) {
    const auto fixed = column(0, 80);
    const auto fitted = column(1, 0);
    fitted->setSizeToContent(true);
    view->setContent(content.get());
    content->addFlatRows(12);  // the number cells are "12" down to "1"
    // Forgets what adding the rows has logged, so that the log checked below comes from the layout
    // alone.
    content->log.clear();
    layOut(CRect{0, 0, 300, 100});
    EXPECT_EQ(content->log, std::vector<std::string>{"setUniformRowHeight 18"});
    EXPECT_EQ(fixed->heightMeasures, 1);
    EXPECT_EQ(fitted->widthMeasures, 1 + 12) << "the start width and every row";
    EXPECT_EQ(fixed->widthMeasures, 0);
    // The widest cell is "12": two characters of 7 pixels, and another 7 for the padding of 3 on
    // both sides and the vertical line.
    EXPECT_EQ(fitted->getWidth(), 2 * 7 + 7);
    EXPECT_EQ(panel->getContentHeight(), 12 * 18);
    EXPECT_EQ(panel->getContentWidth(), 80 + 21);
}

TEST_F(CellViewPanels, RowsOfDifferentHeightsAreMeasuredOneByOne) {
    // One column without a uniform height is enough to make the panel measure row by row; the
    // content then reports 0 as its uniform height.
    column(0, 80, {.uniformHeight = false});
    view->setContent(content.get());
    content->addRow({"short"});
    content->addRow({"tall one"});
    content->addRow({"short again"});
    layOut(CRect{0, 0, 300, 200});
    EXPECT_EQ(content->uniformHeight, 0);
    // Each top is the sum of the heights above it: 0 + 18 = 18, then 18 + 32 = 50, and the last
    // row of 18 ends at 68, the content height.
    EXPECT_EQ(content->rows[1].top, 18);
    EXPECT_EQ(content->rows[1].height, 32);
    EXPECT_EQ(content->rows[2].top, 50);
    EXPECT_EQ(panel->getContentHeight(), 68);
}

TEST_F(CellViewPanels, AnEmptyContentKeepsStartWidthsRaisedToTheHeaders) {
    const auto fitted = column(0, 0);
    fitted->setSizeToContent(true);
    fitted->setHeader(newObject<CTestTitleHeader>("A long title").get());
    const auto fixed = column(1, 40);
    view->setContent(content.get());
    layOut(CRect{0, 0, 300, 200});
    EXPECT_EQ(panel->getContentHeight(), 0);
    // With no rows to measure, the header alone decides: its 12 characters take 84 pixels and the
    // other parts 19, 103 in all.
    EXPECT_EQ(fitted->getWidth(), 1 + 8 + 12 * 7 + 10) << "the header's preferred width";
    EXPECT_EQ(fixed->getWidth(), 40);
    view->setContent(nullptr);
    layOut(CRect{0, 0, 300, 200});
    EXPECT_EQ(panel->getContentWidth(), 0);
    EXPECT_EQ(fixed->getWidth(), 40) << "without a content the widths stay";
}

TEST_F(CellViewPanels, APaintWalksOnlyTheRowsAndColumnsInTheClip) {
    const auto a = column(0, 100);
    const auto b = column(1, 100);
    a->recordDrawing = b->recordDrawing = true;
    view->setContent(content.get());
    content->addFlatRows(10000);
    layOut(CRect{0, 0, 400, 300});
    view->getScrollPanel()->setScrollPosition(CPoint{0, 18 * 5000});
    // The clip runs from 90009 to 90045. Row 5000 covers 90000 to 90018 and is cut, row 5001 lies
    // fully inside, and row 5002 starts at 90036, so three rows are drawn. The clip ends at x 100,
    // where the second column begins.
    paint(CRect{0, 18 * 5000 + 9, 100, 36});
    ASSERT_EQ(a->drawn.size(), 3u);
    EXPECT_EQ(a->drawn.front().substr(0, 9), "row 5000 ");
    EXPECT_TRUE(b->drawn.empty()) << "the second column lies right of the clip";
    EXPECT_EQ(content->visibleTop, 18 * 5000) << "the content heard the visible range first";
}

TEST_F(CellViewPanels, ACellThatFailsEndsThePaintWithTheClipRestored) {
    const auto a = column(0, 60);
    view->setContent(content.get());
    content->addFlatRows(2);
    layOut(CRect{0, 0, 60, 100});
    a->failDrawing = true;
    // Created here and not through paint(), because the draw has to outlive the exception for its
    // clip depth to be read. The one clip left is the test's own.
    CShapeDraw draw;
    draw.pushClipRect(CRect{0, 0, 60, 100});
    EXPECT_THROW(panel->paint(*panel, draw), CError);
    EXPECT_EQ(draw.clipDepth(), 1u);
}

TEST_F(CellViewPanels, ExpandersIndentAndLineUpTheirRows) {
    const auto tree =
        newObject<CTestTextColumn>(0, STestColumnOptions{.indentation = 16, .expander = true});
    tree->recordDrawing = true;
    content->addRow({"root"});
    content->addRow({"child"}, 0);
    content->addRow({"parent"}, 1);
    content->addRow({"leaf"}, 2);
    content->addRow({"sibling"}, 1);
    // The flags are set directly on the rows, so rebuild() must follow before the cursor walks
    // them. "parent" stays collapsed, which hides "leaf" and makes "sibling" the next row after
    // it.
    content->rows[0].expanded = content->rows[1].expanded = true;
    content->rebuild();
    auto rows = content->getAllRows();
    rows->next();
    rows->next();
    rows->next();  // "parent": level 2, with a child, collapsed
    CShapeDraw draw;
    // Level 2 indents by 2 * 16, so the box starts at 10 + 32 = 42, centred in the height at 20 +
    // (17 - 9) / 2 = 24. Its two lines cross at 46,28. The text follows at 42 + 9 + 4 = 55 and
    // keeps 200 - 45 = 155 pixels. A childless row gets no box but the same text position.
    tree->drawCell(draw, CRect{10, 20, 200, 17}, rows.get());
    EXPECT_EQ(draw.calls,
              (std::vector<std::string>{"rect 42,24,9,9 #000000", "line 46,26-46,30 #000000",
                                        "line 44,28-48,28 #000000", "text 55,20 base 'parent'"}));
    EXPECT_EQ(tree->drawn.back(), "parent 55,20,155,17");
    rows->next();  // "sibling": no children, same level
    draw.calls.clear();
    tree->drawCell(draw, CRect{10, 20, 200, 17}, rows.get());
    EXPECT_EQ(draw.calls, std::vector<std::string>{"text 55,20 base 'sibling'"});

    // An expander column is at least 9 high.
    const auto small =
        newObject<CTestTextColumn>(1, STestColumnOptions{.expander = true, .contentHeight = 7});
    EXPECT_EQ(small->measureHeight(rows.get()), 9);
    // The rows have no second cell, so the text adds nothing and the box of 9 with its gap of 4
    // remains.
    EXPECT_EQ(small->measureWidth(rows.get()), 7 * 0 + 9 + 4);
}

TEST_F(CellViewPanels, ExpanderClicksToggleOnceInsideTheirZone) {
    const auto tree =
        newObject<CTestTextColumn>(0, STestColumnOptions{.indentation = 16, .expander = true});
    content->addRow({"root"});
    content->addRow({"child"}, 0);
    // No view lays these rows out, so the height is given by hand. The box then covers y 4 to 12,
    // and the zone reaches 2 pixels further, to x 10 and y 14.
    content->uniformHeight = 17;
    const auto row = content->getRowAt(0);
    struct SCase {
        const char* name;
        CPoint point;
        std::int32_t button;
        std::int32_t action;
        bool passedOn;
        bool expanded;
    };
    const SCase cases[] = {
        {"press inside is swallowed", CPoint{0, 4}, kLeftButton, kButtonPressed, false, false},
        {"click inside toggles", CPoint{4, 8}, kLeftButton, kButtonClicked, false, true},
        {"double click does not toggle again", CPoint{4, 8}, kLeftButton, kButtonDoubleClicked,
         false, true},
        {"right click inside is consumed", CPoint{4, 8}, kRightButton, kButtonClicked, false, true},
        {"left of the zone", CPoint{-3, 8}, kLeftButton, kButtonClicked, true, true},
        {"right of the zone", CPoint{11, 8}, kLeftButton, kButtonClicked, true, true},
        {"below the zone", CPoint{4, 15}, kLeftButton, kButtonClicked, true, true},
        {"last pixel of the zone", CPoint{10, 14}, kLeftButton, kButtonClicked, false, false},
    };
    // The cases share one row, so each starts from the state the last one left: the second opens
    // the row, the following ones must leave it open, and the last closes it again. handleClick()
    // returns true when the event is passed on.
    for (const SCase& c : cases) {
        const auto event = newObject<CMouseButtonEvent>(nullptr, c.action, c.button, c.point);
        EXPECT_EQ(tree->handleClick(row.get(), c.point, *event), c.passedOn) << c.name;
        EXPECT_EQ(content->rows[0].expanded, c.expanded) << c.name;
    }
}

// The drop-position marker, on a realized view (its scroll bar takes 10 pixels).
class CellViewMarker : public ::testing::Test, public ControlFixture {
protected:
    P<CCellView> view = newObject<CCellView>(nullptr, true, 0, nullptr);
    P<CTestCellContent> content = newObject<CTestCellContent>(2);

    void SetUp() override {
        // The id is the prefix of the panel's entries in the call log, which the test searches
        // for.
        view->getContentPanel()->setId(String(u"rows"));
        shown(view);
        const auto a = newObject<CTestTextColumn>(0);
        a->setWidth(100);
        view->addColumn(a.get());
        view->setContent(content.get());
        content->addFlatRows(50);
        view->setRect(CRect{0, 0, 200, 300});
        view->relayout();
    }
};

TEST_F(CellViewMarker, MovingTheMarkerRedrawsTheOldAndTheNewStrip) {
    system->callLog->entries.clear();
    // Setting -1 on a fresh view changes nothing and must not repaint.
    view->setLineHighlight(-1);
    EXPECT_TRUE(system->callLog->matching("rows.repaintNow").empty());
    view->setLineHighlight(40);
    // A strip starts 5 pixels above its marker and is 10 high: -1 - 5 = -6 for the old position,
    // 40 - 5 = 35 for the new one.
    EXPECT_EQ(
        system->callLog->matching("rows.repaintNow"),
        (std::vector<std::string>{"rows.repaintNow 0,-6,190x10", "rows.repaintNow 0,35,190x10"}));
    system->callLog->entries.clear();
    view->getScrollPanel()->setScrollPosition(CPoint{0, 20});
    EXPECT_EQ(system->callLog->matching("rows.repaintNow"),
              std::vector<std::string>{"rows.repaintNow 0,35,190x10"})
        << "scrolling redraws the marker's strip";

    CShapeDraw draw;
    draw.pushClipRect(CRect{0, 20, 200, 300});
    view->setLineHighlightSize(2);
    view->getContentPanel()->paint(*view->getContentPanel(), draw);
    const auto lines = draw.starting("line");
    // The marker is painted after the column lines, so its lines are the last four. At size 2 each
    // side gets a small arrow head around y 40: 3 pixels on the outer edge and 1 next to it, at x
    // 0 and 1 and, mirrored, at 189 and 188.
    const std::vector<std::string> marker(lines.end() - 4, lines.end());
    EXPECT_EQ(marker, (std::vector<std::string>{"line 0,39-0,41 #000000", "line 1,40-1,40 #000000",
                                                "line 189,39-189,41 #000000",
                                                "line 188,40-188,40 #000000"}));
}

}  // namespace
}  // namespace vanto::gui::test
