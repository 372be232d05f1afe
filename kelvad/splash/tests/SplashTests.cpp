/*
 * Checks the splash in two layers: the timing rules on a simulated clock, where every millisecond
 * can be predicted, and the real window on the GUI test display. The sequence tests run
 * CSplashShowing over CFakeHost and compare its draws, sleeps and total time. The window tests
 * create CSplashWnd directly for size and look, then go through its static calls for the showing
 * that a process gets once. Since that state is static, the order of the steps in the last test
 * matters.
 */
#include "kelvad/splash/SplashWnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <wx/display.h>

#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::pinTestDpi;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

TEST(SplashSequence, TheWindowIsThePictureScaledToTheScreen) {
    struct Case {
        std::int32_t dpi;
        SSplashSize expected;
    };
    // Halves are cut off, not rounded: 221 at 144 DPI is 331.5 and gives 331, and 374 at 120 DPI
    // is 467.5 and gives 467.
    const Case cases[] = {
        {96, {374, 221}}, {120, {467, 276}}, {144, {561, 331}}, {192, {748, 442}}};
    for (const Case& c : cases) {
        EXPECT_EQ(splashWindowSize(CSplashWnd::kPictureSize, c.dpi), c.expected) << c.dpi;
    }
}

TEST(SplashSequence, PaintsShowThePartOfTheFadeThatHasPassed) {
    EXPECT_EQ(splashPaintOpacity(1000, 1000, 6000), 0);
    // Half of the 5000 ms has passed: 2500 x 255 / 5000 = 127.5, truncated to 127.
    EXPECT_EQ(splashPaintOpacity(3500, 1000, 6000), 127);
    EXPECT_EQ(splashPaintOpacity(6000, 1000, 6000), 255);
    // A paint after the fade's end is held at the end, so the opacity does not run past 255.
    EXPECT_EQ(splashPaintOpacity(9000, 1000, 6000), 255);
    const std::vector<std::int32_t> steps = splashFadeOpacities();
    // Steps of 8 from 0 stay below 255 up to 31 x 8 = 248, which makes 32 values; 255 itself is
    // not among them.
    ASSERT_EQ(steps.size(), 32u);
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(steps[1], 8);
    EXPECT_EQ(steps.back(), 248);
}

// A host on a clock of its own: drawing takes drawMs, sleeping moves the clock on.
class CFakeHost : public ISplashHost {
public:
    explicit CFakeHost(std::int64_t drawMs) : m_drawMs(drawMs) {}
    void Draw(std::int32_t opacity) override {
        drawn.push_back(opacity);
        now += m_drawMs;
    }
    std::int64_t Now() override { return now; }
    void Sleep(std::int64_t milliseconds) override {
        // Each call is kept as its own entry, so a test can check how often the showing slept as
        // well as how long.
        sleeps.push_back(milliseconds);
        now += milliseconds;
    }

    std::vector<std::int32_t> drawn;
    std::vector<std::int64_t> sleeps;
    // The clock does not start at zero, so a time since the first step cannot pass for a clock
    // reading. Tests also add to it directly to stand for work done between pumps.
    std::int64_t now = 10000;

private:
    std::int64_t m_drawMs;
};

TEST(SplashSequence, TheShowingKeepsTheStepAndDisplayTimes) {
    struct Case {
        bool fade;
        std::int32_t displayMs;
        std::int32_t stepMs;
        std::int64_t drawMs;
        std::size_t draws;
        std::int64_t stepSleep;   // -1: no sleep between steps
        std::int64_t finalSleep;  // -1: none
        std::int64_t total;
    };
    // In the first two rows each step draws for 10 ms and sleeps 50, so 32 steps end at 1920. That
    // is past 1500, so no final sleep follows; with 3000 there remain 1080. In the third row 32
    // drawings of 80 ms take 2560 and each step is already late when its turn comes.
    const Case cases[] = {
        // The start's arguments: the fade (32 x 60 ms) outlasts the display time.
        {true, 1500, 60, 10, 32, 50, -1, 1920},
        {true, 3000, 60, 10, 32, 50, 1080, 3000},
        // Drawing slower than a step: no sleep between steps.
        {true, 1500, 60, 80, 32, -1, -1, 2560},
        // Without fade: one opaque picture for exactly the display time plus the drawing.
        {false, 1500, 60, 10, 1, -1, 1500, 1510},
    };
    for (const Case& c : cases) {
        CFakeHost host(c.drawMs);
        runSplashShowing(host, c.fade, c.displayMs, c.stepMs);
        ASSERT_EQ(host.drawn.size(), c.draws);
        if (!c.fade) {
            EXPECT_EQ(host.drawn.front(), 255);
        } else {
            EXPECT_EQ(host.drawn, splashFadeOpacities());
        }
        std::size_t expectedSleeps = 0;
        if (c.stepSleep >= 0) {
            // The last step is also followed by a sleep for the rest of its own time, so there are
            // as many sleeps as draws, not one fewer.
            expectedSleeps += c.draws;
            EXPECT_EQ(host.sleeps.front(), c.stepSleep);
        }
        if (c.finalSleep >= 0) {
            ++expectedSleeps;
            EXPECT_EQ(host.sleeps.back(), c.finalSleep);
        }
        EXPECT_EQ(host.sleeps.size(), expectedSleeps) << c.displayMs << " " << c.drawMs;
        EXPECT_EQ(host.now - 10000, c.total);
    }
}

// The start works between pumps: a pump draws the due step only, each step keeps its place on
// the fade's time line (never before it), steps that came late catch up, and the fade keeps its
// length when the work between pumps overran a step.
TEST(SplashSequence, PumpsDrawTheDueStepAndFinishDrawsTheRest) {
    CFakeHost host(10);
    std::vector<std::int64_t> drawTimes;
    CSplashShowing showing(host, true, 1500, 60);
    const auto pump = [&] {
        const std::size_t before = host.drawn.size();
        showing.Pump();
        if (host.drawn.size() > before) {
            // The drawing has already moved the clock on by its 10 ms; taking them off gives the
            // moment the step began.
            drawTimes.push_back(host.now - 10);
        }
    };
    pump();
    ASSERT_EQ(host.drawn.size(), 1u) << "the first pump draws the first step";
    // The first step is drawn at 10000 and the second is due at 10060. After 5 and 20 ms of work
    // it is still early; after 30 more it is drawn at 10065. The 200 ms overrun leaves several
    // steps late, and the following pumps draw one each, at 10275, 10286, 10297 and 10308. The
    // last pump draws at 10418, which makes 7 in all.
    for (const std::int64_t work : {5, 20, 30, 200, 1, 1, 1, 100}) {
        host.now += work;
        pump();
    }
    EXPECT_TRUE(host.sleeps.empty()) << "a pump never sleeps";
    EXPECT_FALSE(showing.IsOver());
    EXPECT_EQ(drawTimes.size(), 7u);
    for (std::size_t i = 0; i < drawTimes.size(); ++i) {
        EXPECT_GE(drawTimes[i], 10000 + 60 * static_cast<std::int64_t>(i)) << i;
    }
    showing.Finish();
    EXPECT_EQ(host.drawn, splashFadeOpacities());
    EXPECT_TRUE(showing.IsOver());
    // The seventh step ended at 10428, behind the eighth's place at 10420. Finish draws that one
    // without sleeping and is then back on the time line.
    EXPECT_EQ(host.now - 10000, 1920) << "the fade keeps its 32 steps of 60 ms";
    showing.Pump();
    EXPECT_EQ(host.drawn.size(), 32u) << "nothing more to draw";

    CFakeHost longer(10);
    CSplashShowing display(longer, true, 3000, 60);
    display.Finish();
    EXPECT_EQ(longer.now - 10000, 3000) << "the display time outlasts the fade";

    CFakeHost opaque(10);
    CSplashShowing once(opaque, false, 1500, 60);
    once.Pump();
    // The single step is already drawn, so this pump must not read past the end of the steps.
    once.Pump();
    EXPECT_EQ(opaque.drawn, std::vector<std::int32_t>{255});
    opaque.now += 1000;
    EXPECT_FALSE(once.IsOver());
    // The drawing ended at 10010 and the work brought the clock to 11010, so Finish sleeps the 500
    // ms left until 11510.
    once.Finish();
    EXPECT_EQ(opaque.now - 10000, 1510);
    EXPECT_TRUE(once.IsOver());
}

class SplashWindow : public ::testing::Test {
protected:
    // Undoes the DPI and picture settings in the destructor, so they are reset even when an ASSERT
    // leaves a test early.
    ~SplashWindow() override {
        pinTestDpi(vanto::gui::win32::testing::kTestDpi);
        CSplashWnd::SetPictureFile(wxEmptyString);
    }
};

TEST_F(SplashWindow, ShowsTheProgramsPictureCentredOnTheScreen) {
    // Create is called directly, past BeginSplashScreen, so this window does not use up the one
    // showing of the process.
    auto* splash = new CSplashWnd;
    ASSERT_TRUE(splash->Create(nullptr));
    EXPECT_TRUE(vanto::gui::win32::testing::waitFor(
        [&] { return splash->GetClientSize() == wxSize(374, 221); }));
    EXPECT_FALSE(splash->HasFlag(wxCAPTION));
    EXPECT_TRUE(splash->HasFlag(wxSTAY_ON_TOP));
    const wxRect screen = wxDisplay(0u).GetGeometry();
    const wxRect window = splash->GetScreenRect();
    // One pixel of tolerance covers the halves lost in the integer divisions.
    EXPECT_NEAR(window.x + window.width / 2, screen.x + screen.width / 2, 1);
    EXPECT_NEAR(window.y + window.height / 2, screen.y + screen.height / 2, 1);
    {
        wxClientDC dc(splash);
        // Create sets the window fully transparent where the display allows it; drawing at 255
        // makes it visible as well as painting the picture.
        splash->Draw(dc, 255);
    }
    const wxImage shot = captureWindow(*splash);
    ASSERT_EQ(shot.GetSize(), wxSize(374, 221));
    saveScreenshot(shot, "splash");
    // The blue band of the picture fills the corner, the disc its left half.
    EXPECT_LT(shot.GetRed(4, 4), 80);
    EXPECT_GT(shot.GetBlue(4, 4), 150);
    EXPECT_GT(shot.GetRed(92, 80), 200) << "the disc";
    splash->Destroy();
    // Destroy on a top-level window defers the deletion, so events must run before the next window
    // is made.
    yieldToEvents();

    pinTestDpi(144);
    auto* large = new CSplashWnd;
    ASSERT_TRUE(large->Create(nullptr));
    EXPECT_TRUE(vanto::gui::win32::testing::waitFor(
        [&] { return large->GetClientSize() == wxSize(561, 331); }));
    large->Destroy();
    yieldToEvents();
}

TEST_F(SplashWindow, IsShownOnceWhenEnabledAndNotWithoutItsPicture) {
    using Clock = std::chrono::steady_clock;
    auto timed = [](bool fade, int displayMs, int stepMs) {
        const Clock::time_point start = Clock::now();
        CSplashWnd::ShowSplashScreen(fade, displayMs, stepMs, nullptr);
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    };
    // The limit of 200 ms lies well below the 400 ms display time, so a splash that did show would
    // fail here.
    EXPECT_LT(timed(false, 400, 60), 200) << "not enabled: nothing is shown";
    EXPECT_FALSE(CSplashWnd::WasShown());

    CSplashWnd::EnableSplashScreen(true);
    CSplashWnd::SetPictureFile("/no/such/picture.png");
    EXPECT_LT(timed(false, 400, 60), 200) << "without the picture nothing is shown";
    // A failed Create returns before the shown flag is set, which leaves the showing below still
    // possible.
    EXPECT_FALSE(CSplashWnd::WasShown());
    CSplashWnd::SetPictureFile(wxEmptyString);

    // The fade ended from the event loop, as the start does: 32 steps of at least 5 ms, then
    // what remains of the display time; the window is gone when it reports so.
    const Clock::time_point start = Clock::now();
    ASSERT_TRUE(CSplashWnd::BeginSplashScreen(true, 400, 5, nullptr));
    EXPECT_TRUE(CSplashWnd::IsSplashScreenShown());
    CSplashWnd::PumpSplashScreen();
    bool gone = false;
    CSplashWnd::EndSplashScreenLater([&] { gone = true; });
    // EndSplashScreenLater just stores the callback and starts the timer, so nothing can report
    // the end until events run.
    EXPECT_FALSE(gone) << "the showing is not over yet";
    EXPECT_TRUE(vanto::gui::win32::testing::waitFor([&] { return gone; }));
    EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count(),
              400);
    EXPECT_TRUE(CSplashWnd::WasShown());
    EXPECT_FALSE(CSplashWnd::IsSplashScreenShown());
    for (const wxWindow* window : wxTopLevelWindows) {
        // A destroyed frame may still be in the list until its deferred deletion, so being hidden
        // or marked for deletion is enough.
        EXPECT_TRUE(window->IsBeingDeleted() || !window->IsShown())
            << "the window is gone when the showing reports its end";
    }
    EXPECT_LT(timed(false, 400, 60), 200) << "a second showing does nothing";
    EXPECT_FALSE(CSplashWnd::BeginSplashScreen(true, 400, 5, nullptr));
    bool goneAtOnce = false;
    CSplashWnd::EndSplashScreenLater([&] { goneAtOnce = true; });
    EXPECT_TRUE(goneAtOnce) << "without a splash the end is reported at once";
}

}  // namespace
