// The wait window on the test display: shown only once its delay has passed (measured on a
// virtual clock), kept painted while the work runs on a worker, cancelled by its button, its
// progress bar driven by the engine's feedback sink, and its look taken from the skin.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/image.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/PleaseWaitDlg.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/tests/FakeFeedbackHost.h"
#include "kelvad/util/ImageConversion.h"
#include "kelvad/util/UtilHost.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using namespace std::chrono_literals;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// Presses the window's Cancel button as the user does, on the GUI thread.
void pressCancel(CPleaseWaitDlg& dialog) {
    wxButton* const button = dialog.GetCancelButton();
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->ProcessWindowEvent(click);
}

// A virtual millisecond clock the work and the GUI thread share.
struct SVirtualClock {
    std::atomic<std::uint32_t> now{50000};
    CPleaseWait::Clock clock() {
        return [this] { return now.load(); };
    }
};

// Lets the waiting GUI thread look at the work several times.
void letPollsPass() {
    std::this_thread::sleep_for(5 * CPleaseWait::kPollInterval);
}

TEST(PleaseWait, WorkerModeShowsTheWindowOnlyOnceTheDelayHasPassed) {
    struct SCase {
        std::int32_t delay;
        std::uint32_t workTakes;
        bool shown;
    };
    const SCase cases[] = {
        {500, 300, false}, {500, 499, false}, {500, 500, true}, {1500, 2000, true}, {0, 0, true},
    };
    for (const SCase& c : cases) {
        SVirtualClock time;
        const std::uint32_t start = time.now;
        CPleaseWait wait("Checking files...", c.delay, 0, -1, true, nullptr, {}, time.clock());
        std::atomic<bool> workedOffTheGuiThread{false};
        wait.Run([&] {
            workedOffTheGuiThread = !wxThread::IsMain();
            time.now = start + c.workTakes;
            letPollsPass();
        });
        EXPECT_TRUE(workedOffTheGuiThread);
        EXPECT_EQ(wait.GetDialog() != nullptr, c.shown) << c.delay << " ms, work " << c.workTakes;
        // The wait cursor shows for the wait's whole life.
        EXPECT_TRUE(wxIsBusy());
    }
    EXPECT_FALSE(wxIsBusy());
}

TEST(PleaseWait, AWorkerModeCancelHidesTheWindowAndLasts) {
    SVirtualClock time;
    std::atomic<bool> shownWhileWorking{false};
    {
        CPleaseWait wait("Please wait...\n\nEnumerating Drives", 100, CPleaseWait::kCancellable, -1,
                         true, nullptr, {}, time.clock());
        wait.Run([&] {
            // Before the delay nothing can be cancelled: there is no window to press.
            letPollsPass();
            EXPECT_FALSE(wait.IsCancelled());
            time.now += 101;
            // The GUI thread shows the window and serves it while this thread is busy; the
            // user's press reaches it there.
            const auto until = std::chrono::steady_clock::now() + 10s;
            while (!wait.IsCancelled() && std::chrono::steady_clock::now() < until) {
                wxTheApp->CallAfter([&wait, &shownWhileWorking] {
                    CPleaseWaitDlg* const dialog = wait.GetDialog();
                    if (dialog == nullptr || !dialog->IsShown() || wait.IsCancelled()) {
                        return;
                    }
                    shownWhileWorking = dialog->GetCancelButton()->IsShown();
                    pressCancel(*dialog);
                });
                std::this_thread::sleep_for(50ms);
            }
        });
        EXPECT_TRUE(shownWhileWorking);
        ASSERT_NE(wait.GetDialog(), nullptr);
        EXPECT_FALSE(wait.GetDialog()->IsShown());
        EXPECT_TRUE(wait.IsCancelled());
        // A cancel in worker mode lasts for the wait's life.
        wait.ResetCancel();
        EXPECT_TRUE(wait.IsCancelled());
        EXPECT_EQ(wait.GetDialog()->GetLines(),
                  (std::vector<wxString>{"Please wait...", "", "Enumerating Drives"}));
    }
    EXPECT_FALSE(wxIsBusy());
}

TEST(PleaseWait, WithoutTheCancelFlagThereIsNoCancel) {
    CPleaseWait wait("Loading...", 0, 0);
    wait.Run([&] { std::this_thread::sleep_for(100ms); });
    ASSERT_NE(wait.GetDialog(), nullptr);
    EXPECT_FALSE(wait.GetDialog()->GetCancelButton()->IsShown());
    wait.GetDialog()->OnCancel();
    EXPECT_FALSE(wait.IsCancelled());
}

TEST(PleaseWait, InThreadTheWindowComesAtTheFirstPumpAfterTheDelay) {
    SVirtualClock time;
    const std::uint32_t start = time.now;
    wxFrame* const main = new wxFrame(nullptr, wxID_ANY, "Tarnwell");
    main->Show();
    {
        CPleaseWait wait("Please wait...\n\nLoading Plugins...", 750,
                         CPleaseWait::kCancellable | CPleaseWait::kInThread, -1, true, main, {},
                         time.clock());
        // The main window is disabled at once.
        EXPECT_FALSE(main->IsEnabled());
        for (const std::uint32_t elapsed : {0u, 400u, 749u}) {
            time.now = start + elapsed;
            wait.PumpMessages();
            EXPECT_EQ(wait.GetDialog(), nullptr) << elapsed;
            EXPECT_FALSE(wait.IsCancelled());
        }
        time.now = start + 750;
        wait.PumpMessages();
        ASSERT_NE(wait.GetDialog(), nullptr);
        EXPECT_TRUE(wait.GetDialog()->IsShown());
        EXPECT_TRUE(wait.GetDialog()->GetCancelButton()->IsShown());
        EXPECT_EQ(wait.GetDialog()->GetLines().size(), 3u);
        wait.SetText("One line");
        EXPECT_EQ(wait.GetDialog()->GetLines(), std::vector<wxString>{"One line"});
        pressCancel(*wait.GetDialog());
        EXPECT_TRUE(wait.IsCancelled());
        EXPECT_FALSE(wait.GetDialog()->IsShown());
        // In-thread a cancel can be taken back.
        wait.ResetCancel();
        EXPECT_FALSE(wait.IsCancelled());
        wait.SetVisible(true);
        EXPECT_TRUE(wait.GetDialog()->IsShown());
        wait.SetVisible(false);
        EXPECT_FALSE(wait.GetDialog()->IsShown());
        EXPECT_FALSE(main->IsEnabled());
    }
    EXPECT_TRUE(main->IsEnabled());
    main->Destroy();
    yieldToEvents();
}

TEST(PleaseWait, ShowDialogShowsAtOnceWhateverTheDelay) {
    SVirtualClock time;
    CPleaseWait wait("Starting...", 100000, CPleaseWait::kInThread, -1, true, nullptr, {},
                     time.clock());
    wait.ShowDialog();
    ASSERT_NE(wait.GetDialog(), nullptr);
    EXPECT_TRUE(wait.GetDialog()->IsShown());
    // Not cancellable: no button, and the cursor over it is the wait cursor.
    EXPECT_FALSE(wait.GetDialog()->GetCancelButton()->IsShown());
    EXPECT_FALSE(wait.IsCancelled());
}

TEST(PleaseWait, TheProgressWindowFollowsTheEnginesProgress) {
    CFakeFeedbackHost host;
    std::uint32_t now = 1000;
    const auto sink = vorx::Ref<CFeedback_Impl>::adopt(new CFeedback_Impl(
        host, [&now] { return now; }, [] {}));
    {
        CPleaseWait wait("Writing the image...", 0, CPleaseWait::kProgress | CPleaseWait::kInThread,
                         -1, true, nullptr, sink);
        wait.ShowDialog();
        auto* const dialog = static_cast<CProgressDlg*>(wait.GetDialog());
        ASSERT_NE(dialog, nullptr);
        // The plain fill from 0 percent at once, no marquee.
        CProgressCtrlEx* const bar = dialog->GetProgressBar();
        EXPECT_EQ(bar->GetPos(), 0);
        EXPECT_EQ(bar->GetMode(), 0);
        int lower = -1;
        int upper = -1;
        bar->GetRange(lower, upper);
        EXPECT_EQ(lower, 0);
        EXPECT_EQ(upper, 100);
        now += 1000;
        sink->OnProgress(0, 1, 40);
        ASSERT_TRUE(waitFor([&] { return dialog->GetLastPercent() == 40; }));
        EXPECT_EQ(bar->GetPos(), 40);
        EXPECT_FALSE(bar->IsMarqueeActive());
    }
    // The window is gone and no longer the sink's target: nothing is posted to it.
    now += 1000;
    sink->OnProgress(0, 1, 60);
    yieldToEvents();
}

// The helpers' host of a test: the skin pictures and control-skin colours it is given.
class CSkinHost : public IUtilHost {
public:
    CSkinHost() { setUtilHost(this); }
    ~CSkinHost() override { setUtilHost(nullptr); }
    CSkinHost(const CSkinHost&) = delete;
    CSkinHost& operator=(const CSkinHost&) = delete;

    std::u16string FormatNumber(std::int64_t) override { return {}; }
    bool IsFeatureEnabled(std::uint32_t) override { return false; }
    vanto::P<vanto::gui::IImage> LoadSkinImage(const std::u16string& name, bool fallback) override {
        asked.push_back({name, fallback});
        const wxImage* const picture = name == u"wait"                 ? &wait
                                       : name == u"waitNoWindowBorder" ? &noBorder
                                                                       : nullptr;
        if (picture == nullptr || !picture->IsOk()) {
            return {};
        }
        return fromWxImage(*picture, vanto::gui::CRGBAPixelFormat::rgba32());
    }
    std::optional<std::uint32_t> GetControlSkinColour(int index) override {
        return index == 0 ? std::optional<std::uint32_t>(0x00203040)
                          : std::optional<std::uint32_t>(0x000000C0);
    }

    wxImage wait;
    wxImage noBorder;
    std::vector<std::pair<std::u16string, bool>> asked;
};

// A picture of one colour with a block of another in its top-right 60 x 61 corner.
wxImage cornerPicture(const wxColour& ground, const wxColour& corner) {
    wxImage picture(100, 80);
    picture.SetRGB(wxRect(0, 0, 100, 80), ground.Red(), ground.Green(), ground.Blue());
    picture.SetRGB(wxRect(40, 0, 60, 61), corner.Red(), corner.Green(), corner.Blue());
    return picture;
}

wxColour pixelOf(const wxImage& image, int x, int y) {
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST(PleaseWait, TheSkinGivesTheWindowItsLook) {
    const wxColour ground(240, 244, 248);
    const wxColour corner(47, 111, 208);
    // The control skin's colour 1 (0x00BBGGRR) frames a picture without its own border.
    const wxColour frame(0xC0, 0, 0);
    struct SCase {
        const char* name;
        bool hasWait;
        bool hasNoBorder;
        bool framed;
    };
    const SCase cases[] = {
        {"wait picture, framed", true, false, true},
        {"picture with its own border", true, true, false},
        {"no picture: the button face, framed", false, false, true},
    };
    for (const SCase& c : cases) {
        CSkinHost host;
        if (c.hasWait) {
            host.wait = cornerPicture(ground, corner);
        }
        if (c.hasNoBorder) {
            host.noBorder = cornerPicture(ground, corner);
        }
        CPleaseWait wait("Please wait...", 0, CPleaseWait::kInThread);
        wait.ShowDialog();
        CPleaseWaitDlg& dialog = *wait.GetDialog();
        // The border picture only from the current skin, the other one with the default's.
        ASSERT_FALSE(host.asked.empty()) << c.name;
        EXPECT_EQ(host.asked.front(), std::make_pair(std::u16string(u"waitNoWindowBorder"), false));
        if (!c.hasNoBorder) {
            EXPECT_EQ(host.asked.at(1), std::make_pair(std::u16string(u"wait"), true));
        }
        EXPECT_EQ(dialog.ImageHasBorder(), c.hasNoBorder) << c.name;
        const wxImage shown = captureWindow(dialog);
        const int right = shown.GetWidth() - 1;
        const int bottom = shown.GetHeight() - 1;
        // The frame's line at the edges.
        EXPECT_EQ(pixelOf(shown, 0, bottom / 2) == frame, c.framed) << c.name;
        EXPECT_EQ(pixelOf(shown, right, bottom) == frame, c.framed) << c.name;
        if (c.hasWait) {
            // The corner keeps its size at the top right; the rest stretches.
            EXPECT_EQ(pixelOf(shown, right - 30, 30), corner) << c.name;
            EXPECT_EQ(pixelOf(shown, right - 30, 70), ground) << c.name;
            EXPECT_EQ(pixelOf(shown, right - 70, 30), ground) << c.name;
        }
    }
}

}  // namespace
