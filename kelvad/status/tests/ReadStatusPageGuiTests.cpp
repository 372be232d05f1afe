// The read page of the copy flow in the main window over the program's application and fake
// drives, with read steps of the test's own: the buttons while reading and afterwards, the
// progress of the feedback sink, the success and failure texts, a stop through the engine's
// question, what leaving does to the source drive, and a failed read's drive state changed
// only on the GUI thread.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

#include <wx/stattext.h>

#include <tinyxml.h>
#include "kelvad/animation/Animation.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/WizardButton.h"
#include "kelvad/status/ReadStatusPage.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "vorx/Drive.h"
#include "vorx/Manager.h"

namespace {

using insertpagestest::waitUpTo;
using pelk2::testsupport::kDvdPlusRwWithData;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

// A read step that waits until the test lets it go, then answers as told.
class CHeldStep {
public:
    bool run() {
        std::unique_lock lock(m_mutex);
        m_started = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
        return m_answer;
    }
    void release(bool answer) {
        std::lock_guard lock(m_mutex);
        m_answer = answer;
        m_released = true;
        m_changed.notify_all();
    }
    bool started() {
        std::lock_guard lock(m_mutex);
        return m_started;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_started = false;
    bool m_released = false;
    bool m_answer = true;
};

// The page of the flow before the read page.
class CStandInPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

class ReadStatusPageGui : public ::testing::Test, public insertpagestest::CInsertWindow {
protected:
    ReadStatusPageGui() {
        InstallStatusPages(*app);
        // The problem guide would open a window of its own over the page.
        app->WriteProfileInt(vanto::String(u"General"), vanto::String(u"ShowProblemGuide"), 0);
        app->EnumerateDrives();
        source = vorx::Ref<vorx::IDrive>::adopt(
            app->GetEngineManager()->GetDrive(static_cast<int>(kDvdPlusRwWithData)));
        app->SetSourceDevice(source);
        app->SetSourceDrive(source);
    }
    ~ReadStatusPageGui() override {
        // A test that stopped early leaves no read waiting for it.
        held.release(false);
        for (const auto& page : pages) {
            if (auto* const read = dynamic_cast<CReadStatusPage*>(page.get())) {
                read->JoinReadThread();
            }
        }
    }

    // The page shown after one page of the flow, with the steps given.
    CReadStatusPage& ShowRead(CReadStatusPage::SReadSteps steps) {
        auto made = app->GetPageFactories().makePage("CReadStatusPage", *app, {});
        auto* const page = dynamic_cast<CReadStatusPage*>(made.get());
        EXPECT_NE(page, nullptr);
        page->SetReadSteps(std::move(steps));
        pages.push_back(std::make_unique<CStandInPage>());
        window->AddPage(pages.back().get());
        window->ShowPage(0, true);
        pages.push_back(std::move(made));
        window->AddPage(page);
        // Next leads to it, as in the copy flow.
        window->GoNext();
        EXPECT_EQ(window->GetCurrentMainPage(), page);
        yieldToEvents();
        return *page;
    }
    bool buttonEnabled(int button) const { return window->GetWizardButton(button)->IsEnabled(); }
    wxString buttonLabel(int button) const {
        return WizardButtonText(*window->GetWizardButton(button));
    }
    std::string status(const CReadStatusPage& page) const {
        return page.GetStatusLabel()->GetLabel().ToStdString(wxConvUTF8);
    }
    std::string report() {
        TiXmlPrinter printer;
        app->GetSessionReport().Accept(&printer);
        return printer.CStr();
    }

    vorx::Ref<vorx::IDrive> source;
    // The step a test holds until it lets it go.
    CHeldStep held;
};

TEST_F(ReadStatusPageGui, ReadsWithStopOnExitAndFollowsTheSinksProgressThenOffersNext) {
    CHeldStep& cache = held;
    std::atomic<int> ran{0};
    CReadStatusPage& page = ShowRead({[&] { return ++ran, true; }, [&] { return ++ran, true; },
                                      [&] { return ++ran, cache.run(); }});
    ASSERT_TRUE(waitUpTo(5000, [&] { return cache.started(); }));
    EXPECT_EQ(ran.load(), 3);
    // While reading: Exit reads "Stop" and belongs to the page, Back is off, Next hidden.
    EXPECT_EQ(window->GetVisibleButtons(), wizard::kExit | wizard::kBack);
    EXPECT_FALSE(buttonEnabled(wizard::kBack));
    EXPECT_TRUE(buttonEnabled(wizard::kExit));
    EXPECT_EQ(buttonLabel(wizard::kExit), "S&top");
    EXPECT_NE(window->GetButtonFlags() & wizard::kExit, 0);
    EXPECT_EQ(window->GetHelpTopic(), "#10710");
    EXPECT_EQ(page.GetPageTitle(), "Reading...");
    EXPECT_EQ(status(page).rfind("Reading source ", 0), 0u) << status(page);
    EXPECT_EQ(status(page).find('%'), std::string::npos) << status(page);
    EXPECT_TRUE(page.GetAnimation()->IsRunning());
    EXPECT_EQ(page.GetProgressBar()->GetPos(), 0);

    // The sink's progress reaches the bar; reports of kind 8 leave it alone.
    const auto feedback = app->GetFeedback();
    ASSERT_TRUE(feedback);
    struct SReport {
        std::int32_t kind;
        std::int32_t percent;
        int shown;
    };
    for (const SReport& row : {SReport{1, 37, 37}, SReport{8, 90, 37}, SReport{2, 42, 42}}) {
        // The sink holds back reports that follow each other closely.
        wxMilliSleep(CFeedback_Impl::kProgressIntervalMs + 20);
        feedback->OnProgress(0, row.kind, row.percent);
        // The posted report is handled before the bar is looked at.
        wxMilliSleep(50);
        yieldToEvents();
        EXPECT_TRUE(waitUpTo(3000, [&] { return page.GetProgressBar()->GetPos() == row.shown; }))
            << "kind " << row.kind << " shows " << page.GetProgressBar()->GetPos();
    }
    window->Raise();
    yieldToEvents();
    saveScreenshot(captureWindow(*window), "read-page");

    // Exit while reading asks the engine's next question of kind 3 to stop; the page stays.
    window->OnExitButton();
    EXPECT_TRUE(feedback->AskDecision(0, 3));
    EXPECT_FALSE(feedback->AskDecision(0, 1));
    EXPECT_EQ(window->GetCurrentPageIndex(), 1);

    cache.release(true);
    ASSERT_TRUE(waitUpTo(5000, [&] { return page.IsDone(); }));
    EXPECT_FALSE(page.HasFailed());
    EXPECT_EQ(window->GetVisibleButtons(), wizard::kExit | wizard::kBack | wizard::kNext);
    EXPECT_TRUE(buttonEnabled(wizard::kNext));
    EXPECT_TRUE(buttonEnabled(wizard::kBack));
    EXPECT_EQ(window->GetButtonFlags() & wizard::kExit, 0);
    EXPECT_EQ(page.GetProgressBar()->GetPos(), 100);
    EXPECT_EQ(status(page), "Reading completed successfully!\nClick on \"Next\" to proceed.");
    EXPECT_TRUE(app->shown.empty());
    EXPECT_NE(report().find("read-data"), std::string::npos);

    // Going on ejects the source disc.
    EXPECT_FALSE(drives.drive(kDvdPlusRwWithData).trayOpen());
    EXPECT_TRUE(page.OnLeavePage(true));
    EXPECT_TRUE(drives.drive(kDvdPlusRwWithData).trayOpen());
}

// How a read that did not succeed ends: the message box, the text and the page before it; the
// problem guide is shown unless the user stopped the read.
TEST_F(ReadStatusPageGui, AFailedOrStoppedReadShowsTheEngineTextAndGoesBack) {
    struct SCase {
        const char* name;
        std::int32_t error;
        const char* engineText;
        bool guide;
    };
    const SCase cases[] = {
        {"medium error", 0, "", true},
        {"stopped", -56, "", false},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        app->shown.clear();
        app->styles.clear();
        app->SetSourceDevice(source);
        app->SetSourceDrive(source);
        int guides = 0;
        app->SetProblemGuideRenderer([&](const CProblemGuide&, const std::u16string&) {
            ++guides;
            return std::u16string();
        });
        const auto feedback = app->GetFeedback();
        ASSERT_TRUE(feedback);
        CReadStatusPage& page = ShowRead({[] { return true; },
                                          [&] {
                                              if (row.error != 0) {
                                                  feedback->OnMessage(0, -1, 0, row.error, nullptr);
                                              }
                                              return false;
                                          },
                                          [] { return true; }});
        ASSERT_TRUE(waitUpTo(5000, [&] { return page.IsDone(); }));
        EXPECT_TRUE(page.HasFailed());
        ASSERT_EQ(app->shown.size(), 1u) << "the failure is told once";
        EXPECT_EQ(app->shown[0].rfind("Reading not completed.\n\n", 0), 0u) << app->shown[0];
        if (row.error != 0) {
            EXPECT_GT(app->shown[0].size(), std::string("Reading not completed.\n\n").size());
        }
        EXPECT_EQ(app->styles[0], CKelvadApp::kMbIconError);
        EXPECT_EQ(status(page), app->shown[0]);
        EXPECT_EQ(guides, row.guide ? 1 : 0);
        EXPECT_EQ(window->GetCurrentPageIndex(), 0);
        EXPECT_FALSE(app->GetCurrentDrive());
        // Going back does not eject.
        EXPECT_FALSE(drives.drive(kDvdPlusRwWithData).trayOpen());
        window->ClearPages();
        pages.clear();
    }
}

TEST_F(ReadStatusPageGui, AFailedReadDropsTheDriveStateOnTheGuiThreadOnly) {
    CHeldStep& analyze = held;
    CReadStatusPage& page =
        ShowRead({[&] { return analyze.run(); }, [] { return true; }, [] { return true; }});
    ASSERT_TRUE(waitUpTo(5000, [&] { return analyze.started(); }));
    // The drive state of the task while the read runs.
    app->SetCurrentDrive(source);
    app->SetSourceDrive(source);
    analyze.release(false);
    // The worker has ended and its result waits in the queue: nothing of the application's
    // drive state has been touched by it.
    page.JoinReadThread();
    EXPECT_EQ(app->GetCurrentDrive().get(), source.get());
    EXPECT_EQ(app->GetSourceDrive().get(), source.get());
    EXPECT_FALSE(page.IsDone());
    // The result's handler drops it, on this thread.
    ASSERT_TRUE(waitUpTo(5000, [&] { return page.IsDone(); }));
    EXPECT_FALSE(app->GetCurrentDrive());
    EXPECT_FALSE(app->GetSourceDrive());
    // The source drive stays chosen for the flow.
    EXPECT_EQ(app->GetMediumInfoProvider(), source.get());
}

}  // namespace
