// The progress bar on the test display: its animation thread runs the marquee after the idle
// times (measured on a virtual clock), ends it at the next position, and the painted chunks
// show the fill and the marquee.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cstdint>

#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using namespace std::chrono_literals;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// Runs the GUI thread's events until the condition holds or the time is up (the animation
// thread ticks every 300 ms; a loaded machine may take longer).
bool runUntil(const std::function<bool()>& condition,
              std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        wxMilliSleep(10);
        yieldToEvents();
    }
    return true;
}

// Lets several animation ticks pass on the real clock while the virtual clock stands still.
void letTicksPass() {
    runUntil([] { return false; }, std::chrono::milliseconds(3 * CProgressCtrlEx::kTickMs + 100));
}

// A small window with one bar under a caption, on a virtual clock.
class ProgressBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Tarnwell", wxDefaultPosition, wxDefaultSize,
                              wxDEFAULT_FRAME_STYLE & ~wxRESIZE_BORDER);
        m_panel = new wxPanel(m_frame);
        new wxStaticText(m_panel, wxID_ANY, "Writing track 1 of 1...", wxPoint(16, 12));
        m_bar = new CProgressCtrlEx(m_panel, 1019, wxPoint(16, 40), wxSize(300, 20),
                                    [this] { return m_now.load(); });
        m_frame->SetClientSize(332, 76);
        m_frame->Show();
        yieldToEvents();
    }
    void TearDown() override {
        m_frame->Destroy();
        yieldToEvents();
    }

    // The colour at a point of the bar as the display shows it.
    wxColour pixelAt(int x, int y) {
        const wxImage picture = captureWindow(*m_bar);
        return wxColour(picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y));
    }
    // The colour at a point of the bar as the display shows it now, without letting the GUI
    // thread paint first.
    wxColour pixelNow(int x, int y) {
        gdk_display_sync(gdk_display_get_default());
        const wxPoint origin = m_bar->ClientToScreen(wxPoint(x, y));
        GdkPixbuf* const pixbuf =
            gdk_pixbuf_get_from_window(gdk_get_default_root_window(), origin.x, origin.y, 1, 1);
        if (pixbuf == nullptr) {
            ADD_FAILURE() << "cannot read the display";
            return {};
        }
        const guchar* const pixel = gdk_pixbuf_get_pixels(pixbuf);
        const wxColour colour(pixel[0], pixel[1], pixel[2]);
        g_object_unref(pixbuf);
        return colour;
    }
    static wxColour fill() { return wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT); }
    static wxColour ground() { return wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE); }

    std::atomic<std::uint32_t> m_now{10000};
    wxFrame* m_frame = nullptr;
    wxPanel* m_panel = nullptr;
    CProgressCtrlEx* m_bar = nullptr;
};

TEST_F(ProgressBarTest, TheMarqueeFollowsTheIdleTimes) {
    m_bar->SetMode(2);
    m_bar->SetIdleDelay(5000);
    m_bar->StartAnimation();
    ASSERT_TRUE(m_bar->IsAnimationRunning());

    // No position yet: 1 s from the start of the animation.
    m_now = 10900;
    letTicksPass();
    EXPECT_FALSE(m_bar->IsMarqueeActive());
    m_now = 11001;
    ASSERT_TRUE(runUntil([&] { return m_bar->IsMarqueeActive(); }));
    // Each tick moves it on by 5 percent of the width.
    const int from = m_bar->GetMarqueePosition();
    ASSERT_TRUE(runUntil([&] { return m_bar->GetMarqueePosition() != from; }));
    EXPECT_EQ(m_bar->GetMarqueePosition(), (from + 5) % 100);
    saveScreenshot(captureWindow(*m_frame), "progress-marquee");

    // A position ends it at the next tick; then it waits 5 s without a new position.
    m_now = 12000;
    m_bar->SetPos(30);
    ASSERT_TRUE(runUntil([&] { return !m_bar->IsMarqueeActive(); }));
    EXPECT_EQ(pixelAt(5, 10), fill());
    m_now = 16999;
    letTicksPass();
    EXPECT_FALSE(m_bar->IsMarqueeActive());
    m_now = 17001;
    ASSERT_TRUE(runUntil([&] { return m_bar->IsMarqueeActive(); }));

    // Finished as complete the bar is full at once; the animation ends a moment later
    // without holding up the GUI thread.
    m_bar->Finish(true);
    EXPECT_EQ(m_bar->GetPos(), 100);
    EXPECT_TRUE(m_bar->IsAnimationRunning());
    ASSERT_TRUE(runUntil([&] { return !m_bar->IsAnimationRunning(); }));
    EXPECT_FALSE(m_bar->IsMarqueeActive());
    EXPECT_EQ(pixelAt(290, 10), fill());
    m_bar->Finish(false);
    EXPECT_EQ(m_bar->GetPos(), 0);
    EXPECT_EQ(pixelAt(5, 10), ground());

    // Back at 0, the marquee comes 1 s after the last position above 0.
    m_bar->StartAnimation();
    m_now = 18000;
    letTicksPass();
    EXPECT_FALSE(m_bar->IsMarqueeActive());
    m_now = 18002;
    EXPECT_TRUE(runUntil([&] { return m_bar->IsMarqueeActive(); }));
    m_bar->StopAnimation();
    EXPECT_FALSE(m_bar->IsMarqueeActive());
}

// Finishing while the marquee runs shows the final state, full or empty, at once and keeps it
// until the animation has run out: the marquee does not come back over it meanwhile.
TEST_F(ProgressBarTest, FinishingOverARunningMarqueeShowsTheFinalStateAtOnce) {
    m_bar->SetMode(2);
    m_bar->SetIdleDelay(5000);
    struct SCase {
        const char* what;
        bool complete;
        int position;
    };
    // The content runs from x 1 for 297 pixels in chunks of 12 with gaps of 2: x 6 lies in the
    // first chunk and x 286 in the last whole one, further apart than the 4 chunks of a marquee.
    for (const SCase row : {SCase{"complete", true, 0}, SCase{"not complete", false, 40}}) {
        SCOPED_TRACE(row.what);
        m_bar->SetPos(row.position);
        m_bar->StartAnimation();
        m_now = m_now + 10000;
        ASSERT_TRUE(runUntil([&] { return m_bar->IsMarqueeActive(); }));

        m_bar->Finish(row.complete);
        const wxColour shown = row.complete ? fill() : ground();
        EXPECT_FALSE(m_bar->IsMarqueeActive());
        EXPECT_EQ(pixelAt(6, 10), shown);
        EXPECT_EQ(pixelAt(286, 10), shown);
        bool marqueeAgain = false;
        ASSERT_TRUE(runUntil([&] {
            marqueeAgain = marqueeAgain || m_bar->IsMarqueeActive();
            return !m_bar->IsAnimationRunning();
        }));
        EXPECT_FALSE(marqueeAgain);
        EXPECT_EQ(pixelAt(6, 10), shown);
        EXPECT_EQ(pixelAt(286, 10), shown);
    }
}

// A finished bar is on the display before the GUI thread paints again: a new position alone
// waits for the next paint, a finish draws the bar itself at once.
TEST_F(ProgressBarTest, FinishingDrawsTheFinalStateBeforeTheNextPaint) {
    m_bar->SetPos(0);
    EXPECT_EQ(pixelAt(290, 10), ground());
    m_bar->SetPos(100);
    EXPECT_EQ(pixelNow(290, 10), ground());
    m_bar->Finish(true);
    EXPECT_EQ(pixelNow(290, 10), fill());
    m_bar->Finish(false);
    EXPECT_EQ(pixelNow(290, 10), ground());
    EXPECT_EQ(pixelNow(5, 10), ground());
}

TEST_F(ProgressBarTest, ModeZeroShowsOnlyTheFill) {
    m_bar->SetMode(0);
    m_bar->SetPos(50);
    m_bar->StartAnimation();
    m_now = 100000;
    letTicksPass();
    EXPECT_TRUE(m_bar->IsAnimationRunning());
    EXPECT_FALSE(m_bar->IsMarqueeActive());
    // 300 pixels: the content is 297 wide from x 1, half of it ends at x 149; the chunks are
    // 12 wide with gaps of 2.
    EXPECT_EQ(pixelAt(1, 10), fill());
    EXPECT_EQ(pixelAt(13, 10), ground());
    EXPECT_EQ(pixelAt(141, 10), fill());
    EXPECT_EQ(pixelAt(160, 10), ground());
    // The trough's line frames the bar, under the empty part too.
    const wxColour line = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNSHADOW);
    EXPECT_EQ(pixelAt(0, 10), line);
    EXPECT_EQ(pixelAt(5, 0), line);
    EXPECT_EQ(pixelAt(250, 19), line);
    EXPECT_EQ(pixelAt(250, 10), ground());
}

TEST_F(ProgressBarTest, PositionsStayInTheRangeAndAnEmptyRangeShowsNothing) {
    m_bar->SetPos(250);
    EXPECT_EQ(m_bar->GetPos(), 100);
    m_bar->SetPos(-5);
    EXPECT_EQ(m_bar->GetPos(), 0);
    m_bar->SetRange(0, 0);
    m_bar->SetPos(10);
    EXPECT_EQ(pixelAt(5, 10), ground());
}

TEST_F(ProgressBarTest, ResizingDrawsAtTheNewSize) {
    m_bar->SetPos(100);
    EXPECT_EQ(pixelAt(290, 10), fill());
    m_frame->SetClientSize(532, 76);
    m_bar->SetSize(500, 20);
    yieldToEvents();
    // The last whole chunk of 497 pixels of content starts at x 477.
    EXPECT_EQ(pixelAt(480, 10), fill());
    EXPECT_EQ(pixelAt(498, 10), ground());
}

}  // namespace
