/*
 * Brings up a whole window from the XML text in kDescription and checks that its parts work
 * together on the native back end. The builder creates the controls; the test finds them by id and
 * adds what the text does not carry: painters, columns, headers and rows. Then it sizes and shows
 * the frame, sets the splits and waits until the usage painter and the name column have drawn. The
 * column's record of drawn cells shows that painting stays with the visible rows. At the end the
 * window is taken down before its window system leaves the registry.
 */
#include <gtest/gtest.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <string>

#include "vanto/gui/CanvasWindow.h"
#include "vanto/gui/CellView.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/SplitPanel.h"
#include "vanto/gui/TabView.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/tests/TestCellContent.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

// One window description holding every drawn container: a tab view of three pages, a split
// panel in each orientation, a canvas with a painter and a cell view of ten thousand rows.
namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;
using vanto::gui::test::CTestCellContent;
using vanto::gui::test::CTestTextColumn;
using vanto::gui::test::CTestTitleHeader;
using vanto::gui::test::STestColumnOptions;

constexpr CColor kPanel = CColor::fromRGB(0xF4, 0xF6, 0xF9);
constexpr CColor kInk = CColor::fromRGB(0x20, 0x24, 0x2A);
constexpr CColor kAccent = CColor::fromRGB(0x2E, 0x6B, 0xB8);

// The disc space of the compilation: a caption over a bar of the used part.
class CUsagePainter : public CObject, public virtual ICanvasWindowPainter {
public:
    // Fills and text both use the current text colour, so it is set anew before each step. The
    // background comes first because it covers the whole canvas.
    void paint(ICanvasWindow& window, IDraw& draw) override {
        ++paints;
        const CSize size = window.getSize();
        draw.setTextColor(kPanel);
        draw.fillRect(CRect{0, 0, size.width, size.height});
        draw.setTextColor(kInk);
        draw.drawText(CPoint{10, 8}, "Compilation: 3.1 GB of 4.7 GB");
        draw.setTextColor(CColor::fromRGB(0xDD, 0xE6, 0xF0));
        draw.fillRect(CRect{10, 32, size.width - 20, 14});
        draw.setTextColor(kAccent);
        // Multiplies before dividing, as 66 / 100 would be 0 in integers: a canvas 520 wide has a
        // bar of 500, of which 330 are drawn as used.
        draw.fillRect(CRect{10, 32, (size.width - 20) * 66 / 100, 14});
    }
    void paintBackground(ICanvasWindow&, IDraw&) override {}

    // The test waits for this to leave zero before it looks at the window.
    std::int32_t paints = 0;
};

// The notes beside the track list: a caption and a few lines.
class CNotesPainter : public CObject, public virtual ICanvasWindowPainter {
public:
    void paint(ICanvasWindow& window, IDraw& draw) override {
        const CSize size = window.getSize();
        draw.setTextColor(CColor::fromRGB(0xFF, 0xFF, 0xFF));
        draw.fillRect(CRect{0, 0, size.width, size.height});
        draw.setTextColor(kInk);
        draw.drawText(CPoint{12, 10}, "Notes");
        draw.setTextColor(CColor::fromRGB(0x5F, 0x67, 0x73));
        const char* const lines[] = {"Recorded on 14 July 2026", "Gaps between tracks: none",
                                     "CD-Text: album and titles"};
        // The lines start at y = 36, 56 and 76, below the caption.
        std::int32_t y = 36;
        for (const char* line : lines) {
            draw.drawText(CPoint{12, y}, line);
            y += 20;
        }
    }
    void paintBackground(ICanvasWindow&, IDraw&) override {}
};

// The outer split holds the inner split and the usage canvas; the inner one holds the track list
// and the notes. The test looks the controls up by these ids and casts them to fixed classes, so a
// changed id or element has to be followed there.
const char* const kDescription = R"xml(<gui>
  <frame id="project" text="Audio compilation" layout="growvert">
    <tabview id="tabs" horzGrow="1" vertGrow="1">
      <page text="Tracks" id="trackspage" layout="layer" selected="true">
        <splitpanel id="outer" orient="vert">
          <splitpanel id="inner" orient="horz">
            <cellview id="tracks" oddbackcolor="#edf1f6" vlinescolor="#dde1e6"
                      headerbackcolor="#f0f2f5" selbackcolor="#2f6db5"/>
            <canvas id="notes" doublebuffer="true" backcolor="#ffffff"/>
          </splitpanel>
          <canvas id="usage" doublebuffer="true"/>
        </splitpanel>
      </page>
      <page text="Writing" id="writing" layout="growvert">
        <checkbox text="Close the disc after writing"/>
      </page>
      <page text="Cover" id="cover" layout="layer">
        <canvas id="coverart" backcolor="#2e6bb8"/>
      </page>
    </tabview>
  </frame>
</gui>)xml";

TEST(ProjectWindowGui, OneDescriptionBringsUpTabsSplitsCanvasAndCellView) {
    getWindowSystemRegistry()->put(String(u"default"), testWindowSystem());
    const P<CGUIBuilder> builder = newObject<CGUIBuilder>();
    builder->loadFromString(String::fromUTF8Bytes(kDescription));
    const P<IWindow> frame = builder->build(String(u"project"), nullptr, nullptr, true);
    ASSERT_TRUE(frame);
    // Searches the whole tree below the frame. The raw pointers taken from the results stay good
    // because the frame keeps its children.
    const auto find = [&frame](const char16_t* id) { return frame->findChild(String(id), true); };
    auto* const tabs = dynamic_cast<CTabView*>(find(u"tabs").get());
    auto* const outer = dynamic_cast<CSplitPanel*>(find(u"outer").get());
    auto* const inner = dynamic_cast<CSplitPanel*>(find(u"inner").get());
    auto* const view = dynamic_cast<CCellView*>(find(u"tracks").get());
    auto* const usage = dynamic_cast<CCanvasWindow*>(find(u"usage").get());
    // A missing id or a control of another class gives null. All five are checked here, so the
    // code below can use them freely.
    ASSERT_TRUE(tabs && outer && inner && view && usage);
    EXPECT_EQ(tabs->getPageCount(), 3);
    EXPECT_NE(outer->getOrientation(), inner->getOrientation());

    const P<CUsagePainter> painter = newObject<CUsagePainter>();
    usage->setPainter(painter.get());
    // The test keeps no reference to this painter, as it asks nothing of it later.
    dynamic_cast<ICanvasWindow&>(*find(u"notes")).setPainter(newObject<CNotesPainter>().get());
    const auto title = newObject<CTestTitleHeader>("Title");
    const auto name =
        newObject<CTestTextColumn>(0, STestColumnOptions{.sortable = true, .contentHeight = 16});
    const auto length = newObject<CTestTextColumn>(1, STestColumnOptions{.contentHeight = 16});
    name->setHeader(title.get());
    length->setHeader(newObject<CTestTitleHeader>("Length").get());
    name->setWidth(230);
    length->setWidth(90);
    view->addColumn(name.get());
    view->addColumn(length.get());
    const auto content = newObject<CTestCellContent>(2);
    content->rows.reserve(10000);
    for (std::int32_t i = 0; i < 10000; ++i) {
        vanto::gui::test::STestRow row;
        // Row 0 reads "Track 1" and "2:10", row 7 "Track 8" and "4:17". The seconds run from 10 to
        // 59, so they have two digits without padding.
        row.cells = {"Track " + std::to_string(i + 1) + " - Live at the harbour",
                     std::to_string(2 + i % 5) + ":" + std::to_string(10 + i % 50)};
        content->rows.push_back(std::move(row));
    }
    // Follows the last added row and comes before the view gets the content, so the view starts
    // with all ten thousand.
    content->rebuild();
    view->setContent(content.get());
    // Switched on before the frame is shown, so that the first paint is recorded and the first
    // entry is the top row.
    name->recordDrawing = true;

    frame->setRect(CRect{60, 60, 780, 500});
    frame->relayout();
    frame->setVisible(true);
    ASSERT_TRUE(waitFor([&frame] { return nativeOf(*frame)->IsShownOnScreen(); }));
    // The split positions are set on the panels as they stand: a layout pass of the whole
    // window offers a split its minimum length first, and a proportional split keeps the share
    // its panes' minimums forced then (the cell view's pane has one).
    outer->setSplitPosition(0.8);
    outer->relayout();
    // The inner panel lies in a pane of the outer one, so its share is applied after the outer
    // layout has settled its size.
    inner->setSplitPosition(0.62);
    inner->relayout();
    ASSERT_TRUE(waitFor([&painter] { return painter->paints > 0; }));
    ASSERT_TRUE(waitFor([&name] { return !name->drawn.empty(); }));
    // The waits above end at the first paint; these rounds let the remaining repaints finish
    // before the picture is taken.
    for (int i = 0; i < 4; ++i) {
        wxMilliSleep(25);
        yieldToEvents();
    }

    // Every part came up on the back end.
    for (IWindow* window :
         {static_cast<IWindow*>(tabs), static_cast<IWindow*>(outer), static_cast<IWindow*>(inner),
          static_cast<IWindow*>(view), static_cast<IWindow*>(usage)}) {
        EXPECT_TRUE(window->hasCoreWindow());
    }
    // The description marks the first page as selected; the track list lies on it and could not
    // paint otherwise.
    EXPECT_EQ(tabs->getCurrentPageIndex(), 0);
    // Each of the 10000 rows takes 20 pixels, which makes 200000 in all, far more than the window
    // can show.
    EXPECT_EQ(view->getContentPanel()->getContentHeight(), 10000 * 20);
    EXPECT_TRUE(nativeOf(*title->getWindow())->IsShownOnScreen());
    // The rows painted are those of the first screen only.
    EXPECT_EQ(name->drawn.front().substr(0, 8), "Track 1 ");
    for (const std::string& cell : name->drawn) {
        // An entry ends in a blank and the cell's rectangle, and y follows the first comma: the
        // ending "0,40,230,20" gives 40, as stoi stops at the next comma. The limit is the frame's
        // height; the last row of the content would lie at 199980.
        const std::string rect = cell.substr(cell.rfind(' ') + 1);
        const std::int32_t y = std::stoi(rect.substr(rect.find(',') + 1));
        EXPECT_LT(y, 500) << cell;
    }
    saveScreenshot(captureWindow(*nativeOf(*frame)), "projectwindow");

    // The window system stays registered until the native windows are gone and their last events
    // are handled.
    frame->setVisible(false);
    frame->unrealize();
    yieldToEvents();
    getWindowSystemRegistry()->put(String(u"default"), nullptr);
}

}  // namespace
}  // namespace vanto::gui::win32
