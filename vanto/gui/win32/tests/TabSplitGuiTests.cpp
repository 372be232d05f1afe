/*
 * Builds a project window from an XML description, shows it, and operates its tabs and split bars
 * with simulated mouse input. The fixture registers the test window system, builds the frame,
 * looks up the windows by id and gives each canvas a painter with sample data. The tests then
 * click or drag at screen positions taken from the native widgets, and compare the callbacks, the
 * program's own geometry and the native geometry. Input takes effect through the event loop, so
 * events are yielded to or a condition is awaited before results are read.
 */
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/notebook.h>
#include <wx/uiaction.h>

#include <string>
#include <vector>

#include "vanto/gui/CanvasWindow.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/GUIBuilder.h"
#include "vanto/gui/SplitPanel.h"
#include "vanto/gui/TabView.h"
#include "vanto/gui/WindowSystemRegistry.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/tests/ModalDialogDriver.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

constexpr CColor kInk = CColor::fromRGB(0x20, 0x24, 0x2A);
constexpr CColor kMuted = CColor::fromRGB(0x5F, 0x67, 0x73);
constexpr CColor kHeader = CColor::fromRGB(0xE9, 0xEE, 0xF4);
constexpr CColor kWhite = CColor::fromRGB(0xFF, 0xFF, 0xFF);
constexpr CColor kStripe = CColor::fromRGB(0xF5, 0xF7, 0xFA);
constexpr CColor kAccent = CColor::fromRGB(0x2E, 0x6B, 0xB8);
constexpr CColor kFolder = CColor::fromRGB(0xE3, 0xB2, 0x4A);

// A panel of the project window: a header band with a caption above rows of text, each row
// in columns; an optional picture of a disc fills the rest.
class CSheetPainter : public CObject, public virtual ICanvasWindowPainter {
public:
    // The rows keep the pointers and not copies of the texts, so the strings must outlive the
    // painter. The fixture passes literals.
    CSheetPainter(const char* caption, std::vector<std::vector<const char*>> rows, bool folders,
                  bool disc)
        : m_caption(caption), m_rows(std::move(rows)), m_folders(folders), m_disc(disc) {}

    void paint(ICanvasWindow& window, IDraw& draw) override {
        // Counts the calls so that show() can tell when the window has really been painted.
        ++paints;
        const CSize size = window.getSize();
        draw.setTextColor(kWhite);
        draw.fillRect(CRect{0, 0, size.width, size.height});
        draw.setTextColor(kHeader);
        draw.fillRect(CRect{0, 0, size.width, 26});
        draw.setTextColor(kInk);
        draw.drawTextAligned(CRect{10, 0, size.width - 20, 26}, m_caption, 0, 0.5, true);
        // The rows start 4 pixels below the header band. After the loop y is the first free line,
        // which the disc below relies on.
        std::int32_t y = 30;
        for (std::size_t i = 0; i < m_rows.size(); ++i, y += 24) {
            if (i % 2 == 1 && !m_folders) {
                draw.setTextColor(kStripe);
                draw.fillRect(CRect{0, y, size.width, 24});
            }
            std::int32_t x = 10;
            if (m_folders) {
                // The first folder stands at 10 as the root and the others are indented to 26; the
                // text follows 22 pixels after the icon's left edge, at 32 or 48.
                x += i == 0 ? 0 : 16;
                draw.setTextColor(kFolder);
                draw.fillRect(CRect{x, y + 7, 16, 11});
                x += 22;
            }
            // Columns take a third of the width but at least 120: a canvas 450 wide gets 150, one
            // 300 wide gets 120 and may run past its right edge. The text box is 12 narrower,
            // which keeps a gap between columns.
            const std::int32_t column = std::max(120, size.width / 3);
            for (std::size_t c = 0; c < m_rows[i].size(); ++c) {
                draw.setTextColor(c == 0 ? kInk : kMuted);
                draw.drawTextAligned(CRect{x, y, column - 12, 24}, m_rows[i][c], 0, 0.5, true);
                x += column;
            }
        }
        if (m_disc) {
            // The disc is the largest square that fits with 20 pixels free at each side and 10
            // above and below. In a canvas of 300 by 260 with one row, y is 54 and the disc
            // measures 186. A small pane makes this negative, and the check below then leaves the
            // disc out.
            const std::int32_t room = std::min(size.width - 40, size.height - y - 20);
            if (room > 20) {
                const CRect disc{(size.width - room) / 2, y + 10, room, room};
                draw.setTextColor(kAccent);
                draw.fillEllipse(disc);
                draw.setTextColor(kHeader);
                // The ring is centred because 3/8 + 1/4 + 3/8 make up the whole; the hole uses
                // 7/16 + 1/8 + 7/16 in the same way.
                draw.fillEllipse(
                    CRect{disc.x + room * 3 / 8, disc.y + room * 3 / 8, room / 4, room / 4});
                draw.setTextColor(kWhite);
                draw.fillEllipse(
                    CRect{disc.x + room * 7 / 16, disc.y + room * 7 / 16, room / 8, room / 8});
            }
        }
    }
    void paintBackground(ICanvasWindow&, IDraw&) override {}

    std::int32_t paints = 0;

private:
    String m_caption;
    std::vector<std::vector<const char*>> m_rows;
    bool m_folders;
    bool m_disc;
};

// The fixture and the tests look windows up by these ids, and the page order gives the tab indices
// 0 to 2. The Files page is selected at the start, so its canvases are the ones painted first.
const char* const kDescription = R"xml(<gui>
  <frame id="project" text="Holiday 2026 - data disc" layout="growvert">
    <tabview id="tabs" horzGrow="1" vertGrow="1">
      <page text="Files" id="files" layout="layer" selected="true">
        <splitpanel id="browser" orient="horz">
          <canvas id="folders" doublebuffer="true"/>
          <splitpanel id="details" orient="vert">
            <canvas id="listing" doublebuffer="true"/>
            <canvas id="preview" doublebuffer="true"/>
          </splitpanel>
        </splitpanel>
      </page>
      <page text="Writing" id="writing" layout="growvert">
        <paddedlayoutgroup width="16" height="14" layout="growvert" vertGrow="1">
          <checkbox text="Verify the written data"/>
          <space height="6"/>
          <checkbox text="Finalize the disc (no more sessions)"/>
          <space height="6"/>
          <checkbox text="Eject the disc when done"/>
          <space vertGrow="1"/>
        </paddedlayoutgroup>
      </page>
      <page text="Cover" id="cover" layout="layer">
        <canvas id="coverart" doublebuffer="true"/>
      </page>
    </tabview>
  </frame>
</gui>)xml";

class TabSplitGuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The build call below is given no window system, so the default one is registered
        // beforehand.
        getWindowSystemRegistry()->put(String(u"default"), testWindowSystem());
        const P<CGUIBuilder> builder = newObject<CGUIBuilder>();
        builder->loadFromString(String::fromUTF8Bytes(kDescription));
        frame = builder->build(String(u"project"), nullptr, nullptr, true);
        // A cast to the wrong type gives null here, which the tests catch with their first
        // assertion instead of crashing in the set-up.
        tabs = P<CTabView>(dynamic_cast<CTabView*>(find(u"tabs").get()));
        browser = P<CSplitPanel>(dynamic_cast<CSplitPanel*>(find(u"browser").get()));
        details = P<CSplitPanel>(dynamic_cast<CSplitPanel*>(find(u"details").get()));
        // This painter has to stay the first one registered: show() waits for the first painter's
        // count, and this canvas is on the page visible at the start. A canvas on a hidden page
        // could keep it waiting until it times out.
        paint(u"folders", newObject<CSheetPainter>(
                              "Folders",
                              std::vector<std::vector<const char*>>{
                                  {"Holiday 2026"}, {"Beach"}, {"Mountains"}, {"Old town"}},
                              true, false));
        paint(u"listing", newObject<CSheetPainter>("Beach - 5 files",
                                                   std::vector<std::vector<const char*>>{
                                                       {"sunset.jpg", "4.2 MB", "12 Jul"},
                                                       {"dunes.jpg", "3.8 MB", "12 Jul"},
                                                       {"harbour.mp4", "218 MB", "13 Jul"},
                                                       {"waves.mp4", "96 MB", "14 Jul"},
                                                       {"notes.txt", "2 KB", "15 Jul"}},
                                                   false, false));
        paint(u"preview",
              newObject<CSheetPainter>("Disc usage",
                                       std::vector<std::vector<const char*>>{{"1.2 GB of 4.7 GB"}},
                                       false, true));
        paint(u"coverart", newObject<CSheetPainter>("Cover",
                                                    std::vector<std::vector<const char*>>{
                                                        {"Holiday 2026", "Beach and mountains"}},
                                                    false, true));
    }
    void TearDown() override {
        // The registry entry is removed last, once the native windows are released and their
        // pending events handled.
        frame->setVisible(false);
        frame->unrealize();
        yieldToEvents();
        getWindowSystemRegistry()->put(String(u"default"), nullptr);
    }

    P<IWindow> find(const char16_t* id) { return frame->findChild(String(id), true); }
    void paint(const char16_t* id, const P<CSheetPainter>& painter) {
        // The reference cast throws if the id names a window that is not a canvas. The list keeps
        // the painters at hand for their paint counts.
        dynamic_cast<ICanvasWindow&>(*find(id)).setPainter(painter.get());
        painters.push_back(painter);
    }
    bool show() {
        // Position and layout are settled before the frame appears. A false result means that it
        // was not shown or not painted in time, so callers must assert it.
        frame->setRect(CRect{40, 40, 760, 480});
        frame->relayout();
        frame->setVisible(true);
        if (!waitFor([this] { return nativeOf(*frame)->IsShownOnScreen(); })) {
            return false;
        }
        return waitFor([this] { return painters.front()->paints > 0; });
    }
    // Lets GTK finish its layout and paints, with the pointer out of the way.
    void settle(wxUIActionSimulator& sim) {
        const wxRect area = nativeOf(*frame)->GetScreenRect();
        // The pointer is parked 40 pixels beyond the bottom right corner, so that no tab or bar is
        // drawn highlighted in the screenshot.
        sim.MouseMove(area.GetRight() + 40, area.GetBottom() + 40);
        for (int i = 0; i < 5; ++i) {
            wxMilliSleep(30);
            yieldToEvents();
        }
    }
    wxPoint tabCentre(std::size_t index) {
        wxNotebook& book = *wxDynamicCast(nativeOf(*tabs), wxNotebook);
        // GTK knows the label widget that belongs to a page, so the click point follows the real
        // tab whatever the font or theme makes its width.
        GtkWidget* const page = static_cast<GtkWidget*>(book.GetPage(index)->GetHandle());
        return screenCentreOf(gtk_notebook_get_tab_label(GTK_NOTEBOOK(book.GetHandle()), page));
    }
    static IWindow& barOf(CSplitPanel& panel) {
        // The bar is the third child, after the two panes, so two are skipped. The result is a
        // plain reference and is valid only while the panel keeps its bar.
        const P<IEnum> children = panel.getChildren();
        children->next();
        children->next();
        return *dynamic_cast<IWindow*>(children->next().get());
    }
    // Drags the bar by the distance in steps, as a user's hand would.
    void dragBar(wxUIActionSimulator& sim, IWindow& bar, wxPoint by) {
        const wxRect rect = nativeOf(bar)->GetScreenRect();
        // The start point is taken once before the press, because the bar itself moves during the
        // drag.
        const wxPoint from(rect.x + rect.width / 2, rect.y + rect.height / 2);
        sim.MouseMove(from);
        yieldToEvents();
        sim.MouseDown();
        yieldToEvents();
        for (int step = 1; step <= 4; ++step) {
            // Multiplying before dividing makes the last step land exactly on the target: -80
            // gives -20, -40, -60 and -80. Yielding after each step lets the toolkit see separate
            // moves instead of one jump.
            sim.MouseMove(from.x + by.x * step / 4, from.y + by.y * step / 4);
            wxMilliSleep(20);
            yieldToEvents();
        }
        sim.MouseUp();
        yieldToEvents();
    }

    P<IWindow> frame;
    P<CTabView> tabs;
    P<CSplitPanel> browser;
    P<CSplitPanel> details;
    std::vector<P<CSheetPainter>> painters;
};

TEST_F(TabSplitGuiTest, ATabClickSelectsThePageAndFiresTheCallbacks) {
    // The simulator moves the real pointer, so the lock is taken before any input and, as the
    // first local, released last.
    const CInputLock input;
    ASSERT_TRUE(tabs && browser && details);
    std::vector<std::int32_t> fired;
    tabs->getCallbacks().add(
        [&fired](ITabView& view) { fired.push_back(view.getCurrentPageIndex()); });
    ASSERT_TRUE(show());
    wxNotebook& book = *wxDynamicCast(nativeOf(*tabs), wxNotebook);
    ASSERT_EQ(book.GetPageCount(), 3u);
    EXPECT_EQ(book.GetSelection(), 0);
    EXPECT_EQ(book.GetPageText(2), "Cover");

    wxUIActionSimulator sim;
    clickAt(sim, tabCentre(1));
    ASSERT_TRUE(waitFor([&fired] { return !fired.empty(); }));
    // One more round of events gives an unwanted second callback the chance to arrive before the
    // list is compared.
    yieldToEvents();
    EXPECT_EQ(fired, std::vector<std::int32_t>{1});
    EXPECT_EQ(tabs->getCurrentPageIndex(), 1);
    EXPECT_TRUE(tabs->getPage(1)->getWindow()->isVisible());
    EXPECT_FALSE(tabs->getPage(0)->getWindow()->isVisible());
    // Visibility is a flag set on the page, while showing can follow later, so this one is awaited
    // before the picture is taken.
    ASSERT_TRUE(waitFor([this] { return find(u"writing")->isShowing(); }));
    settle(sim);
    saveScreenshot(captureWindow(*nativeOf(*frame)), "tabview");

    clickAt(sim, tabCentre(2));
    ASSERT_TRUE(waitFor([&fired] { return fired.size() == 2; }));
    EXPECT_EQ(fired.back(), 2);
    // The cover page's canvas fills the page area the notebook shows.
    ASSERT_TRUE(waitFor([this] {
        return nativeOf(*find(u"coverart"))->GetScreenRect().width ==
               nativeOf(*tabs->getContentWindow())->GetScreenRect().width;
    }));
    // The program's choice is shown by the notebook and not reported back as the user's.
    tabs->setCurrentPageIndex(0);
    yieldToEvents();
    EXPECT_EQ(book.GetSelection(), 0);
    // The program's own choice does run the callback, once, with index 0. A second 0 would show
    // that the notebook's page change had come back as another selection.
    EXPECT_EQ(fired, (std::vector<std::int32_t>{1, 2, 0}));
}

TEST_F(TabSplitGuiTest, DraggingABarMovesItUnderThePointerAndFiresTheCallbacks) {
    const CInputLock input;
    ASSERT_TRUE(tabs && browser && details);
    ASSERT_TRUE(show());
    // The callbacks are added after show(), so whatever the first layout does to the split
    // positions is not recorded.
    std::vector<double> across, down;
    browser->getCallbacks().add(
        [&across](ISplitPanel& panel) { across.push_back(panel.getSplitPosition()); });
    details->getCallbacks().add(
        [&down](ISplitPanel& panel) { down.push_back(panel.getSplitPosition()); });
    wxUIActionSimulator sim;
    settle(sim);

    // Side by side: the bar moves right with the pointer, its grip point staying under it.
    IWindow& vertical = barOf(*browser);
    const CPoint before = vertical.getPosition();
    // The split position is a fraction of the width without the bar, since that is the range in
    // which the bar's left edge can move.
    const std::int32_t room = browser->getSize().width - browser->getBarSize();
    // The split starts at one half, rounded up: a room of 755 puts the bar at 378.
    EXPECT_EQ(before.x, (room + 1) / 2);
    const wxRect nativeBefore = nativeOf(vertical)->GetScreenRect();
    // The negative distance moves the bar 80 pixels to the left, which narrows the first pane.
    dragBar(sim, vertical, wxPoint(-80, 0));
    ASSERT_TRUE(waitFor([&vertical, before] { return vertical.getPosition().x == before.x - 80; }))
        << vertical.getPosition().x;
    // How many moves are reported depends on event timing, so at least one is required and just
    // the last value is checked.
    EXPECT_GE(across.size(), 1u);
    // The fraction follows from the bar's pixel position: with a room of 750 the bar goes from 375
    // to 295, and the position becomes 295 / 750.
    EXPECT_DOUBLE_EQ(across.back(), static_cast<double>(before.x - 80) / room);
    EXPECT_DOUBLE_EQ(browser->getSplitPosition(), across.back());
    EXPECT_EQ(browser->getFirstPane()->getSize().width, before.x - 80);
    // The native bar is compared with its own starting point, because screen coordinates also
    // contain the frame's offset. It may follow the program's geometry a little later.
    ASSERT_TRUE(
        waitFor([&] { return nativeOf(vertical)->GetScreenRect().x == nativeBefore.x - 80; }));

    // One above the other: the bar follows the pointer down.
    IWindow& horizontal = barOf(*details);
    // Read after the first drag, so the comparison starts from the layout as it stands now.
    const CPoint above = horizontal.getPosition();
    dragBar(sim, horizontal, wxPoint(0, 60));
    ASSERT_TRUE(waitFor([&horizontal, above] {
        return horizontal.getPosition().y == above.y + 60;
    })) << horizontal.getPosition().y;
    EXPECT_GE(down.size(), 1u);
    const std::int32_t tall = details->getSize().height - details->getBarSize();
    // Same rule as for the width, now with heights: a bar moved from 200 to 260 in a room of 400
    // gives 0.65.
    EXPECT_DOUBLE_EQ(down.back(), static_cast<double>(above.y + 60) / tall);
    // The listing's canvas grew with the first pane.
    ASSERT_TRUE(waitFor([&] { return find(u"listing")->getSize().height == above.y + 60; }));
    // The pointer still rests on the bar after the drag and has to leave it before the screenshot.
    settle(sim);
    saveScreenshot(captureWindow(*nativeOf(*frame)), "splitpanel");
}

}  // namespace
}  // namespace vanto::gui::win32
