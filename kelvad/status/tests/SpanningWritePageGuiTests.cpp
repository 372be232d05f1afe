// The spanning write pages in the program's main window over the application with its engine
// and the fake drives, with a test disc-spanning manager (and a test info provider for the
// managed page): disc archive files saved on the hard disk, a part written to a blank DVD+R,
// a manager that cannot make its part, disc requests cancelled before the preparation and
// before the write, Stop while the disc is prepared on the GUI thread, the free space asked
// of each disc, and the managed pages' calls to the module manager and help topics.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/timer.h>

#include "kelvad/app/DiscSpanning.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/app/ProjectManagers.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/PageCallbacks.h"
#include "kelvad/status/ManagedDumpImageOptionsPage.h"
#include "kelvad/status/ManagedWriteStatusDlg.h"
#include "kelvad/status/StatusPages.h"
#include "kelvad/status/WriteStatusForDiscSpanning.h"
#include "kelvad/status/tests/WritePageTestBed.h"
#include "kelvad/taskpages/ReinsertDlg.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/TaskPages.h"
#include "kelvad/taskpages/tests/InsertPagesTestSupport.h"
#include "kelvad/taskpages/tests/TestInfoProvider.h"
#include "kelvad/textviews/LogView.h"
#include "kelvad/util/FormatHelpers.h"
#include "platform/scsi/fake/FakeMedium.h"
#include "vorx/Drive.h"
#include "vorx/Project.h"
#include "vorx/engine/ProjectSource.h"
#include "wxutil/WxText.h"

namespace {

namespace stdfs = std::filesystem;
using insertpagestest::waitUpTo;
using managedtest::CTestInfoProvider;
using managedtest::CTestModuleManager;
using pelk2::testsupport::CFakeDriveSet;
using pelk2::testsupport::FakeSlot;
using pelk2::testsupport::kBlankDvdR;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using vanto::gui::win32::testing::captureWindow;
using vanto::gui::win32::testing::saveScreenshot;
using vanto::gui::win32::testing::yieldToEvents;
using writepagetest::CPlainPage;

// The 64-bit type carries into the products below, so 30 * kMiB is 31,457,280 as a std::int64_t,
// the type the size fields and Size() take.
constexpr std::int64_t kMiB = 1024 * 1024;

// The disc-spanning manager as the write page sees it: the step to the part's disc-ready
// state succeeds or fails as the test says, after the test's hook ran.
class CTestSpanningManager : public IProjectManager, public IDiscSpanningManager {
public:
    std::string GetLocationText() override { return {}; }
    void AddSource(const std::string&) override {}

    std::int32_t GetState() const override { return state; }
    // Each event is noted before it is acted on, so a test can compare the whole list and would
    // also see an unexpected or repeated event. Only kEventMakeNext changes the state. The hook
    // runs while the old state still stands, and partMade is read after it, so a hook may still
    // decide the outcome.
    void OnEvent(std::int32_t event) override {
        events.push_back(event);
        if (event == kEventMakeNext) {
            if (onMakeNext) {
                onMakeNext();
            }
            state = partMade ? kPartReady : kFailed;
        }
    }
    bool LockDiscType() override { return true; }
    // No group, a count of zero and no verdict: this manager passes no judgement on the media
    // families it is given.
    std::int32_t Evaluate(std::int32_t& outGroup, std::int32_t& outCount,
                          const WritableFamilies&) override {
        outGroup = -1;
        outCount = 0;
        return kVerdictNone;
    }
    std::uint32_t GetSpanningFlags() const override { return 0; }
    void SetFolderSplitting(bool) override {}
    vanto::String GetSortingStateText() const override { return {}; }
    vanto::String GetDiscNumberText() const override { return vanto::String(u"Insert Disc #2"); }
    SProgress GetProgress(std::int32_t) const override { return progress; }
    std::int64_t GetTotalSize() const override { return progress.totalSize; }
    // The answer follows the state at the moment of the call. With the disc type locked it is a
    // value-initialised requirement, which the free-space test reads as 0, 0 and 0; in any other
    // state, kFailed included, it is 2,097,152 bytes (2 MiB) with 100 and 100.
    SInsertRequirement GetInsertRequirement() const override {
        return state == kDiscTypeLocked ? SInsertRequirement{}
                                        : SInsertRequirement{2'097'152, 100, 100};
    }

    // Tests may write this directly to put the manager into a state without sending it an event.
    std::int32_t state = kStarted;
    bool partMade = true;
    std::function<void()> onMakeNext;
    std::vector<std::int32_t> events;
    // The archive-file test expects the first two figures as "10 MiB of 30 MiB archived" in the
    // program's size format, so a change here must be matched there.
    SProgress progress{30 * kMiB, 10 * kMiB, kMiB, 2};
};

// Every re-insert dialog that comes up modal is noted and cancelled.
class CCancelDiscRequests : public wxTimer {
public:
    // The timer ticks in the event loop that a modal dialog runs, which is how a dialog can be
    // closed while the code that opened it is still waiting. The object must therefore exist
    // before the call that may open one.
    CCancelDiscRequests() { Start(50); }
    ~CCancelDiscRequests() override { Stop(); }
    void Notify() override {
        for (wxWindow* const window : wxTopLevelWindows) {
            auto* const dialog = dynamic_cast<CReinsertDlg*>(window);
            // EndModal is only valid for a dialog that is running modally, so one that is merely
            // created, or already on its way out, is left alone and not counted twice.
            if (dialog != nullptr && dialog->IsModal()) {
                ++cancelled;
                dialog->EndModal(wxID_CANCEL);
            }
        }
    }
    int cancelled = 0;
};

class SpanningWritePage : public ::testing::Test, public writepagetest::CWritePageBed {
protected:
    // The test bed is a base class, so app is ready before the manager is registered under project
    // type 32. The application and the fixture share the one manager object, which lets a test
    // change its fields after the registration.
    SpanningWritePage()
        : CWritePageBed("tw-spanwrite-"), manager(std::make_shared<CTestSpanningManager>()) {
        app->RegisterProjectManager(32, manager);
    }
    // This body runs before the members and the test bed are torn down, so the page's worker has
    // ended while the manager and the application still exist. A page that a test builds on its
    // own stack is not entered in m_page and is not joined here.
    ~SpanningWritePage() override {
        if (m_page != nullptr) {
            m_page->JoinWorker();
        }
    }

    // A data project with two small files.
    void StartDataProject() {
        // The qualified name is needed because this function hides the test bed's function of the
        // same name.
        CWritePageBed::StartDataProject(
            {{"part-one.txt", "the first file"}, {"part-two.txt", "and another"}});
    }

    // The page is noted in m_page, which the destructor and the phase-bar sampler read. The cast
    // back is sound because m_page was set from a page of exactly this class one line earlier.
    CWriteStatusForDiscSpanning& ShowPage() {
        m_page = &Show<CWriteStatusForDiscSpanning>("CWriteStatusForDiscSpanning", {}, 1);
        return *static_cast<CWriteStatusForDiscSpanning*>(m_page);
    }

    // Both conditions are needed, since the job has a preparation and a write, and the end of one
    // alone is not the end of the job. A timeout returns false, so callers assert on it and print
    // the log.
    bool WaitForEnd(CWriteStatusDlg& page, int ms = 60000) {
        return waitUpTo(ms, [&] { return page.IsIdle() && !page.IsPreparing(); });
    }

    static std::string Log(const CWriteStatusDlg& page) {
        return page.GetStatusLog()->GetValue().ToStdString(wxConvUTF8);
    }
    static std::string Line(const CWriteStatusDlg& page) {
        return page.GetStatusLine()->GetLabel().ToStdString(wxConvUTF8);
    }
    // The expected text comes from the program's own formatter, so the tests check which sizes a
    // page shows and not how a number is written. Trim(false) strips the left end and Trim(true)
    // the right.
    static std::string Size(std::int64_t bytes) {
        wxString text = wxutil::toWxString(vanto::String(formatSize(bytes, 1).c_str()));
        return text.Trim(false).Trim(true).ToStdString(wxConvUTF8);
    }

    // Raising the window and letting events run gives pending paint work a chance to finish before
    // the picture is taken.
    void Shoot(const char* name) {
        window->Raise();
        yieldToEvents();
        saveScreenshot(captureWindow(*window), name);
    }

    std::shared_ptr<CTestSpanningManager> manager;
    // Null until a page has been shown. It has the base type so that the managed page fits as
    // well.
    CWriteStatusDlg* m_page = nullptr;
};

TEST_F(SpanningWritePage, DiscArchiveFilesAreSavedWithoutADiscAndShowTheirSizes) {
    StartDataProject();
    // The part goes into a file of its own, named after the chosen one with its number.
    const stdfs::path chosen = m_folder / "Data.iso";
    const stdfs::path image = m_folder / "Data (#1).iso";
    app->SetWritingToImage(true);
    app->SetImageTarget(vanto::String::fromUTF8Bytes(chosen.string()), vanto::String(u""));
    const CCancelDiscRequests requests;
    bool phaseShown = false;
    wxTimer sampler;
    // Looking at the bar only at the end would miss one that came up and went away again, so it is
    // sampled every 5 ms and a single sighting is kept by the OR. The first ticks can come while
    // ShowPage is still running, when m_page is null.
    sampler.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (m_page != nullptr && m_page->GetPhaseBar() != nullptr) {
            phaseShown = phaseShown || m_page->GetPhaseBar()->IsShown();
        }
    });
    sampler.Start(5);
    CWriteStatusForDiscSpanning& page = ShowPage();
    ASSERT_TRUE(WaitForEnd(page)) << Log(page);
    sampler.Stop();
    EXPECT_EQ(requests.cancelled, 0) << "no disc is asked for";
    EXPECT_TRUE(page.HasSucceeded()) << Log(page);
    EXPECT_EQ(Line(page), "Disc archive files successfully saved!");
    const std::string log = Log(page);
    EXPECT_NE(log.find("Finished collecting file information"), std::string::npos) << log;
    // The same text is expected twice: within "Progress (...):" on the frame, and followed by " so
    // far" in the page's subtitle.
    const std::string sizes = Size(10 * kMiB) + " of " + Size(30 * kMiB) + " archived";
    EXPECT_EQ(page.GetProgressFrame()->GetLabel().ToStdString(wxConvUTF8),
              "Progress (" + sizes + "):");
    EXPECT_EQ(page.GetPageSubtitle().ToStdString(wxConvUTF8), sizes + " so far");
    EXPECT_EQ(page.GetPageTitle(), "Burning Files and Folders");
    EXPECT_FALSE(phaseShown) << "the phase bar never shows";
    ASSERT_TRUE(stdfs::exists(image));
    EXPECT_GT(stdfs::file_size(image), 0u);
    // Only the numbered file may appear. The chosen name stays as the stored target, so a number
    // is not added on top of "Data (#1).iso" later.
    EXPECT_FALSE(stdfs::exists(chosen));
    EXPECT_EQ(app->GetImageTargetText().toStdString(), chosen.string()) << "kept for the next run";
    // The part of the archive file was made before it was written.
    EXPECT_EQ(manager->events, std::vector<std::int32_t>{IDiscSpanningManager::kEventMakeNext});
    EXPECT_NE(log.find("Preparation completed successfully"), std::string::npos) << log;
    Shoot("spanning-write-page");
}

TEST_F(SpanningWritePage, APartIsPreparedOnTheGuiThreadAndWrittenToTheDisc) {
    drives.drive(kBlankDvdR).insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    StartDataProject();
    app->SetWritingToImage(false);
    UseRecorder(kBlankDvdR);
    CWriteStatusForDiscSpanning& page = ShowPage();
    ASSERT_TRUE(WaitForEnd(page)) << Log(page);
    EXPECT_TRUE(page.HasSucceeded()) << Log(page);
    EXPECT_EQ(Line(page), "Disc recorded successfully!");
    EXPECT_EQ(manager->events, std::vector<std::int32_t>{IDiscSpanningManager::kEventMakeNext});
    const std::string log = Log(page);
    EXPECT_NE(log.find("Preparation completed successfully"), std::string::npos) << log;
    // With a start position of 0, rfind can match only at the beginning, so this tests the prefix
    // and leaves the rest of the subtitle open.
    EXPECT_EQ(page.GetPageSubtitle().ToStdString(wxConvUTF8).rfind("Burning ", 0), 0u)
        << page.GetPageSubtitle();
    EXPECT_FALSE(page.GetPhaseBar()->IsShown());
    Shoot("spanning-write-page-disc");
}

TEST_F(SpanningWritePage, EachDiscOfTheJobMustOfferTheFreeSpaceOfAPart) {
    StartDataProject();
    CWriteStatusForDiscSpanning page(*app);
    struct SCase {
        int kind;
        std::int32_t state;
        std::optional<std::int64_t> required;
    };
    // Kinds 0 and 2 pass on the manager's requirement, while 1 and 3 give none. The last row keeps
    // two cases apart: a requirement that is present but asks for 0 bytes is not the same as
    // having no requirement.
    for (const SCase& c : std::vector<SCase>{{0, IDiscSpanningManager::kStarted, 2'097'152},
                                             {2, IDiscSpanningManager::kPartReady, 2'097'152},
                                             {1, IDiscSpanningManager::kStarted, std::nullopt},
                                             {3, IDiscSpanningManager::kStarted, std::nullopt},
                                             {0, IDiscSpanningManager::kDiscTypeLocked, 0}}) {
        SCOPED_TRACE(c.kind);
        manager->state = c.state;
        const auto requirement = page.InsertRequirementFor(c.kind);
        // Once this holds, a requirement that is present also means c.required has a value, which
        // makes the dereferences below valid.
        ASSERT_EQ(requirement.has_value(), c.required.has_value());
        if (requirement) {
            EXPECT_EQ(requirement->requiredSize, *c.required);
            EXPECT_EQ(requirement->valueA, *c.required == 0 ? 0 : 100);
            EXPECT_EQ(requirement->valueB, *c.required == 0 ? 0 : 100);
        }
    }
}

TEST_F(SpanningWritePage, AManagerThatCannotMakeItsPartFailsThePreparation) {
    drives.drive(kBlankDvdR).insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    StartDataProject();
    app->SetWritingToImage(false);
    UseRecorder(kBlankDvdR);
    // This must be set before the page is shown, because showing it starts the preparation that
    // sends kEventMakeNext.
    manager->partMade = false;
    CWriteStatusForDiscSpanning& page = ShowPage();
    ASSERT_TRUE(WaitForEnd(page)) << Log(page);
    EXPECT_FALSE(page.HasSucceeded());
    // Failure and abort are separate outcomes: here neither success nor abort is reported, whereas
    // a cancelled request or Stop sets the abort.
    EXPECT_FALSE(page.WasAborted());
    EXPECT_NE(Log(page).find("Preparation failed"), std::string::npos) << Log(page);
    EXPECT_EQ(Line(page), "Disc not recorded successfully.");
    EXPECT_EQ(drives.drive(kBlankDvdR).callCount(0x2A), 0) << "nothing was written";
}

TEST_F(SpanningWritePage, ACancelledDiscRequestBeforeThePreparationGoesBack) {
    StartDataProject();
    app->SetWritingToImage(false);
    // Without a current drive the page has to ask for a disc, and that request is what the watcher
    // cancels.
    app->SetCurrentDrive({});
    const CCancelDiscRequests requests;
    CWriteStatusForDiscSpanning& page = ShowPage();
    EXPECT_TRUE(waitUpTo(20000, [&] { return window->GetCurrentMainPage() != &page; }))
        << Log(page);
    EXPECT_GE(requests.cancelled, 1);
    EXPECT_NE(Log(page).find("Preparation aborted by user"), std::string::npos) << Log(page);
    // An empty list shows that the cancel took effect before the manager was asked to make its
    // part.
    EXPECT_TRUE(manager->events.empty());
}

TEST_F(SpanningWritePage, ACancelledDiscRequestBeforeTheWriteAbortsTheBurning) {
    StartDataProject();
    app->SetWritingToImage(false);
    app->SetCurrentDrive({});
    CWriteStatusForDiscSpanning page(*app);
    ASSERT_TRUE(page.CreatePage(window));
    const CCancelDiscRequests requests;
    // The write step is called directly, without the preparation. The request is opened and
    // cancelled inside this call, so the results can be checked right after it without waiting.
    page.StartWriting(false);
    EXPECT_GE(requests.cancelled, 1);
    EXPECT_TRUE(page.WasAborted());
    EXPECT_FALSE(page.HasSucceeded());
    EXPECT_NE(Log(page).find("Burning aborted by the user!"), std::string::npos) << Log(page);
}

TEST_F(SpanningWritePage, StopReachesThePageWhileTheDiscIsPreparedAndNothingElseDoes) {
    drives.drive(kBlankDvdR).insertDisc(FakeDisc::blank(Profile::dvdPlusR));
    StartDataProject();
    app->SetWritingToImage(false);
    UseRecorder(kBlankDvdR);
    bool helpBlocked = false;
    bool exitOpen = false;
    bool preparingSeen = false;
    manager->onMakeNext = [&] {
        auto* const page = dynamic_cast<CWriteStatusForDiscSpanning*>(window->GetCurrentMainPage());
        // A failed ASSERT leaves only this hook, not the test. The flags then stay false and the
        // checks after the wait report it.
        ASSERT_NE(page, nullptr);
        preparingSeen = page->IsPreparingDisc();
        wxWindow* const help = window->GetWizardButton(wizard::kHelp);
        wxWindow* const exit = window->GetWizardButton(wizard::kExit);
        helpBlocked = help != nullptr && !help->IsEnabled();
        exitOpen = exit != nullptr && exit->IsEnabled();
        // The user's click on Stop waits in the queue until the GUI thread's events run.
        wxCommandEvent click(wxEVT_BUTTON, exit->GetId());
        click.SetEventObject(exit);
        // The click is queued, not processed on the spot, so it is PumpMessages that delivers it,
        // still inside the manager's OnEvent. The manager then reports kPartReady as usual, and
        // the page must nevertheless end as aborted and write nothing.
        exit->GetEventHandler()->AddPendingEvent(click);
        page->PumpMessages(true);
    };
    CWriteStatusForDiscSpanning& page = ShowPage();
    ASSERT_TRUE(WaitForEnd(page)) << Log(page);
    EXPECT_TRUE(preparingSeen);
    EXPECT_TRUE(helpBlocked) << "the main window takes no other input";
    EXPECT_TRUE(exitOpen);
    EXPECT_TRUE(page.WasAborted()) << Log(page);
    EXPECT_FALSE(page.HasSucceeded());
    EXPECT_NE(Log(page).find("Preparation aborted by user"), std::string::npos) << Log(page);
    EXPECT_EQ(drives.drive(kBlankDvdR).callCount(0x2A), 0) << "nothing was written";
    // The window's input is given back.
    EXPECT_TRUE(window->GetWizardButton(wizard::kHelp)->IsThisEnabled());
}

// -- The managed pages --

TEST_F(SpanningWritePage, TheManagedPageTakesItsSizesAndStateFromTheProvider) {
    StartDataProject();
    app->SetWritingToImage(true);
    app->SetImageTarget(vanto::String::fromUTF8Bytes((m_folder / "backup1.iso").string()),
                        vanto::String(u""));
    CTestInfoProvider provider;
    // These figures differ from the test manager's 30 and 10 MiB, so the label checked below shows
    // that they came from the provider.
    provider.sizes = {20 * kMiB, 5 * kMiB};
    // The factory hands the test's provider to the page. It is captured by reference and the page
    // gets its address, so the provider must live as long as the page may use it.
    app->GetPageFactories().registerPage(
        "CManagedWriteStatusForDiscSpanning", [&provider](CKelvadApp& owner, const SPageArgs&) {
            return std::make_unique<CManagedWriteStatusForDiscSpanning>(owner, &provider);
        });
    auto& page =
        Show<CManagedWriteStatusForDiscSpanning>("CManagedWriteStatusForDiscSpanning", {}, 1);
    // ShowPage is not used for this class, so the page is entered by hand for the destructor to
    // join its worker.
    m_page = &page;
    ASSERT_TRUE(WaitForEnd(page)) << Log(page);
    EXPECT_TRUE(page.HasSucceeded()) << Log(page);
    EXPECT_EQ(page.GetProgressFrame()->GetLabel().ToStdString(wxConvUTF8),
              "Progress (" + Size(5 * kMiB) + " of " + Size(20 * kMiB) + " archived):");
    EXPECT_EQ(page.InsertRequirementFor(0)->requiredSize, 2'097'152);

    EXPECT_EQ(provider.steps,
              std::vector<std::int32_t>{kelvat::IWriteStatusInfoProvider::kStateDiscReady});

    // A provider that failed collecting ends the job failed; without one nothing is asked.
    provider.state = CTestInfoProvider::kStateFailed;
    page.StartPreparation();
    ASSERT_TRUE(WaitForEnd(page)) << Log(page);
    EXPECT_FALSE(page.HasSucceeded());
    page.SetInfoProvider(nullptr);
    EXPECT_FALSE(page.InsertRequirementFor(0).has_value());
}

TEST_F(SpanningWritePage, TheManagedPagesTellTheModuleManagerAndNameTheirHelpTopics) {
    CPlainPage first;
    const auto module = std::make_shared<CTestModuleManager>(first);
    app->RegisterWxProjectManager(30, module);
    std::vector<std::string> missing;
    // The call collects the names the flow of type 30 lacks. Those with neither a page nor a
    // callback get a plain page, so that the project can start.
    app->GetPageFlows().IsAvailable(30, &missing);
    for (const std::string& name : missing) {
        if (!app->GetPageFactories().hasPage(name) && !app->GetPageFactories().hasCallback(name)) {
            app->GetPageFactories().registerPage(
                name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                    return std::make_unique<CPlainPage>();
                });
        }
    }
    ASSERT_TRUE(app->StartProject(30, 1, {}, 0, STaskRequest{}));
    yieldToEvents();
    app->SetWritingToImage(false);
    app->SetCurrentDrive({});
    const CCancelDiscRequests requests;

    CManagedDumpImageOptionsPage dump(*app, [] { return vorx::Ref<vorx::IEnum>(); });
    CManagedWriteStatusDlg write(*app);
    for (IMainPage* const page : std::vector<IMainPage*>{&dump, &write}) {
        const int index = window->AddPage(page);
        // Clearing the record first makes front() the report caused by showing this page, not one
        // left from the page before.
        module->current.clear();
        window->ShowPage(index, true);
        yieldToEvents();
        ASSERT_FALSE(module->current.empty());
        EXPECT_EQ(module->current.front(), std::make_pair(page, true));
        EXPECT_EQ(window->GetHelpTopic(), page == &dump ? "#160070" : "#160060");
        // The write page asks for a disc, which is cancelled: the step ends before it began.
        EXPECT_TRUE(waitUpTo(20000, [&] {
            return page == &dump || (requests.cancelled > 0 && !write.IsPreparing());
        }));
        window->ShowPage(0, false);
        yieldToEvents();
        EXPECT_EQ(module->current.back(), std::make_pair(static_cast<IMainPage*>(nullptr), false));
    }
    EXPECT_EQ(dump.GetRestrictedFileSize(), -1);
    module->nextPage = 3;
    EXPECT_EQ(write.GetDefaultNextPage(false), 3);
    EXPECT_EQ(dump.GetDefaultNextPage(false), 3);
    // A previous page of -1 from the module means it has no choice of its own, so the page's
    // default of 1 is returned; the 3 set above for the next page overrides both pages.
    module->previousPage = -1;
    write.SetDefaultPreviousPage(1);
    EXPECT_EQ(write.GetDefaultPreviousPage(), 1);
    // dump and write are objects of this test and end before the window does, so the window must
    // let go of them first.
    window->ClearPages();
}

}  // namespace
