// The write status page in the program's main window over the application with its engine and
// the fake drives: a data project written to an image file and to a blank DVD+R, a simulation
// answered yes and no, a CD-RW with data erased before writing, the Stop button, the progress
// callback's throttle in virtual time and the page's look.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#include <wx/stattext.h>
#include <wx/timer.h>

#include "kelvad/app/PageFlows.h"
#include "kelvad/app/ProjectState.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/status/WriteStatusDlg.h"
#include "kelvad/status/tests/WritePageTestBed.h"
#include "kelvad/taskmenu/MenuBarParent.h"
#include "kelvad/taskmenu/MenuBarStatic.h"
#include "kelvad/taskmenu/MenuDescriptor.h"
#include "kelvad/taskmenu/MenuItem.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "kelvad/textviews/LogView.h"
#include "platform/scsi/fake/FakeMedium.h"
#include "vorx/Drive.h"
#include "vorx/Project.h"
#include "vorx/engine/ProjectSource.h"

namespace {

namespace stdfs = std::filesystem;
using insertpagestest::waitUpTo;
using pelk2::testsupport::CFakeDriveSet;
using pelk2::testsupport::FakeSlot;
using pelk2::testsupport::kBlankCdR;
using pelk2::testsupport::kBlankDvdR;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;

constexpr int kIdYes = 6;
constexpr int kIdNo = 7;

std::string run(const std::string& command) {
    std::string out;
    const std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) {
        out += buffer;
    }
    return out;
}

// The files of an ISO image as xorriso lists them, one path a line.
std::string isoFiles(const stdfs::path& image) {
    return run("xorriso -indev stdio:'" + image.string() + "' -find / -type f 2>/dev/null");
}

using writepagetest::CPlainPage;

// The page with its step flags and cancel requests set as a step would set them.
class CCallbackPage : public CWriteStatusDlg {
public:
    using CWriteStatusDlg::CWriteStatusDlg;
    void ChooseDrive(const vorx::Ref<vorx::IDrive>& drive) { m_chosenDrive = drive; }
    void Step(bool preparing, bool cancelPreparation, bool cancelVerification) {
        m_preparing = preparing;
        m_cancelPreparation = cancelPreparation;
        m_cancelVerification = cancelVerification;
    }
};

class WriteStatusPage : public ::testing::Test, public writepagetest::CWritePageBed {
protected:
    WriteStatusPage() : CWritePageBed("tw-writepage-") {}
    ~WriteStatusPage() override {
        if (m_page != nullptr) {
            m_page->JoinWorker();
        }
    }

    // A data project with two small files in its root.
    void StartDataProject() {
        CWritePageBed::StartDataProject(
            {{"first.txt", "the first file"}, {"second.txt", "and another"}});
    }

    // The page shown as the window's page after a plain page, as the flow shows it.
    CWriteStatusDlg& ShowPage() {
        m_page = &Show<CWriteStatusDlg>("CWriteStatusDlg", {}, 1);
        return *m_page;
    }

    bool WaitForEnd(CWriteStatusDlg& page, int ms = 60000) {
        return waitUpTo(ms, [&] { return page.IsIdle() && page.AreNextStepsVisible(); });
    }

    std::vector<int> Commands(const CMenuDescriptor& menu) const {
        std::vector<int> commands;
        for (const auto& item : menu.GetItems()) {
            commands.push_back(item->GetCommand());
        }
        return commands;
    }

    std::string Log(const CWriteStatusDlg& page) const {
        return page.GetStatusLog()->GetValue().ToStdString(wxConvUTF8);
    }

    bool Shown(const std::string& part) const {
        for (const std::string& text : app->shown) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    void Shoot(const char* name) {
        window->Raise();
        yieldToEvents();
        saveScreenshot(captureWindow(*window), name);
    }

    // A simulation of the project on a blank CD-R, its question answered as given.
    void SimulateAndAnswer(int answer, bool written) {
        StartDataProject();
        app->SetWritingToImage(false);
        UseRecorder(kBlankCdR);
        app->GetWriteOptions()->SetInt(1, 1);
        app->answer = answer;
        // While the question is up the page still shows the simulation, not a failed result.
        std::string lineAtQuestion;
        std::string framesAtQuestion;
        app->onShow = [&](const std::string& text) {
            auto* const shownPage = dynamic_cast<CWriteStatusDlg*>(window->GetCurrentMainPage());
            if (text.find("Recording simulation completed successfully.") != std::string::npos &&
                shownPage != nullptr) {
                lineAtQuestion = shownPage->GetStatusLine()->GetLabel().ToStdString(wxConvUTF8);
                framesAtQuestion = shownPage->GetCurrentAnimation();
            }
        };
        CWriteStatusDlg& page = ShowPage();
        ASSERT_TRUE(WaitForEnd(page)) << Log(page);
        app->onShow = nullptr;
        EXPECT_TRUE(Shown("Recording simulation completed successfully."));
        EXPECT_NE(lineAtQuestion.find("Simulating"), std::string::npos) << lineAtQuestion;
        EXPECT_EQ(framesAtQuestion, "simulate_burn_*");
        EXPECT_EQ(page.HasSucceeded(), written) << Log(page);
        EXPECT_TRUE(page.HasWriteSucceeded());
        EXPECT_EQ(app->GetWriteOptions()->GetInt(1), written ? 0 : 1);
        EXPECT_EQ(Shown("recorded successfully!"), written);
        const stdfs::path medium = m_folder / "medium.iso";
        if (written) {
            ASSERT_TRUE(drives.saveMedium(kBlankCdR, medium));
            EXPECT_NE(isoFiles(medium).find("first.txt"), std::string::npos);
        }
        // A simulation that was not followed by the write offers the way back and the same
        // write again, and no verification.
        const std::vector<int> actions = Commands(*page.GetActionMenu());
        if (!written) {
            EXPECT_EQ(std::count(actions.begin(), actions.end(), 1018), 1);
            EXPECT_EQ(std::count(actions.begin(), actions.end(), 1017), 1);
            EXPECT_EQ(std::count(actions.begin(), actions.end(), 32801), 0);
        }
    }

    CWriteStatusDlg* m_page = nullptr;
};

TEST_F(WriteStatusPage, ADataProjectIsWrittenToAnImageFile) {
    StartDataProject();
    const stdfs::path image = m_folder / "out.iso";
    app->SetWritingToImage(true);
    app->SetImageTarget(vanto::String::fromUTF8Bytes(image.string()), vanto::String(u""));
    CWriteStatusDlg& page = ShowPage();
    ASSERT_TRUE(WaitForEnd(page)) << Log(page);
    EXPECT_TRUE(page.HasSucceeded()) << Log(page);
    EXPECT_EQ(page.GetStatusLine()->GetLabel().Find("successfully saved!") != wxNOT_FOUND, true)
        << page.GetStatusLine()->GetLabel();
    EXPECT_STREQ(page.GetCurrentAnimation(), "harddisk_done_*");
    const std::string log = Log(page);
    EXPECT_NE(log.find("Preparation started"), std::string::npos) << log;
    EXPECT_NE(log.find("Preparation completed successfully"), std::string::npos) << log;
    EXPECT_TRUE(Shown("saved successfully!"));
    const std::string files = isoFiles(image);
    EXPECT_NE(files.find("first.txt"), std::string::npos) << files;
    EXPECT_NE(files.find("second.txt"), std::string::npos) << files;
    // An image job offers the folder, a cover and the way back; no verification.
    const std::vector<int> actions = Commands(*page.GetActionMenu());
    EXPECT_EQ(std::count(actions.begin(), actions.end(), 32802), 1);
    EXPECT_EQ(std::count(actions.begin(), actions.end(), 32801), 0);
    EXPECT_EQ(Commands(*page.GetGeneralMenu()).back(), 1016);
    EXPECT_EQ(page.GetPageTitle(), "Save Disc Image Status");
    // The system stays awake while the page is current.
    EXPECT_TRUE(window->IsStandbyBlocked());
    Shoot("write-image-done");
    // The next project starts with an empty status list: this project's lines go with it.
    ASSERT_TRUE(window->ClearPages());
    EXPECT_EQ(Log(page), "");
}

TEST_F(WriteStatusPage, ADataProjectIsWrittenToABlankDvdPlusR) {
    drives.drive(kBlankDvdR).insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    StartDataProject();
    app->SetWritingToImage(false);
    UseRecorder(kBlankDvdR);
    CWriteStatusDlg& page = ShowPage();
    ASSERT_TRUE(WaitForEnd(page)) << Log(page);
    EXPECT_TRUE(page.HasSucceeded()) << Log(page);
    EXPECT_TRUE(page.HasWriteSucceeded());
    EXPECT_STREQ(page.GetCurrentAnimation(), "disc_done_*");
    EXPECT_TRUE(Shown("recorded successfully!"));
    const stdfs::path medium = m_folder / "medium.iso";
    ASSERT_TRUE(drives.saveMedium(kBlankDvdR, medium));
    const std::string files = isoFiles(medium);
    EXPECT_NE(files.find("first.txt"), std::string::npos) << files;
    EXPECT_NE(files.find("second.txt"), std::string::npos) << files;
    // Exit is Exit again and Back is open.
    EXPECT_EQ(window->GetButtonFlags() & wizard::kExit, 0);
    EXPECT_TRUE(window->GetWizardButton(wizard::kBack)->IsEnabled());
    // The next-step menus stand on the page's own backdrop (under the skin's faint veil), not
    // on white cards: the margin at the right end of each menu keeps nearer to the colour of
    // the page's empty border than halfway to white.
    const wxImage shot = captureWindow(page);
    const wxPoint border(2, shot.GetHeight() - 3);
    const int pageColour[3] = {shot.GetRed(border.x, border.y), shot.GetGreen(border.x, border.y),
                               shot.GetBlue(border.x, border.y)};
    ASSERT_LT(std::min({pageColour[0], pageColour[1], pageColour[2]}), 250) << "a white page";
    for (wxWindow* const host :
         std::initializer_list<wxWindow*>{page.GetNextStepMenuBar()->GetFirstHost(),
                                          page.GetNextStepMenuBar()->GetSecondHost()}) {
        ASSERT_NE(host, nullptr);
        const wxRect menu = host->GetRect();
        ASSERT_GT(menu.width, 4);
        const int x = menu.GetRight() - 2;
        for (int y = menu.y + 2; y < menu.GetBottom() - 1; y += 3) {
            const int seen[3] = {shot.GetRed(x, y), shot.GetGreen(x, y), shot.GetBlue(x, y)};
            bool onPage = true;
            for (int c = 0; c < 3; ++c) {
                onPage = onPage && std::abs(seen[c] - pageColour[c]) * 2 < 255 - pageColour[c];
            }
            if (!onPage) {
                ADD_FAILURE() << "at " << x << "," << y << ": rgb " << seen[0] << " " << seen[1]
                              << " " << seen[2] << " on a page of rgb " << pageColour[0] << " "
                              << pageColour[1] << " " << pageColour[2];
                break;
            }
        }
    }
    Shoot("write-page-disc-done");
}

TEST_F(WriteStatusPage, ASimulationAnsweredYesIsFollowedByTheRealWrite) {
    SimulateAndAnswer(kIdYes, true);
}

TEST_F(WriteStatusPage, ASimulationAnsweredNoEndsWithoutWriting) {
    SimulateAndAnswer(kIdNo, false);
}

TEST_F(WriteStatusPage, TheEraseThreadPostsItsResultAndLeavesTheDriveStateToTheGuiThread) {
    auto& recorder = drives.drive(kBlankCdR);
    FakeDisc written = FakeDisc::recorded(Profile::cdRw, 300);
    written.status = platform::scsi::fake::DiscStatus::complete;
    recorder.insertDisc(written);
    StartDataProject();
    app->SetWritingToImage(false);
    UseRecorder(kBlankCdR);
    const vorx::Ref<vorx::IDrive> drive = app->GetCurrentDrive();
    std::int32_t readError = 0;
    vorx::Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError));
    CCallbackPage page(*app, 1004);
    ASSERT_TRUE(page.CreatePage(window));
    page.ChooseDrive(drive);
    // The result is taken here, before the page's handler would change anything.
    std::vector<std::pair<std::int32_t, std::int64_t>> results;
    page.Bind(EVT_WINDOW_MESSAGE, [&](CWindowMessageEvent& event) {
        if (event.getMessage() == writestatus::kMsgEraseDone) {
            results.emplace_back(event.getWParam(), event.getLParam());
        } else {
            event.Skip();
        }
    });
    page.StartErasing();
    ASSERT_TRUE(page.IsErasing());
    EXPECT_TRUE(page.GetStatusLine()->GetLabel().StartsWith("Erasing"))
        << page.GetStatusLine()->GetLabel();
    EXPECT_STREQ(page.GetCurrentAnimation(), "erase_disc_*");
    page.JoinWorker();
    // The erase is done and the drive is still the application's current drive.
    EXPECT_EQ(recorder.disc().status, platform::scsi::fake::DiscStatus::blank);
    EXPECT_TRUE(app->GetCurrentDrive() == drive);
    yieldToEvents();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, 1);
    EXPECT_NE(app->GetSessionReport().ToString().find("erase-disc"), std::string::npos);
}

TEST_F(WriteStatusPage, AJobThatContinuesTheDiscNeverErasesIt) {
    auto& recorder = drives.drive(kBlankCdR);
    FakeDisc open = FakeDisc::recorded(Profile::cdRw, 300);
    open.status = platform::scsi::fake::DiscStatus::appendable;
    recorder.insertDisc(open);
    StartDataProject();
    app->SetWritingToImage(false);
    UseRecorder(kBlankCdR);
    // Without the new session's image the writer would have the rewritable disc erased.
    app->GetProjectState().startMode = kStartModeContinue;
    CWriteStatusDlg& page = ShowPage();
    EXPECT_FALSE(page.IsErasing());
    ASSERT_TRUE(WaitForEnd(page)) << Log(page);
    EXPECT_NE(recorder.disc().status, platform::scsi::fake::DiscStatus::blank) << Log(page);
    EXPECT_EQ(app->GetSessionReport().ToString().find("erase-disc"), std::string::npos);
}

TEST_F(WriteStatusPage, StopWhileWritingAsksAndAbortsTheWrite) {
    auto& recorder = drives.drive(kBlankDvdR);
    recorder.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    recorder.setRealWriteTime(std::chrono::milliseconds(400));
    StartDataProject();
    app->SetWritingToImage(false);
    UseRecorder(kBlankDvdR);
    app->answer = kIdYes;
    CWriteStatusDlg& page = ShowPage();
    ASSERT_TRUE(waitUpTo(30000, [&] { return page.IsWriting(); })) << Log(page);
    // The Exit button is the page's Stop now.
    EXPECT_NE(window->GetButtonFlags() & wizard::kExit, 0);
    EXPECT_FALSE(window->GetWizardButton(wizard::kBack)->IsEnabled());
    Shoot("write-page-running");
    page.OnExitPressed();
    EXPECT_TRUE(Shown("Do you really want to abort the write process?"));
    ASSERT_TRUE(WaitForEnd(page)) << Log(page);
    EXPECT_FALSE(page.HasSucceeded());
    EXPECT_FALSE(page.HasWriteSucceeded());
    EXPECT_TRUE(Shown("Recording aborted successfully."));
    EXPECT_FALSE(Shown("recorded successfully!"));
    EXPECT_STREQ(page.GetCurrentAnimation(), "disc_failed_*");
}

TEST_F(WriteStatusPage, AStepBackAskedForWhileWritingLeavesThePageWhereItIs) {
    auto& recorder = drives.drive(kBlankDvdR);
    recorder.insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    recorder.setRealWriteTime(std::chrono::milliseconds(100));
    StartDataProject();
    app->SetWritingToImage(false);
    UseRecorder(kBlankDvdR);
    CWriteStatusDlg& page = ShowPage();
    const int index = window->GetCurrentPageIndex();
    ASSERT_TRUE(waitUpTo(30000, [&] { return page.IsWriting(); })) << Log(page);
    // A step back that reaches the main window while the write runs (a queued message) must
    // not take the page, and the drives, away from the worker.
    window->PostPageMessage(2, 0);
    yieldToEvents();
    EXPECT_EQ(window->GetCurrentPageIndex(), index);
    ASSERT_TRUE(WaitForEnd(page)) << Log(page);
    EXPECT_TRUE(page.HasSucceeded()) << Log(page);
}

TEST_F(WriteStatusPage, StopAfterTheStepEndedAsksNothing) {
    StartDataProject();
    app->SetWritingToImage(true);
    app->SetImageTarget(vanto::String::fromUTF8Bytes((m_folder / "late.iso").string()),
                        vanto::String(u""));
    CWriteStatusDlg& page = ShowPage();
    ASSERT_TRUE(WaitForEnd(page));
    const std::size_t shown = app->shown.size();
    page.OnExitPressed();
    EXPECT_EQ(app->shown.size(), shown);
    EXPECT_FALSE(page.WasAborted());
}

TEST_F(WriteStatusPage, AStopWhilePreparingEndsTheStepWithoutWriting) {
    StartDataProject();
    app->SetWritingToImage(false);
    UseRecorder(kBlankCdR);
    CCallbackPage page(*app, 1004);
    ASSERT_TRUE(page.CreatePage(window));
    page.ChooseDrive(app->GetCurrentDrive());
    page.StartPreparation();
    ASSERT_TRUE(page.IsPreparing());
    // Stop comes before the preparation's result is taken, however soon its steps finished.
    const std::size_t shown = app->shown.size();
    page.OnExitPressed();
    EXPECT_EQ(app->shown.size(), shown) << "no question";
    EXPECT_TRUE(waitUpTo(20000, [&] { return page.IsIdle(); })) << Log(page);
    page.JoinWorker();
    EXPECT_TRUE(page.WasAborted());
    EXPECT_FALSE(page.HasSucceeded());
    EXPECT_FALSE(Shown("recorded successfully"));
    EXPECT_NE(Log(page).find("Preparation aborted by user"), std::string::npos) << Log(page);
    EXPECT_EQ(drives.drive(kBlankCdR).disc().status, platform::scsi::fake::DiscStatus::blank);
    EXPECT_EQ(drives.drive(kBlankCdR).callCount(0x2A), 0) << "nothing was written";
}

TEST_F(WriteStatusPage, TheProgressCallbackPostsAtMostOnceASecondAndAnswersTheCancel) {
    std::atomic<std::uint32_t> now{0};
    CCallbackPage page(*app, 1004, [&] { return now.load(); });
    ASSERT_TRUE(page.CreatePage(window));
    std::vector<std::int64_t> posted;
    page.Bind(EVT_WINDOW_MESSAGE, [&](CWindowMessageEvent& event) {
        if (event.getMessage() == kMsgProgress) {
            posted.push_back(event.getLParam());
        }
    });
    struct SStep {
        std::uint32_t at;
        float fraction;
        bool preparing;
        bool cancelPreparation;
        bool cancelVerification;
        bool goOn;
    };
    const SStep steps[] = {
        {500, 0.1f, true, false, false, true},   {1000, 0.2f, true, true, false, false},
        {1001, 0.3f, true, false, true, true},   {1500, 0.4f, false, false, true, false},
        {2002, 0.55f, false, true, false, true}, {2100, 0.6f, false, false, false, true},
    };
    for (const SStep& step : steps) {
        now = step.at;
        page.Step(step.preparing, step.cancelPreparation, step.cancelVerification);
        EXPECT_EQ(CWriteStatusDlg::PreparationProgressCallback(&page, step.fraction), step.goOn)
            << step.at;
    }
    yieldToEvents();
    EXPECT_EQ(posted, (std::vector<std::int64_t>{30, 55}));
}

}  // namespace
