// The caching page of the modified copy in the main window over the program's application:
// the end of its caching step as the write thread reports it (message 1228), with its texts,
// its buttons, what it never shows, and the messages of a failed or stopped caching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/gauge.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/WizardButton.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/status/WriteDiscImageStatusPage.h"
#include "kelvad/taskmenu/MenuBarStatic.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "kelvad/textviews/LogView.h"

namespace {

using insertpagestest::waitUpTo;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

class WriteDiscImageStatusPageGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    WriteDiscImageStatusPageGui() {
        InstallStatusPages(*app);
        app->WriteProfileInt(vanto::String(u"General"), vanto::String(u"ShowProblemGuide"), 0);
        // The image job: no disc is asked for.
        app->SetWritingToImage(true);
    }

    // The page after one page of the flow, once the steps its activation started have ended.
    CWriteDiscImageStatusPage& ShowCaching() {
        CWriteDiscImageStatusPage& page =
            Show<CWriteDiscImageStatusPage>("CWriteDiscImageStatusPage", {}, 1);
        EXPECT_TRUE(waitUpTo(10000, [&] {
            return !page.IsPreparing() && !page.IsWriting() && !page.IsErasing() &&
                   !page.IsVerifying();
        }));
        page.JoinWorker();
        yieldToEvents();
        // What that start reported without a modified-copy project is not under test here.
        app->shown.clear();
        app->styles.clear();
        page.GetStatusLog()->Clear();
        return page;
    }
    // The write thread's result as it posts it.
    void WriteDone(CWriteDiscImageStatusPage& page, bool success) {
        postWindowMessage(SWindowTarget{&page, writestatus::kMsgWriteDone}, success ? 1 : 0, 0);
        yieldToEvents();
    }
    // The height the status line's text takes when it wraps at the line's width, word by word.
    static int wrappedTextHeight(const wxStaticText& line) {
        const wxString text = line.GetLabel();
        const int width = line.GetClientSize().x;
        std::vector<wxString> rows(1);
        wxString word;
        const auto place = [&] {
            if (word.empty()) {
                return;
            }
            const wxString joined = rows.back().empty() ? word : rows.back() + " " + word;
            if (!rows.back().empty() && line.GetTextExtent(joined).x > width) {
                rows.push_back(word);
            } else {
                rows.back() = joined;
            }
            word.clear();
        };
        for (const wxUniChar c : text) {
            if (c == ' ') {
                place();
            } else if (c == '\n') {
                place();
                rows.emplace_back();
            } else {
                word += c;
            }
        }
        place();
        return static_cast<int>(rows.size()) * line.GetTextExtent("Ag").y;
    }
    std::string status(const CWriteDiscImageStatusPage& page) const {
        return page.GetStatusLine()->GetLabel().ToStdString(wxConvUTF8);
    }
    // The buffer, phase and next-step parts never show on this page.
    void ExpectOnlyProgressAndLog(const CWriteDiscImageStatusPage& page) const {
        EXPECT_TRUE(page.GetProgressBar()->IsShown());
        EXPECT_TRUE(page.GetProgressFrame()->IsShown());
        EXPECT_TRUE(page.GetStatusLog()->IsShown());
        EXPECT_TRUE(page.GetLogFrame()->IsShown());
        EXPECT_FALSE(page.GetBufferBar()->IsShown());
        EXPECT_FALSE(page.GetBufferFrame()->IsShown());
        EXPECT_FALSE(page.GetPhaseBar()->IsShown());
        EXPECT_FALSE(page.GetPhaseFrame()->IsShown());
        EXPECT_FALSE(page.GetNextStepGroup()->IsShown());
        EXPECT_FALSE(page.GetNextStepFrame()->IsShown());
        EXPECT_FALSE(page.GetNextStepMenuBar()->IsShown());
        EXPECT_FALSE(page.AreNextStepsVisible());
    }
};

TEST_F(WriteDiscImageStatusPageGui, ASuccessfulCachingEndsTheOperationAndEnablesNext) {
    CWriteDiscImageStatusPage& page = ShowCaching();
    EXPECT_TRUE(page.ShowsAnalysisStart());
    wxString caption = "unchanged";
    EXPECT_FALSE(page.GetNextButtonCaption(caption, 0));
    EXPECT_EQ(caption, "unchanged");
    ExpectOnlyProgressAndLog(page);

    // The caching step runs: Stop, no Back, no Next.
    page.SetStopButton(true);
    EXPECT_EQ(window->GetVisibleButtons(), wizard::kExit | wizard::kBack);
    EXPECT_FALSE(window->GetWizardButton(wizard::kBack)->IsEnabled());
    EXPECT_EQ(WizardButtonText(*window->GetWizardButton(wizard::kExit)), "S&top");
    EXPECT_NE(window->GetButtonFlags() & wizard::kExit, 0);

    // The sink's progress of the caching, then the write thread's result.
    postWindowMessage(SWindowTarget{&page, kMsgProgress}, 1, 100);
    WriteDone(page, true);
    EXPECT_TRUE(page.HasSucceeded());
    EXPECT_FALSE(page.IsWriting());
    EXPECT_EQ(page.GetPageTitle(), "Caching completed");
    EXPECT_EQ(status(page), "Caching completed successfully!");
    // The whole result shows, also where it wraps beside the animation.
    EXPECT_GE(page.GetStatusLine()->GetSize().y, wrappedTextHeight(*page.GetStatusLine()))
        << "status line " << page.GetStatusLine()->GetSize().y << " px high";
    EXPECT_LT(page.GetStatusLine()->GetRect().GetBottom(), page.GetLogFrame()->GetRect().GetTop());
    EXPECT_NE(page.GetStatusLog()->GetValue().Find("Caching completed."), wxNOT_FOUND);
    EXPECT_TRUE(app->shown.empty());
    EXPECT_EQ(window->GetVisibleButtons(), wizard::kBack | wizard::kNext);
    EXPECT_TRUE(window->GetWizardButton(wizard::kNext)->IsEnabled());
    EXPECT_TRUE(window->GetWizardButton(wizard::kBack)->IsEnabled());
    EXPECT_EQ(window->GetButtonFlags() & wizard::kExit, 0);
    ExpectOnlyProgressAndLog(page);
    window->Raise();
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "caching-page");
}

// A caching that did not succeed: the message by the engine's first error, Next stays off.
TEST_F(WriteDiscImageStatusPageGui, AFailedOrStoppedCachingTellsWhyAndKeepsNextOff) {
    struct SCase {
        const char* what;
        std::int32_t error;
        const char* message;
        std::uint32_t style;
        bool detail;
    };
    const SCase cases[] = {
        {"stopped", -56, "Saving aborted by the user!", CKelvadApp::kMbIconInformation, false},
        {"with the engine's detail", -19, "Caching failed!", CKelvadApp::kMbIconWarning, true},
        {"any other", -34, "Caching failed!", CKelvadApp::kMbIconWarning, false},
    };
    CWriteDiscImageStatusPage& page = ShowCaching();
    const auto feedback = app->GetFeedback();
    ASSERT_TRUE(feedback);
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.what);
        app->shown.clear();
        app->styles.clear();
        feedback->ResetErrors();
        feedback->OnMessage(0, -1, 0, row.error, nullptr);
        WriteDone(page, false);
        ASSERT_EQ(app->shown.size(), 1u);
        EXPECT_EQ(app->shown[0].rfind(row.message, 0), 0u) << app->shown[0];
        EXPECT_EQ(app->shown[0].find("\n\n") != std::string::npos, row.detail) << app->shown[0];
        EXPECT_EQ(app->styles[0], row.style);
        EXPECT_FALSE(page.HasSucceeded());
        EXPECT_EQ(status(page), "Caching was not successful!");
        EXPECT_FALSE(window->GetWizardButton(wizard::kNext)->IsEnabled());
        // The errors of this caching are forgotten.
        EXPECT_EQ(feedback->HasError(), 0);
        ExpectOnlyProgressAndLog(page);
    }
}

}  // namespace
