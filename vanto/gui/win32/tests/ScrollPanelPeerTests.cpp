/*
 * Puts a scroll panel with oversized content into a real frame and checks its pixels, positions
 * and scroll bars as it scrolls. Two canvases of fixed size, painted by one painter class, go into
 * the panel's top and content parts; expectRowsUnderHeader() captures the native window and
 * derives each expected colour from the scroll position. The test runs as one sequence: at rest,
 * after a wheel event, after a horizontal move, then past the end, with each step starting from
 * the position the last one left.
 */
#include <gtest/gtest.h>
#include <wx/window.h>

#include <string>

#include "vanto/gui/Draw.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/GrowLayout.h"
#include "vanto/gui/GrowLayoutParams.h"
#include "vanto/gui/LayoutGroup.h"
#include "vanto/gui/ScrollPanel.h"
#include "vanto/gui/win32/CoreScrollPanel.h"
#include "vanto/gui/win32/tests/CoreControlsScene.h"
#include "vanto/gui/win32/tests/TestPaintedControls.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace vanto::gui::win32 {
namespace {

using namespace vanto::gui::win32::testing;

constexpr std::int32_t kRowHeight = 24;

// The track list of an audio disc: a header with the column titles, and rows.
class CTrackPainter : public CObject, public virtual ICanvasWindowPainter {
public:
    explicit CTrackPainter(bool header) : m_header(header) {}
    void paint(ICanvasWindow& window, IDraw& draw) override {
        const CSize size = window.getSize();
        // setTextColor() also sets the colour that fillRect() uses, so the colour is set anew
        // before each change from filling to text.
        draw.setTextColor(m_header ? CColor::fromRGB(0xE4, 0xE8, 0xEE)
                                   : CColor::fromRGB(0xFF, 0xFF, 0xFF));
        draw.fillRect(CRect{0, 0, size.width, size.height});
        const char* const titles[] = {"#", "Title", "Artist", "Length", "Gap", "Pre-emphasis"};
        // Header and rows share these offsets, so a title stands above its column even after both
        // have scrolled sideways.
        const std::int32_t columns[] = {8, 48, 300, 520, 620, 700};
        if (m_header) {
            draw.setTextColor(CColor::fromRGB(0x20, 0x24, 0x2A));
            for (int i = 0; i < 6; ++i) {
                draw.drawText(CPoint{columns[i], 4}, titles[i]);
            }
            return;
        }
        // Rows are painted while their top edge lies inside the canvas: at 960 pixels that gives
        // rows 0 to 39.
        for (std::int32_t row = 0; row * kRowHeight < size.height; ++row) {
            if (row % 2 == 1) {
                draw.setTextColor(CColor::fromRGB(0xF2, 0xF5, 0xF9));
                draw.fillRect(CRect{0, row * kRowHeight, size.width, kRowHeight});
            }
            // The stripe of an odd row has replaced the text colour, so it is set again for each
            // row.
            draw.setTextColor(CColor::fromRGB(0x20, 0x24, 0x2A));
            const std::int32_t y = row * kRowHeight + 4;
            draw.drawText(CPoint{columns[0], y}, String::fromUTF8Bytes(std::to_string(row + 1)));
            draw.drawText(CPoint{columns[1], y},
                          String::fromUTF8Bytes("Track " + std::to_string(row + 1)));
            draw.drawText(CPoint{columns[2], y}, "The Lantern Quartet");
            // Adding 10 keeps the seconds at two digits: row 0 gives 3:10 and row 39 gives 3:49.
            draw.drawText(CPoint{columns[3], y},
                          String::fromUTF8Bytes("3:" + std::to_string(10 + row % 50)));
            draw.drawText(CPoint{columns[4], y}, "2 s");
            draw.drawText(CPoint{columns[5], y}, "no");
        }
    }
    // Left empty because paint() fills the whole canvas before it draws anything else.
    void paintBackground(ICanvasWindow&, IDraw&) override {}

private:
    bool m_header;
};

// A canvas of a fixed size.
class CFixedCanvas : public CCanvasWindow {
public:
    CFixedCanvas(ICanvasWindowPainter* painter, CSize size)
        : CCanvasWindow(nullptr, true, 0, nullptr), m_size(size) {
        setPainter(painter);
        setDoubleBuffered(true);
    }
    // Every size type except the maximum answers the fixed size, so the layout gets the same
    // figure for the preferred size as for the others.
    SLayoutSize getSizeOfType(ESizeType type) override {
        return type == kMaximumSize ? SLayoutSize{-1, -1, true, true}
                                    : SLayoutSize{m_size.width, m_size.height, true, true};
    }

private:
    CSize m_size;
};

// These three must stay equal to the fill colours in CTrackPainter::paint(), or the pixel checks
// fail although the panel is right.
const wxColour kHeader(0xE4, 0xE8, 0xEE);
const wxColour kRow(0xFF, 0xFF, 0xFF);
const wxColour kStripe(0xF2, 0xF5, 0xF9);

wxColour colourAt(const wxImage& picture, int x, int y) {
    return wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
}

// Checks what the panel shows at the scroll position: the header's colour across the top
// panel, then rows whose stripes start at content line 0 (odd rows striped), sampled on the
// lines above and below each row's text.
void expectRowsUnderHeader(wxWindow& panel, std::int32_t header, CSize viewport, CPoint scroll,
                           const std::string& when) {
    const wxImage picture = captureWindow(panel);
    // Content column 250 lies between the titles at 48 and the artists at 300, clear of the short
    // texts. Scrolled by 90 it appears at panel column 160; a scroll of 250 or more would push it
    // out of the picture.
    const int x = 250 - scroll.x;
    ASSERT_GT(x, 0);
    for (int y : {1, header / 2 - 6, header - 2}) {
        // Comparing the HTML form makes a failure print readable values such as #E4E8EE.
        EXPECT_EQ(colourAt(picture, x, y).GetAsString(wxC2S_HTML_SYNTAX),
                  kHeader.GetAsString(wxC2S_HTML_SYNTAX))
            << when << ": header line " << y;
    }
    for (int y = header; y < std::min(picture.GetHeight(), header + viewport.height); ++y) {
        const std::int32_t line = y - header + scroll.y;
        const std::int32_t inRow = line % kRowHeight;
        if (inRow != 1 && inRow != 2 && inRow != kRowHeight - 2) {
            continue;
        }
        const wxColour want = (line / kRowHeight) % 2 == 1 ? kStripe : kRow;
        EXPECT_EQ(colourAt(picture, x, y).GetAsString(wxC2S_HTML_SYNTAX),
                  want.GetAsString(wxC2S_HTML_SYNTAX))
            << when << ": panel line " << y;
    }
}

TEST(ScrollPanelPeerTest, ContentLargerThanTheViewportScrollsWithBarsAndWheel) {
    const P<CFrameWindow> frame = newObject<CFrameWindow>(0, "Audio disc", nullptr, nullptr, true,
                                                          0, testWindowSystem().get());
    frame->setLayout(newObject<CGrowLayout>(0));
    const P<CScrollPanel> panel = newObject<CScrollPanel>(nullptr, true, 0, nullptr);
    frame->addChild(panel.get(), nullptr);
    panel->setLayoutParams(newObject<CGrowLayoutParams>(1.0, 1.0, 0.0, 0.0));
    panel->setScrollPolicy(kScrollBoth);
    const P<IWindow> content = panel->getContentPanel();
    const P<IWindow> top = panel->getTopPanel();
    content->setLayout(newObject<CGrowLayout>(0));
    top->setLayout(newObject<CGrowLayout>(0));
    // 40 rows of 24 pixels make 960. The temporary pointer to each painter ends with its
    // statement, and from then on the test itself holds just the canvas.
    const auto rows =
        newObject<CFixedCanvas>(newObject<CTrackPainter>(false).get(), CSize{820, 40 * kRowHeight});
    const auto header =
        newObject<CFixedCanvas>(newObject<CTrackPainter>(true).get(), CSize{820, kRowHeight});
    content->addChild(rows.get(), nullptr);
    top->addChild(header.get(), nullptr);

    // The request of 480 by 300 is well below the 820 by 960 of the rows, so the panel needs both
    // bars.
    const SLayoutSize request{480, 300, true, true};
    frame->fitToContent(kPreferredSize, &request);
    frame->setPosition(CPoint{40, 40});
    frame->setVisible(true);
    ASSERT_TRUE(waitFor([&frame] { return nativeOf(*frame)->IsShownOnScreen(); }));
    panel->relayout();
    yieldToEvents();

    auto* const peer = dynamic_cast<CCoreScrollPanel*>(panel->getCoreWindow().get());
    ASSERT_NE(peer, nullptr);
    const CSize viewport = peer->getViewportSize();
    // Without overflow in both directions there would be nothing to scroll, and the later steps
    // would prove nothing.
    ASSERT_LT(viewport.width, 820);
    ASSERT_LT(viewport.height, 40 * kRowHeight);
    const SScrollSteps& steps = peer->getSteps();
    EXPECT_TRUE(steps.horizontalBar && steps.verticalBar);
    EXPECT_EQ(steps.verticalMaximum, content->getSize().height - viewport.height);
    // The rows fill the content panel from its corner.
    EXPECT_EQ(rows->getPosition(), (CPoint{0, 0}));
    EXPECT_EQ(nativeOf(*rows)->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(top->getSize().height, kRowHeight);
    expectRowsUnderHeader(*nativeOf(*panel), kRowHeight, viewport, CPoint{0, 0}, "at the start");

    // The wheel scrolls down by line steps; the header stays at the top. The simulator has no
    // wheel: the toolkit's wheel event of two notches down goes to the panel.
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(nativeOf(*panel));
    wheel.m_wheelRotation = -240;
    wheel.m_wheelDelta = 120;
    wheel.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
    // ProcessEvent() runs the handlers directly instead of queueing the event; the wait below
    // still allows the panel to move later.
    nativeOf(*panel)->GetEventHandler()->ProcessEvent(wheel);
    ASSERT_TRUE(waitFor([&panel] { return panel->getScrollPosition().y > 0; }));
    yieldToEvents();
    // Two notches are two line steps, capped at the maximum in case the content has less than that
    // left to scroll.
    EXPECT_EQ(panel->getScrollPosition().y,
              std::min(2 * steps.verticalLine, steps.verticalMaximum));
    EXPECT_EQ(top->getPosition().y, 0);
    // The content starts below the header and moves up by the scroll: with a header of 24 and a
    // scroll of 40 it stands at -16.
    EXPECT_EQ(content->getPosition().y, top->getSize().height - panel->getScrollPosition().y);
    // The scrolled rows pass under the header, which stays painted above them.
    expectRowsUnderHeader(*nativeOf(*panel), kRowHeight, viewport, panel->getScrollPosition(),
                          "after the wheel");

    // A horizontal move takes the header along.
    panel->setScrollPosition(CPoint{90, panel->getScrollPosition().y});
    // Header and content share the horizontal offset, while only the content takes the vertical
    // one.
    EXPECT_EQ(top->getPosition().x, -90);
    EXPECT_EQ(content->getPosition().x, -90);
    EXPECT_EQ(nativeOf(*panel)->GetScrollPos(wxHORIZONTAL), 90);
    yieldToEvents();
    expectRowsUnderHeader(*nativeOf(*panel), kRowHeight, viewport, panel->getScrollPosition(),
                          "after the horizontal move");
    saveScreenshot(captureWindow(*nativeOf(*frame)), "peer-scroll-panel");

    // Positions past the end are pulled back to the last full view.
    panel->setScrollPosition(CPoint{5000, 5000});
    // The position is read after the peer has updated its bars, so the test does not fix which of
    // the two calls clamps it.
    peer->updateScrollBars();
    EXPECT_EQ(panel->getScrollPosition(), (CPoint{steps.horizontalMaximum, steps.verticalMaximum}));

    // The native windows are released and their pending events handled while the test still holds
    // the panel and its canvases.
    frame->setVisible(false);
    frame->unrealize();
    yieldToEvents();
}

}  // namespace
}  // namespace vanto::gui::win32
