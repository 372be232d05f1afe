// The overwrite options dialog as a real window in the program's own skin, driven through its
// events: each policy checks its radio button and enables the ask check box only when files
// can be overwritten, clicks change the policy, OK hands back what was chosen (the ask flag
// also under "never"), Cancel and the close box keep the caller's values; with a screenshot.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>

#include "kelvad/backup/dialogs/RestoreBackupOverwriteOptionsDlg.h"
#include "kelvad/backup/dialogs/tests/BackupDialogsTestSupport.h"

namespace {

using namespace dialogs_test;
using backupdialogs_test::whileModalEnded;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;
using Dlg = CRestoreBackupOverwriteOptionsDlg;

// The skin is a fixture member, so it is in place before a test body runs and outlives the
// dialogs, which are locals of that body.
class RestoreOverwriteOptionsDlgTest : public ::testing::Test {
protected:
    // Handles events still queued by the closed dialogs while the skin exists, since gtest calls
    // TearDown before it destroys the fixture.
    void TearDown() override { yieldToEvents(); }

    // Stands in for a user's click. Setting a wxRadioButton's value from code sends no event, so
    // the dialog's handler would not hear of it; the event is therefore built by hand with the
    // button as its source. ProcessEvent runs the handlers before it returns, so a test can check
    // the outcome on its next line.
    static void Choose(wxRadioButton& option) {
        option.SetValue(true);
        wxCommandEvent event(wxEVT_RADIOBUTTON, option.GetId());
        event.SetEventObject(&option);
        event.SetInt(1);
        option.GetEventHandler()->ProcessEvent(event);
    }

    controlstest::CShippedSkin skin;
};

TEST_F(RestoreOverwriteOptionsDlgTest, EachPolicyChecksItsRadioAndEnablesAskingWhenItOverwrites) {
    struct {
        int policy;
        int checked;
        bool askEnabled;
    } const cases[] = {
        {Dlg::kPolicyNever, Dlg::kNeverId, false},
        {Dlg::kPolicyAlways, Dlg::kAlwaysId, true},
        {Dlg::kPolicyOlder, Dlg::kOlderId, true},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.policy);
        Dlg dialog;
        dialog.SetPolicy(entry.policy);
        // Set in all three cases, also under "never", so that the checks below show that disabling
        // the box neither unticks it nor loses the flag.
        dialog.SetAskBeforeOverwrite(1);
        int result = 0;
        EXPECT_TRUE(whileModalEnded<Dlg>(
            [&] { result = dialog.DoModal(); },
            [&](Dlg& shown) {
                // Comparing with the expected id covers the unchecked buttons too: for
                // kPolicyOlder the three expectations are false, false and true.
                for (const int id : {Dlg::kNeverId, Dlg::kAlwaysId, Dlg::kOlderId}) {
                    EXPECT_EQ(shown.GetRadio(id)->GetValue(), id == entry.checked) << id;
                }
                EXPECT_EQ(shown.GetAskBox()->IsEnabled(), entry.askEnabled);
                EXPECT_TRUE(shown.GetAskBox()->GetValue());
                press(shown, wxID_OK);
            }));
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dialog.GetPolicy(), entry.policy);
        EXPECT_EQ(dialog.GetAskBeforeOverwrite(), 1) << "kept also when it cannot be changed";
    }
}

TEST_F(RestoreOverwriteOptionsDlgTest, ClicksChangeThePolicyAndOkHandsItBack) {
    Dlg dialog;
    EXPECT_TRUE(whileModalEnded<Dlg>(
        [&] { EXPECT_EQ(dialog.DoModal(), wxID_OK); },
        [&](Dlg& shown) {
            EXPECT_EQ(utf8(shown.GetTitle()), "Overwrite Options");
            EXPECT_EQ(utf8(shown.FindWindow(Dlg::kGroupId)->GetLabel()),
                      "When should files be overwritten?");
            EXPECT_EQ(utf8(shown.GetRadio(Dlg::kOlderId)->GetLabel()),
                      "Overwrite only files that are older than their backup.");
            EXPECT_EQ(utf8(shown.GetRadio(Dlg::kAlwaysId)->GetLabel()),
                      "Always overwrite files with their backup.");
            EXPECT_EQ(utf8(shown.GetRadio(Dlg::kNeverId)->GetLabel()),
                      "Do not overwrite any files.");
            EXPECT_EQ(utf8(shown.GetAskBox()->GetLabel()), "Ask before overwriting any files");
            EXPECT_EQ(utf8(shown.GetOkButton()->GetLabel()), "&OK");
            EXPECT_EQ(utf8(shown.GetCancelButton()->GetLabel()), "&Cancel");
            // No policy was set on this dialog, so this checks the state it starts with, in which
            // asking is not on offer.
            EXPECT_FALSE(shown.GetAskBox()->IsEnabled());
            // An overwriting policy has to be chosen before the tick, because the ask box is
            // disabled until then.
            Choose(*shown.GetRadio(Dlg::kOlderId));
            EXPECT_TRUE(shown.GetAskBox()->IsEnabled());
            tick(*shown.GetAskBox());
            // Refresh only marks the window as needing paint; Update paints it at once, and the
            // yield handles what is still queued, so the capture shows the new radio button and
            // tick.
            shown.Refresh();
            shown.Update();
            yieldToEvents();
            saveScreenshot(captureWindow(shown), "restore-overwrite-options");
            // Moves from one overwriting policy to another after the tick; the checks after the
            // dialog expect the last policy together with the tick made under the earlier one.
            Choose(*shown.GetRadio(Dlg::kAlwaysId));
            press(shown, wxID_OK);
        }));
    EXPECT_EQ(dialog.GetPolicy(), Dlg::kPolicyAlways);
    EXPECT_EQ(dialog.GetAskBeforeOverwrite(), 1);
}

TEST_F(RestoreOverwriteOptionsDlgTest, CancelAndTheCloseBoxAnswerCancel) {
    for (const bool closeBox : {false, true}) {
        Dlg dialog;
        dialog.SetPolicy(Dlg::kPolicyOlder);
        int result = 0;
        EXPECT_TRUE(whileModalEnded<Dlg>([&] { result = dialog.DoModal(); },
                                         [&](Dlg& shown) {
                                             // A different policy is chosen first, so the dialog
                                             // is left with a pending change on both ways out.
                                             Choose(*shown.GetRadio(Dlg::kNeverId));
                                             if (closeBox) {
                                                 // Close sends the close event that the title bar's
                                                 // box also causes, while the other branch goes
                                                 // through the Cancel button.
                                                 shown.Close();
                                             } else {
                                                 press(shown, wxID_CANCEL);
                                             }
                                         }));
        EXPECT_EQ(result, wxID_CANCEL) << closeBox;
    }
}

}  // namespace
