// The wait window over the program's main window in the program's default skin: the skin's
// waiting picture in its corner, the skin's frame, and a progress variant driven by the
// application's feedback sink.
#include <gtest/gtest.h>

#include <wx/button.h>

#include "kelvad/engine/feedback/AppFeedbackHost.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/PleaseWait.h"
#include "kelvad/engine/feedback/PleaseWaitDlg.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::waitFor;

class WaitDialogSkin : public ::testing::Test, public insertpagestest::CInsertWindow {};

TEST_F(WaitDialogSkin, TheWaitWindowWearsTheProgramsSkin) {
    {
        CPleaseWait wait("Please wait...\n\nLoading Plugins...", 0,
                         CPleaseWait::kCancellable | CPleaseWait::kInThread, -1, true, window);
        wait.PumpMessages();
        CPleaseWaitDlg* const dialog = wait.GetDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(window->IsEnabled());
        // The default skin has the waiting picture without a border of its own.
        EXPECT_TRUE(dialog->GetBackground().IsOk());
        EXPECT_FALSE(dialog->ImageHasBorder());
        EXPECT_TRUE(dialog->GetCancelButton()->IsShown());
        EXPECT_EQ(dialog->GetCancelButton()->GetLabel(), "&Cancel");
        saveScreenshot(captureWindow(*dialog), "wait-dialog");
    }
    EXPECT_TRUE(window->IsEnabled());

    // The engine's sink as the application answers it, on a virtual clock: it passes on
    // progress only a while after the last report.
    CAppFeedbackHost host;
    std::uint32_t now = 1000;
    const auto sink =
        vorx::Ref<CFeedback_Impl>::adopt(new CFeedback_Impl(host, [&now] { return now; }));
    CPleaseWait progress("Analyzing /home/user/Videos/holiday.mkv ...", 0,
                         CPleaseWait::kProgress | CPleaseWait::kInThread, -1, true, window, sink);
    progress.ShowDialog();
    auto* const dialog = static_cast<CProgressDlg*>(progress.GetDialog());
    ASSERT_NE(dialog, nullptr);
    now += 1000;
    sink->OnProgress(0, 1, 65);
    ASSERT_TRUE(waitFor([&] { return dialog->GetProgressBar()->GetPos() == 65; }));
    saveScreenshot(captureWindow(*dialog), "wait-dialog-progress");
}

}  // namespace
