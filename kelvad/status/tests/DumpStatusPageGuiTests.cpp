// The dump page in the main window: the worker's two steps with the page's progress, Stop
// through the feedback sink's answer, success with its next steps, and a failure that resets
// the application's drive state on the GUI thread only, shows the engine's error and goes back.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <wx/button.h>
#include <wx/statbox.h>

#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/status/DumpStatusPage.h"
#include "kelvad/status/tests/SimplePagesTestSupport.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/taskmenu/MenuDescriptor.h"

namespace {

using pelk2::testsupport::kDvdPlusRwWithData;
using simplepagestest::CGate;
using simplepagestest::waitUpTo;
using vanto::gui::win32::testing::yieldToEvents;

// Sets an environment variable for the scope and puts the old value back.
class CScopedEnv {
public:
    CScopedEnv(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) {
            m_old = old;
            m_had = true;
        }
        ::setenv(name, value.c_str(), 1);
    }
    ~CScopedEnv() {
        if (m_had) {
            ::setenv(m_name.c_str(), m_old.c_str(), 1);
        } else {
            ::unsetenv(m_name.c_str());
        }
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

class DumpStatusGui : public ::testing::Test, public simplepagestest::CPagesWindow {
protected:
    bool Enabled(int button) const { return window->GetWizardButton(button)->IsEnabled(); }
    bool Done(const CDumpStatusPage& page) {
        return waitUpTo(10000, [&] { return page.IsDone(); });
    }
};

TEST_F(DumpStatusGui, ShowsProgressWhileSavingAndOffersTheNextStepsAfterwards) {
    CGate gate;
    std::atomic<int> prepared = 0;
    CDumpStatusPage::SDumpSteps steps;
    steps.prepare = [&] {
        ++prepared;
        return true;
    };
    steps.dump = [&] {
        gate.Wait();
        return true;
    };
    CDumpStatusPage& page = Host(std::make_unique<CDumpStatusPage>(*app, steps));
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
    EXPECT_EQ(page.GetPageTitle(), "Saving...");
    EXPECT_EQ(page.GetStatusText().Find('%'), wxNOT_FOUND);
    EXPECT_TRUE(page.GetStatusText().StartsWith("Saving source "));
    // While the dump runs: Exit reads Stop and comes to the page, Back is off.
    EXPECT_EQ(page.GetButtonText(wizard::kExit, 0), "S&top");
    EXPECT_TRUE(window->GetButtonFlags() & wizard::kExit);
    EXPECT_FALSE(Enabled(wizard::kBack));
    EXPECT_FALSE(page.AreNextStepsShown());

    // Progress of kind 8 is not the dump's.
    const SWindowTarget target{&page, simplestatusmsg::kProgress};
    for (const auto& [kind, percent, shown] : {std::tuple{1, 30, 30}, {8, 90, 30}, {4, 55, 55}}) {
        postWindowMessage(target, kind, percent);
        yieldToEvents();
        EXPECT_EQ(page.GetProgressBar()->GetPos(), shown) << "kind " << kind;
    }
    gate.Open();
    ASSERT_TRUE(Done(page));
    yieldToEvents();
    EXPECT_EQ(prepared, 1);
    EXPECT_FALSE(page.IsFailed());
    EXPECT_EQ(page.GetStatusText(), "Saving completed successfully!");
    EXPECT_TRUE(page.GetPageTitle().empty());
    EXPECT_TRUE(page.AreNextStepsShown());
    EXPECT_EQ(page.GetProgressBar()->GetPos(), 100);
    EXPECT_TRUE(Enabled(wizard::kBack));
    EXPECT_FALSE(window->GetButtonFlags() & wizard::kExit);
    EXPECT_NE(page.GetButtonText(wizard::kExit, 0), "S&top");
    const auto& items = dynamic_cast<CMenuDescriptor&>(page.GetNextStepMenu()).GetItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(app->shown.empty());
    Shoot(page.GetAnimation(), "dump-page");
    EXPECT_FALSE(page.OnMainCommand(simplestatusmsg::kNewProject));
}

TEST_F(DumpStatusGui, TheWorkerLeavesTheDriveStateToTheGuiThread) {
    CGate gate;
    CDumpStatusPage::SDumpSteps steps;
    steps.prepare = [&] {
        gate.Wait();
        return true;
    };
    steps.dump = [] { return false; };
    CDumpStatusPage& page = Host(std::make_unique<CDumpStatusPage>(*app, steps));
    // The page's start has let go of any drive; the test gives the application one now.
    const vorx::Ref<vorx::IDrive> drive = DriveOf(kDvdPlusRwWithData);
    app->SetCurrentDrive(drive);
    gate.Open();
    // The worker has ended and posted its failure; its message has not been handled yet.
    page.WaitForWorker();
    EXPECT_EQ(app->GetCurrentDrive().get(), drive.get())
        << "the worker thread changed the application's drive state";
    ASSERT_TRUE(Done(page));
    yieldToEvents();
    EXPECT_FALSE(app->GetCurrentDrive()) << "the failure resets the drive state";
    EXPECT_TRUE(page.IsFailed());
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(app->shown[0].rfind("Saving not completed.\n\n", 0), 0u) << app->shown[0];
    EXPECT_EQ(app->styles[0], CKelvadApp::kMbIconError);
    // A failed dump goes back to the page before.
    EXPECT_TRUE(waitUpTo(3000, [&] { return window->GetCurrentPageIndex() == pageIndex - 1; }));
}

TEST_F(DumpStatusGui, AFailureShowsTheEnginesTextAndMarksItsReportEntryFatalAndShown) {
    const vorx::Ref<CFeedback_Impl> sink = app->GetFeedback();
    ASSERT_TRUE(sink);
    std::u16string reason;
    CDumpStatusPage::SDumpSteps steps;
    steps.prepare = [] { return true; };
    // The engine fails inside the dump's process of the run report and says why.
    constexpr std::int32_t kDiscFull = -34;
    steps.dump = [&] {
        CSessionReport& report = app->GetSessionReport();
        report.PushElement(report.BeginProcess("dump-disc"));
        sink->OnMessage(0, 0, 0, kDiscFull, nullptr);
        report.EndProcess("dump-disc");
        reason = sink->GetLastErrorText();
        return false;
    };
    CDumpStatusPage& page = Host(std::make_unique<CDumpStatusPage>(*app, steps));
    ASSERT_TRUE(Done(page));
    yieldToEvents();
    ASSERT_FALSE(reason.empty());
    const std::string lead = "Saving not completed.\n\n";
    ASSERT_EQ(app->shown.size(), 1u);
    EXPECT_EQ(app->shown[0], lead + vanto::String::copyOf(reason.c_str()).toStdString());
    EXPECT_EQ(page.GetStatusText().ToStdString(wxConvUTF8), app->shown[0]);
    const std::string log = app->GetSessionReport().ToString();
    EXPECT_NE(log.find("fatal-for"), std::string::npos) << log;
    EXPECT_NE(log.find("shown=\"true\""), std::string::npos) << log;
    EXPECT_EQ(sink->HasError(), 0) << "the sink's errors are reset";
}

TEST_F(DumpStatusGui, StopAsksTheEngineToStopAndTheDumpEndsAsAFailure) {
    const vorx::Ref<CFeedback_Impl> sink = app->GetFeedback();
    ASSERT_TRUE(sink);
    // A stop answer left from before is cleared when the dump starts.
    sink->SetAnswerB(true);
    std::atomic<bool> started = false;
    CDumpStatusPage::SDumpSteps steps;
    steps.prepare = [] { return true; };
    // The engine asks its stop question between blocks until the answer is yes.
    steps.dump = [&] {
        started = true;
        for (int block = 0; block < 1000; ++block) {
            if (sink->AskDecision(0, 3)) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    };
    CDumpStatusPage& page = Host(std::make_unique<CDumpStatusPage>(*app, steps));
    ASSERT_TRUE(waitUpTo(3000, [&] { return started.load(); }));
    yieldToEvents();
    EXPECT_FALSE(page.IsDone()) << "a stop left from before ended the dump";
    window->OnExitButton();
    ASSERT_TRUE(Done(page));
    EXPECT_TRUE(page.IsFailed());
    EXPECT_TRUE(waitUpTo(3000, [&] { return window->GetCurrentPageIndex() == pageIndex - 1; }));
}

TEST_F(DumpStatusGui, LeavingForwardOpensTheSourceDrivesTrayOnlyWhenThereIsOne) {
    CDumpStatusPage::SDumpSteps steps;
    steps.prepare = [] { return true; };
    steps.dump = [] { return true; };
    CDumpStatusPage& page = Host(std::make_unique<CDumpStatusPage>(*app, steps));
    ASSERT_TRUE(Done(page));
    yieldToEvents();
    auto& source = drives.drive(kDvdPlusRwWithData);
    ASSERT_FALSE(source.trayOpen());
    // Without a source drive object nothing is opened.
    EXPECT_TRUE(page.OnLeavePage(true));
    EXPECT_FALSE(source.trayOpen());
    app->SetSourceDevice(DriveOf(kDvdPlusRwWithData));
    EXPECT_TRUE(page.OnLeavePage(true));
    EXPECT_TRUE(waitUpTo(3000, [&] { return source.trayOpen(); }));
}

TEST_F(DumpStatusGui, OpenOutputFolderShowsTheImagesFolderAndKeepsTheNextSteps) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "dump-open-folder";
    fs::remove_all(root);
    fs::create_directories(root / "images");
    // No file manager answers on this bus address, so the desktop's opener gets the folder;
    // the opener found first on the path writes what it was given into a file.
    const fs::path opened = root / "opened.txt";
    const fs::path opener = root / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << opened.string() << "'\n";
    fs::permissions(opener, fs::perms::owner_all);
    const CScopedEnv path("PATH", root.string() + ":" + std::getenv("PATH"));
    const CScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root / "no-bus").string());

    CDumpStatusPage::SDumpSteps steps;
    steps.prepare = [] { return true; };
    steps.dump = [] { return true; };
    const fs::path image = root / "images" / "disc #1.iso";
    app->SetDumpImageTarget(vanto::String::fromUTF8(image.string().c_str()), nullptr);
    CDumpStatusPage& page = Host(std::make_unique<CDumpStatusPage>(*app, steps));
    ASSERT_TRUE(Done(page));
    yieldToEvents();
    EXPECT_TRUE(page.OnMainCommand(dumpstatuscmd::kOpenFolder));
    EXPECT_TRUE(waitUpTo(5000, [&] { return fs::exists(opened); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::ifstream in(opened);
    std::string line;
    std::getline(in, line);
    EXPECT_TRUE(line == (root / "images").string() || line == (root / "images").string() + "/")
        << line;
    EXPECT_TRUE(page.AreNextStepsShown());
    EXPECT_EQ(window->GetCurrentPageIndex(), pageIndex);
}

}  // namespace
