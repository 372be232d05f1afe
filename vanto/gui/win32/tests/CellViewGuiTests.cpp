/*
 * Drives a cell view in a native window with simulated mouse and keyboard input, then checks the
 * content, the columns and the native header windows. The fixture builds the frame from the XML
 * description, adds three columns, fills the content and shows the frame before a test body
 * starts. Input goes through helpers that turn client coordinates into screen ones and let events
 * settle after each step, so a check reads the state after the view has reacted. The tests compare
 * sort states, column widths and selected rows with what the input should cause.
 */
#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "vanto/gui/CellView.h"
#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/tests/TestCellContent.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

// The cell view on the wx back end: ten thousand rows of a rip queue, sorted by header clicks,
// a column widened by dragging its header border, rows picked with Control and Shift.
namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;
using vanto::gui::test::CTestCellContent;
using vanto::gui::test::CTestTextColumn;
using vanto::gui::test::CTestTitleHeader;
using vanto::gui::test::STestColumnOptions;
using vanto::gui::test::STestRow;

const char* const kDescription = R"(<gui>
  <frame id="queue" text="Rip queue" layout="growVert">
    <cellview id="tracks" horzGrow="1" vertGrow="1" oddbackcolor="#edf1f6"
              vlinescolor="#dde1e6" headerbackcolor="#f0f2f5" headerborderdarkcolor="#b4bac3"
              selbackcolor="#2f6db5" hpad="4"/>
  </frame>
</gui>)";

constexpr std::int32_t kRows = 10000;
// The 16 matches the contentHeight given to the three columns, and 2 * 2 is added to it, which
// makes 20. clickRow aims with this value, so a change of contentHeight has to be made here too.
constexpr std::int32_t kRowHeight = 16 + 2 * 2;

void fill(CTestCellContent& content) {
    static const char* const kKinds[] = {"FLAC audio", "WAV audio", "MP3 audio", "Ogg audio"};
    content.rows.reserve(kRows);
    for (std::int32_t i = 0; i < kRows; ++i) {
        STestRow row;
        char name[48];
        std::snprintf(name, sizeof name, "Disc %02d / Track %04d", i / 100 + 1, i + 1);
        // The sizes are scattered, so sorting has work to do: row 0 gets (0 + 100) * 7 = 700 and
        // row 1 gets (7919 + 100) * 7 = 56133. The remainders repeat after 9973 rows, so row 9973
        // has 700 again. The largest product, 9999 * 7919, still fits in 32 bits.
        row.cells = {name, std::to_string(((i * 7919) % 9973 + 100) * 7), kKinds[i % 4]};
        content.rows.push_back(std::move(row));
    }
    // The rows were pushed straight into the content, so the order is emptied and rebuilt once,
    // after the last row.
    content.order.clear();
    content.rebuild();
}

class CellViewGui : public ::testing::Test {
protected:
    P<CGUIBuilder> builder = newObject<CGUIBuilder>();
    P<IWindow> frame;
    P<CCellView> view;
    P<CTestCellContent> content = newObject<CTestCellContent>(2);
    P<CTestTextColumn> name =
        newObject<CTestTextColumn>(0, STestColumnOptions{.sortable = true, .contentHeight = 16});
    P<CTestTextColumn> size =
        newObject<CTestTextColumn>(1, STestColumnOptions{.sortable = true, .contentHeight = 16});
    P<CTestTextColumn> kind =
        newObject<CTestTextColumn>(2, STestColumnOptions{.contentHeight = 16});
    wxUIActionSimulator sim;

    void SetUp() override {
        getWindowSystemRegistry()->put(String(u"default"), testWindowSystem());
        builder->loadFromString(String::fromUTF8Bytes(kDescription));
        frame = builder->build(String(u"queue"), nullptr, nullptr, true);
        view =
            P<CCellView>(dynamic_cast<CCellView*>(frame->findChild(String(u"tracks"), true).get()));
        ASSERT_TRUE(view);
        name->setHeader(newObject<CTestTitleHeader>("Track").get());
        size->setHeader(newObject<CTestTitleHeader>("Size (KB)").get());
        kind->setHeader(newObject<CTestTitleHeader>("Type").get());
        name->setWidth(220);
        size->setWidth(110);
        kind->setWidth(120);
        view->addColumn(name.get());
        view->addColumn(size.get());
        view->addColumn(kind.get());
        fill(*content);
        view->setContent(content.get());
        frame->setRect(CRect{80, 80, 560, 380});
        frame->relayout();
        frame->setVisible(true);
        // The simulator clicks at screen positions, so the window must be on screen first. A
        // failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(waitFor([this] { return nativeOf(*frame)->IsShownOnScreen(); }));
        nativeOf(*frame)->Raise();
        settle();
    }
    void TearDown() override {
        // The events left over from hiding and unrealizing are handled while the fixture still
        // holds the frame, the view and the content.
        if (frame) {
            frame->setVisible(false);
            frame->unrealize();
            yieldToEvents();
        }
        getWindowSystemRegistry()->put(String(u"default"), nullptr);
    }
    // Three rounds of events with 20 ms between them and one last round give about 60 ms for
    // reactions that need more than one pass of the event loop.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            yieldToEvents();
            wxMilliSleep(20);
        }
        yieldToEvents();
    }
    wxWindow& headerOf(CTestTextColumn& column) {
        return *nativeOf(*column.getHeader()->getWindow());
    }
    wxWindow& rows() { return *nativeOf(*view->getContentPanel()); }
    void moveTo(wxWindow& window, CPoint point) {
        sim.MouseMove(window.ClientToScreen(wxPoint(point.x, point.y)));
        settle();
    }
    void clickAt(wxWindow& window, CPoint point) {
        moveTo(window, point);
        sim.MouseClick();
        settle();
    }
    // A click on the row shown at the position, counted from the top of the visible rows.
    void clickRow(std::int32_t position, int modifier = 0) {
        // Position 2 gives y = 2 * 20 + 10 = 50, the middle of the third visible row.
        const CPoint at{60, position * kRowHeight + kRowHeight / 2};
        // The key is down and its event handled before the click, so the click counts as modified.
        // It is released afterwards, or later clicks would still carry the modifier.
        if (modifier) {
            sim.KeyDown(modifier);
            settle();
        }
        clickAt(rows(), at);
        if (modifier) {
            sim.KeyUp(modifier);
            settle();
        }
    }
};

TEST_F(CellViewGui, HeaderClicksSortUpAndDown) {
    CInputLock input;
    EXPECT_EQ(content->cell(0, 0), "Disc 01 / Track 0001");
    wxWindow& header = headerOf(*size);
    ASSERT_EQ(header.GetClientSize().GetWidth(), 110);
    clickAt(header, CPoint{50, header.GetClientSize().GetHeight() / 2});
    EXPECT_EQ(size->getSortState(), 1);
    EXPECT_EQ(view->getSortColumnIndex(), 1);
    // The position counts rows in their sorted order, so the same call reads another row after a
    // header click. The text is compared as a number because "56133" would come before "700" as
    // text.
    const auto number = [this](std::int32_t position) {
        return std::stoll(content->cell(position, 1));
    };
    // Equal neighbours are allowed because sizes repeat: in ascending order the first two
    // positions both hold 700.
    EXPECT_LE(number(0), number(1));
    EXPECT_LE(number(1), number(kRows - 1));
    const long long smallest = number(0);

    clickAt(header, CPoint{50, header.GetClientSize().GetHeight() / 2});
    EXPECT_EQ(size->getSortState(), 2);
    EXPECT_GE(number(0), number(1));
    EXPECT_EQ(number(kRows - 1), smallest);

    // Sorting by another column clears the state of the size column, and the name column starts at
    // state 1.
    clickAt(headerOf(*name), CPoint{60, 8});
    EXPECT_EQ(size->getSortState(), 0);
    EXPECT_EQ(name->getSortState(), 1);
    EXPECT_EQ(content->cell(0, 0), "Disc 01 / Track 0001");
}

TEST_F(CellViewGui, DraggingAHeaderBorderResizesTheColumn) {
    CInputLock input;
    std::vector<std::int32_t> widths;
    view->getColumnResizeCallbacks().add(
        [&widths](ICellView*, ICellViewColumn* column) { widths.push_back(column->getWidth()); });
    wxWindow& header = headerOf(*name);
    const std::int32_t y = header.GetClientSize().GetHeight() / 2;
    // x = 218 lies two pixels inside the right edge of the 220 wide header, close enough to grab
    // its border.
    moveTo(header, CPoint{218, y});
    sim.MouseDown();
    settle();
    const wxPoint start = header.ClientToScreen(wxPoint(218, y));
    // Each step is measured from the fixed screen point of the press. The width grows by the
    // distance travelled, 220 + 40 = 260, and does not jump to the pointer's own position at 258.
    for (int dx = 10; dx <= 40; dx += 10) {
        sim.MouseMove(start + wxPoint(dx, 0));
        settle();
    }
    sim.MouseUp();
    settle();
    EXPECT_EQ(name->getWidth(), 260);
    ASSERT_FALSE(widths.empty());
    EXPECT_EQ(widths.back(), 260);
    EXPECT_EQ(headerOf(*name).GetSize().GetWidth(), 260) << "the header row follows";
    // The name column comes first, so the next header starts where its new width ends.
    EXPECT_EQ(headerOf(*size).GetPosition().x, 260);
}

TEST_F(CellViewGui, ControlAndShiftClicksSelectRows) {
    CInputLock input;
    clickAt(headerOf(*name), CPoint{60, 8});  // sorted as they stand, with the indicator shown
    clickRow(2);
    EXPECT_EQ(content->selectedRows(), std::vector<std::string>{"Disc 01 / Track 0003"});
    clickRow(5, WXK_CONTROL);
    EXPECT_EQ(content->selectedRows(),
              (std::vector<std::string>{"Disc 01 / Track 0003", "Disc 01 / Track 0006"}));
    // Shift selects from the row last clicked with Control, position 5, to position 8 and replaces
    // the earlier selection, so Track 0003 drops out.
    clickRow(8, WXK_SHIFT);
    EXPECT_EQ(content->selectedRows(),
              (std::vector<std::string>{"Disc 01 / Track 0006", "Disc 01 / Track 0007",
                                        "Disc 01 / Track 0008", "Disc 01 / Track 0009"}));
    // Control adds one row to the four that are selected and leaves those alone.
    clickRow(3, WXK_CONTROL);
    EXPECT_EQ(content->selectedRows().size(), 5u);
    moveTo(rows(), CPoint{-40, -40});
    settle();
    const wxImage shot = captureWindow(*nativeOf(*frame));
    ASSERT_GT(shot.GetWidth(), 400);
    saveScreenshot(shot, "cellview");
}

}  // namespace
}  // namespace vanto::gui::win32
