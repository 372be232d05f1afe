// The erase page in the main window over the fake drives: the question first (declining starts
// nothing), a real erase of the DVD+RW with its progress bar and next steps, a stop left in
// the feedback sink by an earlier page that must not end the erase, a refused erase with the
// engine's reason, the way back for another medium and the insert page's Next caption.
#include <gtest/gtest.h>

#include <atomic>

#include <wx/button.h>
#include <wx/statbox.h>

#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/status/EraseStatusDlg.h"
#include "kelvad/status/tests/SimplePagesTestSupport.h"
#include "kelvad/taskmenu/MenuDescriptor.h"

namespace {

using pelk2::testsupport::kDvdPlusRwWithData;
using simplepagestest::CGate;
using simplepagestest::waitUpTo;
using vanto::gui::win32::testing::yieldToEvents;

constexpr std::uint32_t kQuestionNoDefault = 292;

class EraseStatusGui : public ::testing::Test, public simplepagestest::CPagesWindow {
protected:
    std::unique_ptr<CEraseStatusDlg> MakePage(CEraseStatusDlg::EraseStep step = {}) {
        return std::make_unique<CEraseStatusDlg>(*app, std::move(step));
    }
    bool Enabled(int button) const { return window->GetWizardButton(button)->IsEnabled(); }
    bool Finish(CEraseStatusDlg& page) {
        return waitUpTo(20000, [&] { return page.IsFinished(); });
    }
};

TEST_F(EraseStatusGui, DecliningTheQuestionErasesNothingAndStaysOnThePageBefore) {
    std::atomic<int> erases = 0;
    app->answer = CKelvadApp::kIdNo;
    CEraseStatusDlg& page = Host(MakePage([&] {
        ++erases;
        return true;
    }));
    yieldToEvents();
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_NE(app->shown[0].find("cannot be recovered once it is erased"), std::string::npos);
    EXPECT_EQ(app->shown[0].find('%'), std::string::npos) << "placeholders are expanded";
    EXPECT_EQ(app->styles[0], kQuestionNoDefault);
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex - 1);
    EXPECT_FALSE(page.IsWorkerRunning());
    EXPECT_EQ(erases, 0);
    EXPECT_TRUE(page.IsConfirming());
}

TEST_F(EraseStatusGui, ErasesTheRewritableDiscAndOffersTheNextSteps) {
    app->SetCurrentDrive(DriveOf(kDvdPlusRwWithData));
    app->SetEraseQuick(true);
    app->answer = CKelvadApp::kIdYes;
    CEraseStatusDlg& page = Host(MakePage());
    // While the erase runs the page cannot be left.
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
    EXPECT_FALSE(Enabled(wizard::kExit));
    EXPECT_FALSE(Enabled(wizard::kBack));
    EXPECT_FALSE(page.AreNextStepsShown());
    EXPECT_EQ(page.GetPageTitle(), "Erasing...");
    ASSERT_TRUE(Finish(page));
    yieldToEvents();
    EXPECT_TRUE(page.HasSucceeded()) << page.GetStatusText();
    EXPECT_EQ(page.GetStatusText(), "Erase completed successfully!");
    EXPECT_TRUE(page.GetPageTitle().empty());
    EXPECT_TRUE(page.AreNextStepsShown());
    EXPECT_TRUE(page.GetNextStepGroup()->IsShown());
    EXPECT_EQ(page.GetNextStepGroup()->GetLabel(), "Next Step:");
    EXPECT_TRUE(Enabled(wizard::kExit));
    EXPECT_TRUE(Enabled(wizard::kBack));
    EXPECT_EQ(page.GetProgressBar()->GetPos(), 100);
    // The drive was really erased and then ejected (the default of the eject setting).
    auto& drive = drives.drive(kDvdPlusRwWithData);
    EXPECT_GT(drive.callCount(0x04) + drive.callCount(0xA1), 0);
    EXPECT_TRUE(drive.trayOpen());
    const auto& items = dynamic_cast<CMenuDescriptor&>(page.GetNextStepMenu()).GetItems();
    ASSERT_EQ(items.size(), 2u);
    // The minimize button belongs to another build.
    EXPECT_FALSE(page.GetMinimizeButton()->IsShown());
    Shoot(page.GetAnimation(), "erase-page");

    // "Erase another" goes back to the insert page; other commands are not the page's.
    EXPECT_FALSE(page.OnMainCommand(simplestatusmsg::kNewProject));
    EXPECT_TRUE(page.OnMainCommand(erasestatuscmd::kEraseAnother));
    EXPECT_TRUE(waitUpTo(3000, [&] { return window->GetCurrentPageIndex() == pageIndex - 1; }));
}

TEST_F(EraseStatusGui, AStopLeftInTheSinkByAnotherPageDoesNotEndTheErase) {
    const vorx::Ref<CFeedback_Impl> sink = app->GetFeedback();
    ASSERT_TRUE(sink);
    // A dump stopped by the user leaves the stop answer set.
    sink->SetAnswerB(true);
    sink->SetAnswerA(true);
    app->answer = CKelvadApp::kIdYes;
    std::atomic<bool> askedStop = false;
    // An erase that asks the engine's stop question before every block, as a write does.
    CEraseStatusDlg& page = Host(MakePage([&] {
        for (int block = 0; block < 5; ++block) {
            if (sink->AskDecision(0, 3)) {
                askedStop = true;
                return false;
            }
        }
        return true;
    }));
    ASSERT_TRUE(Finish(page));
    EXPECT_FALSE(askedStop);
    EXPECT_TRUE(page.HasSucceeded());
}

TEST_F(EraseStatusGui, AFailedEraseShowsTheEnginesReasonAndStillOffersTheNextSteps) {
    const vorx::Ref<CFeedback_Impl> sink = app->GetFeedback();
    ASSERT_TRUE(sink);
    app->answer = CKelvadApp::kIdYes;
    std::u16string reason;
    // The engine fails and reports why through the sink, as its operations do.
    constexpr std::int32_t kDiscFull = -34;
    CEraseStatusDlg& page = Host(MakePage([&] {
        sink->OnMessage(0, 0, 0, kDiscFull, nullptr);
        reason = sink->GetLastErrorText();
        return false;
    }));
    ASSERT_TRUE(Finish(page));
    yieldToEvents();
    EXPECT_FALSE(page.HasSucceeded());
    const std::string status = page.GetStatusText().ToStdString(wxConvUTF8);
    const std::string lead = "Erasing not completed.\n\n";
    ASSERT_EQ(status.substr(0, lead.size()), lead);
    ASSERT_FALSE(reason.empty());
    EXPECT_EQ(status.substr(lead.size()), vanto::String::copyOf(reason.c_str()).toStdString())
        << "the engine's text follows";
    ASSERT_EQ(app->shown.size(), 2u);
    EXPECT_EQ(app->shown[1], status);
    EXPECT_EQ(app->styles[1], CKelvadApp::kMbIconError);
    EXPECT_EQ(app->GetFeedback()->HasError(), 0) << "the sink's errors are reset";
    // The bar ends full, the next steps are offered and the page stays.
    EXPECT_EQ(page.GetProgressBar()->GetPos(), 100);
    EXPECT_TRUE(page.AreNextStepsShown());
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
}

TEST_F(EraseStatusGui, ADiscThatCannotBeErasedIsNamedAsTheReason) {
    app->SetCurrentDrive(DriveOf(pelk2::testsupport::kBlankDvdR));
    app->answer = CKelvadApp::kIdYes;
    CEraseStatusDlg& page = Host(MakePage());
    ASSERT_TRUE(Finish(page));
    yieldToEvents();
    EXPECT_FALSE(page.HasSucceeded());
    const std::string status = page.GetStatusText().ToStdString(wxConvUTF8);
    // The engine's reason follows the page's words, the medium named.
    const std::string lead = "Erasing not completed.\n\nThe ";
    const std::string reason = " is not erasable.\n";
    ASSERT_GT(status.size(), lead.size() + reason.size()) << status;
    EXPECT_EQ(status.substr(0, lead.size()), lead);
    EXPECT_EQ(status.substr(status.size() - reason.size()), reason);
    EXPECT_EQ(status.find('%'), std::string::npos) << status;
    ASSERT_EQ(app->shown.size(), 2u);
    EXPECT_EQ(app->shown[1], status);
}

TEST_F(EraseStatusGui, ProgressOfAnyKindMovesTheBar) {
    app->answer = CKelvadApp::kIdYes;
    CGate gate;
    CEraseStatusDlg& page = Host(MakePage([&] {
        gate.Wait();
        return true;
    }));
    for (const auto& [kind, percent] : {std::pair{1, 20}, {8, 45}, {3, 70}}) {
        postWindowMessage(SWindowTarget{&page, simplestatusmsg::kProgress}, kind, percent);
        yieldToEvents();
        EXPECT_EQ(page.GetProgressBar()->GetPos(), percent) << "kind " << kind;
    }
    gate.Open();
    ASSERT_TRUE(Finish(page));
}

TEST_F(EraseStatusGui, TheInsertPagesNextCaptionNamesTheMediumOnlyWithACurrentDrive) {
    CEraseStatusDlg& page = Host(MakePage(), false);
    page.CreatePage(window);
    wxString caption;
    ASSERT_TRUE(page.GetNextButtonCaption(caption, 0));
    EXPECT_EQ(caption, "Erase %MEDIUMTYPE% >");
    ASSERT_TRUE(page.GetNextButtonCaption(caption, 1));
    EXPECT_EQ(caption.Find('%'), wxNOT_FOUND);
    EXPECT_EQ(caption, "Erase  >");
    app->SetCurrentDrive(DriveOf(kDvdPlusRwWithData));
    ASSERT_TRUE(page.GetNextButtonCaption(caption, 1));
    EXPECT_EQ(caption.Find('%'), wxNOT_FOUND);
    EXPECT_NE(caption, "Erase  >");
    EXPECT_TRUE(caption.StartsWith("Erase "));
}

}  // namespace
