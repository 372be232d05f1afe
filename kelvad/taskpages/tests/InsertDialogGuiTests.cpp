// The insert, analyze and reinsert dialogs over four fake drives: OK only while the medium is
// accepted, the tree in place of the animation once a disc is there, the tools menu's route
// to the analyze dialog, and the reinsert dialog's questions (none for the right disc already
// in the recorder, the overwrite question for a rewritable disc with data).
#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/app/DeviceRecord.h"
#include "kelvad/app/ToolsCommands.h"
#include "kelvad/controls/ResizeToFitButton.h"
#include "kelvad/taskpages/DriveInfoTree.h"
#include "kelvad/taskpages/InsertDiscAnalyzeDlg.h"
#include "kelvad/taskpages/InsertDiscDlg.h"
#include "kelvad/taskpages/ReinsertDlg.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/FakeMedia.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "platform/scsi/fake/FakeMmcDrive.h"

namespace {

using insertpagestest::chooseEntry;
using insertpagestest::click;
using insertpagestest::entryOf;
using insertpagestest::FakeSlot;
using insertpagestest::placeAwayFromPointer;
using insertpagestest::runModally;
using insertpagestest::waitUpTo;
using insertpagestest::whenInitialised;
using pelk2::testsupport::kBlankCdR;
using pelk2::testsupport::kBlankDvdR;
using pelk2::testsupport::kDvdPlusRwWithData;
using pelk2::testsupport::kEmptyDrive;
using taskpagestest::twoSessionCdR;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// Dialogs that open are noted by class and answered with Cancel, unseen.
class CDialogNotes : public wxModalDialogHook {
public:
    // wxWidgets consults registered hooks before it shows a modal dialog, and this one is
    // registered for just the object's lifetime. Declare it ahead of the call that may open a
    // dialog, or that call would wait in a real modal loop for a user.
    CDialogNotes() { Register(); }
    ~CDialogNotes() override { Unregister(); }
    int Enter(wxDialog* dialog) override {
        opened.push_back(dialog);
        // The cast also matches classes derived from CInsertDiscAnalyzeDlg. Another dialog is
        // listed in opened all the same but adds 0 here.
        analyze += dynamic_cast<CInsertDiscAnalyzeDlg*>(dialog) != nullptr ? 1 : 0;
        // Any value but wxID_NONE makes ShowModal return that value at once, without showing the
        // dialog.
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
    // Meant for counting: a noted dialog may be destroyed by the time the test looks, so the
    // pointers must not be followed.
    std::vector<wxDialog*> opened;
    int analyze = 0;
};

class InsertDialogGui : public ::testing::Test, public insertpagestest::CInsertApp {
protected:
    void choose(const SInsertDialogControls& controls, FakeSlot slot) {
        const int entry = entryOf(*controls.drives, slot);
        // A failed ASSERT leaves only this helper, not the test that called it; the test would go
        // on with the drive that was chosen before.
        ASSERT_GE(entry, 0);
        chooseEntry(*controls.drives, entry);
    }
    // The recorder of the slot's drive becomes the application's current recorder.
    void useRecorder(FakeSlot slot) {
        const auto& manager = app->GetEngineManager();
        for (std::int32_t i = 0; i < manager->GetRecorderCount(); ++i) {
            const auto recorder = vorx::Ref<vorx::IRecorder>::adopt(manager->GetRecorder(i));
            const SDeviceRecord record = readDeviceRecord(recorder.get());
            // The product text is looked for inside the device name, not compared with the whole
            // of it, and the first recorder that contains it wins.
            if (record.deviceName.find(pelk2::testsupport::CFakeDriveSet::product(slot)) !=
                std::string::npos) {
                app->SetCurrentRecorder(recorder);
                return;
            }
        }
        // Reached only when no recorder matched. The failure is recorded, but the test goes on
        // with the current recorder unchanged.
        ADD_FAILURE() << "no recorder for " << pelk2::testsupport::CFakeDriveSet::product(slot);
    }
};

TEST_F(InsertDialogGui, TheInsertDialogEnablesOkOnlyForAnAcceptedMediumAndKeepsIt) {
    CInsertDiscDlg dialog(*app, kInsertAnyDisc, nullptr);
    dialog.SetInstructionText(u"Please insert a disc with the content to import.");
    // The lambda runs while the dialog is modal, and its click on OK is what ends the run. The
    // result and the state that outlives the run are checked after it.
    const int result = runModally(dialog, [&] {
        const SInsertDialogControls& c = dialog.GetControls();
        EXPECT_EQ(c.instruction->GetLabel(), "Please insert a disc with the content to import.");
        EXPECT_EQ(c.driveLabel->GetLabel(), "Drive:");
        choose(c, kEmptyDrive);
        // Waiting for the empty drive's verdict gives the next check its meaning: before any
        // evaluation OK could be disabled merely because nothing had been looked at yet.
        EXPECT_TRUE(waitUpTo(5000, [&] { return dialog.GetState() == kStateNoMedium; }));
        EXPECT_FALSE(c.ok->IsEnabled());
        choose(c, kBlankDvdR);
        // The button is awaited, not the state, so that both the evaluation and the window's
        // reaction to it are covered before OK is clicked.
        EXPECT_TRUE(waitUpTo(5000, [&] { return c.ok->IsEnabled(); }));
        placeAwayFromPointer(dialog);
        saveScreenshot(captureWindow(dialog), "insert-dialog");
        click(*c.ok);
    });
    EXPECT_EQ(result, wxID_OK);
    // The monitor has ended here, yet the medium that was accepted can still be fetched by the
    // dialog's caller.
    EXPECT_TRUE(dialog.GetAcceptedMedium());
    // The run is over: nothing is watched, the list let its drives go.
    EXPECT_FALSE(dialog.IsMonitorRunning());
    EXPECT_EQ(dialog.GetControls().drives->GetCount(), 0u);
}

TEST_F(InsertDialogGui, TheAnalyzeDialogShowsTheDiscsStructureInPlaceOfTheAnimation) {
    // The slot's own disc is replaced before the dialog exists. From here on kBlankCdR only names
    // the drive; the disc in it is recorded and has two sessions.
    drives.drive(kBlankCdR).insertDisc(twoSessionCdR());
    CInsertDiscAnalyzeDlg dialog(*app, kInsertAnyDisc, nullptr);
    runModally(dialog, [&] {
        const SInsertDialogControls& c = dialog.GetControls();
        EXPECT_NE(c.instruction->GetLabel().Find("you want to analyze."), wxNOT_FOUND);
        // The empty drive comes first to show the starting picture, animation visible and no tree,
        // so that the swap after the next choice is seen as a change.
        choose(c, kEmptyDrive);
        EXPECT_TRUE(waitUpTo(5000, [&] { return dialog.GetState() == kStateNoMedium; }));
        EXPECT_FALSE(dialog.IsTreeShown());
        EXPECT_TRUE(c.animation->IsShown());
        choose(c, kBlankCdR);
        EXPECT_TRUE(waitUpTo(5000, [&] { return dialog.IsTreeShown(); }));
        EXPECT_FALSE(c.animation->IsShown());
        EXPECT_EQ(dialog.GetTree()->GetInfoRoots().size(), 2u);
        placeAwayFromPointer(dialog);
        saveScreenshot(captureWindow(dialog), "analyze-dialog");
        click(*c.ok);
    });
    EXPECT_FALSE(dialog.IsMonitorRunning());
}

TEST_F(InsertDialogGui, TheToolsMenusAnalyzeCommandOpensTheAnalyzeDialog) {
    // Needed before the command is sent, since the command is expected to reach the task pages'
    // dialog through what is installed here.
    InstallTaskPages(*app);
    CDialogNotes notes;
    EXPECT_TRUE(app->OnToolsCommand(kCmdAnalyzeDisc));
    EXPECT_EQ(notes.analyze, 1);
    // Nothing went through the application's message list either: the dialog is the command's only
    // visible effect.
    EXPECT_TRUE(app->shown.empty());
}

TEST_F(InsertDialogGui, ReinsertAsksNothingWhenTheRightDiscIsInTheRecorder) {
    useRecorder(kBlankDvdR);
    // The hook proves that no dialog opens, and if one did, it would be cancelled and fail the
    // check below instead of blocking the run.
    CDialogNotes notes;
    CReinsertDlg dialog(*app, kInsertAnyDisc, nullptr);
    const vorx::Ref<vorx::IDiscInfo> disc = dialog.Run();
    ASSERT_TRUE(disc);
    EXPECT_EQ(disc->GetDiscType(), 5);
    EXPECT_TRUE(notes.opened.empty());
    EXPECT_TRUE(app->shown.empty());
}

TEST_F(InsertDialogGui, ReinsertAsksBeforeItHandsBackARewritableDiscWithData) {
    useRecorder(kDvdPlusRwWithData);
    struct Row {
        int answer;
        bool handedBack;
    };
    // Yes hands the disc back and opens nothing. No gives an empty reference after one further
    // dialog, which the hook cancels.
    for (const Row row : {Row{CKelvadApp::kIdYes, true}, Row{CKelvadApp::kIdNo, false}}) {
        SCOPED_TRACE(row.answer);
        // The application object serves both rows. Without clearing, the second row would find two
        // questions in the list and read the style of the first.
        app->shown.clear();
        app->styles.clear();
        // The answer must be in place before Run, because the question is asked and answered
        // inside that call.
        app->answer = row.answer;
        CDialogNotes notes;
        CReinsertDlg dialog(*app, kInsertAnyDisc, nullptr);
        const vorx::Ref<vorx::IDiscInfo> disc = dialog.Run();
        // Fatal on purpose: the next check reads the first style, which needs the one question to
        // have been asked.
        ASSERT_EQ(app->shown.size(), 1u);
        EXPECT_EQ(app->styles[0], 0x34u);
        EXPECT_EQ(static_cast<bool>(disc), row.handedBack);
        // Refused, the dialog asks for another disc (here: cancelled).
        EXPECT_EQ(notes.opened.size(), row.handedBack ? 0u : 1u);
    }
}

TEST_F(InsertDialogGui, ReinsertWaitsForTheNextDiscAndCanGoBackToTheWriteOptions) {
    useRecorder(kEmptyDrive);
    CReinsertDlg dialog(*app, kInsertAnyDisc | kInsertNextDiscFlag, nullptr);
    dialog.SetHeading(u"Please insert the next disc");
    dialog.SetMessage(u"Disc 2 of 3\nThe job goes on with it.");
    // A lone line feed is stored as carriage return and line feed, so the text read back is one
    // character longer than the text set.
    EXPECT_EQ(dialog.GetMessage(), vanto::String(u"Disc 2 of 3\r\nThe job goes on with it."));
    // Run opens the dialog itself and returns only after it closes, so the steps to take inside it
    // have to be handed over beforehand.
    whenInitialised(dialog, [&] {
        const SInsertDialogControls& c = dialog.GetControls();
        EXPECT_TRUE(waitUpTo(5000, [&] { return dialog.GetState() == kStateNoMedium; }));
        EXPECT_TRUE(c.extra->IsShown());
        EXPECT_EQ(c.extra->GetLabel(), "Go back to change Write Options...");
        // Too early: OK is locked out for a while.
        click(*c.ok);
        // The click had no effect, as the dialog is still open for the checks that follow. The
        // running timer is the sign of the lockout; an empty drive alone would also leave OK
        // disabled.
        EXPECT_FALSE(c.ok->IsEnabled());
        EXPECT_TRUE(dialog.GetOkTimer().IsRunning());
        placeAwayFromPointer(dialog);
        saveScreenshot(captureWindow(dialog), "reinsert-dialog");
        click(*c.extra);
    });
    // Run yields no disc when the extra button closes the dialog. WantsWriteOptions is what tells
    // this way out from a plain cancel.
    EXPECT_FALSE(dialog.Run());
    EXPECT_TRUE(dialog.WantsWriteOptions());
    EXPECT_FALSE(dialog.IsMonitorRunning());
}

}  // namespace
