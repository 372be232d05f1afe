// The wait window on the test display: shown only after its delay, kept painted while the
// work runs on a worker, cancelled by its button, and its progress bar driven by the engine's
// feedback sink.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/frame.h>
#include "kelvad/engine/feedback/ProgressCtrlEx.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/PleaseWaitDlg.h"
#include "kelvad/engine/feedback/tests/FakeFeedbackHost.h"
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

TEST(PleaseWait, AShortWorkShowsNoWindow) {
    CPleaseWait wait("Checking files...", 500, 0);
    std::atomic<bool> workedOffTheGuiThread{false};
    wait.Run([&] {
        workedOffTheGuiThread = !wxThread::IsMain();
        std::this_thread::sleep_for(300ms);
    });
    EXPECT_TRUE(workedOffTheGuiThread);
    EXPECT_EQ(wait.GetDialog(), nullptr);
    EXPECT_TRUE(wxIsBusy());
}

TEST(PleaseWait, ALongWorkShowsTheWindowAndTheUserCancelsIt) {
    std::atomic<bool> shownWhileWorking{false};
    {
        CPleaseWait wait("Please wait...\n\nEnumerating Drives", 100, CPleaseWait::kCancellable);
        wait.Run([&] {
            // Past the delay the GUI thread shows the window and serves it while this thread
            // is busy; the user's press reaches it there.
            std::this_thread::sleep_for(400ms);
            wxTheApp->CallAfter([&wait, &shownWhileWorking] {
                CPleaseWaitDlg* const dialog = wait.GetDialog();
                if (dialog == nullptr) {
                    return;
                }
                shownWhileWorking = dialog->IsShown() && dialog->GetCancelButton()->IsShown();
                saveScreenshot(captureWindow(*dialog), "please-wait");
                pressCancel(*dialog);
            });
            const auto until = std::chrono::steady_clock::now() + 10s;
            while (!wait.IsCancelled() && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(10ms);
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
    wait.GetDialog()->Cancel();
    EXPECT_FALSE(wait.IsCancelled());
}

TEST(PleaseWait, InThreadTheMainWindowWaitsUntilTheEnd) {
    wxFrame* const main = new wxFrame(nullptr, wxID_ANY, "Tarnwell");
    main->Show();
    {
        CPleaseWait wait("Please wait...\n\nLoading Plugins...", 750,
                         CPleaseWait::kCancellable | CPleaseWait::kInThread, -1, true, main);
        EXPECT_FALSE(main->IsEnabled());
        wait.PumpMessages();
        EXPECT_EQ(wait.GetDialog(), nullptr);
        std::this_thread::sleep_for(800ms);
        wait.PumpMessages();
        ASSERT_NE(wait.GetDialog(), nullptr);
        EXPECT_TRUE(wait.GetDialog()->IsShown());
        EXPECT_EQ(wait.GetDialog()->GetLines().size(), 3u);
        wait.SetText("One line");
        EXPECT_EQ(wait.GetDialog()->GetLines(), std::vector<wxString>{"One line"});
        pressCancel(*wait.GetDialog());
        EXPECT_TRUE(wait.IsCancelled());
        wait.ResetCancel();
        EXPECT_FALSE(wait.IsCancelled());
        wait.SetVisible(false);
        EXPECT_FALSE(wait.GetDialog()->IsShown());
    }
    EXPECT_TRUE(main->IsEnabled());
    main->Destroy();
    yieldToEvents();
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
        EXPECT_EQ(dialog->GetProgressBar()->GetPos(), 0);
        now += 1000;
        sink->OnProgress(0, 1, 40);
        ASSERT_TRUE(waitFor([&] { return dialog->GetLastPercent() == 40; }));
        EXPECT_EQ(dialog->GetProgressBar()->GetPos(), 40);
        saveScreenshot(captureWindow(*dialog), "please-wait-progress");
    }
    // The window is gone and no longer the sink's target: nothing reaches it.
    now += 1000;
    sink->OnProgress(0, 1, 60);
    yieldToEvents();
}

}  // namespace
