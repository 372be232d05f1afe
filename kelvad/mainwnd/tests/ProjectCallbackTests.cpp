// The callbacks that start and prepare the projects of the flows: what each asks of the project
// managers' stages on entering, leaving and having left its page, what it answers and what it
// tells the user, over managers that record the stages they are given; and the flows that go
// back over a page whose preparation failed.

#include <gtest/gtest.h>

#include <map>

#include "kelvad/app/PageFlows.h"
#include "kelvad/app/tests/FakeEngineProject.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "kelvad/controls/Titlebar.h"
#include "kelvad/mainwnd/CryptedDiscCallbacks.h"
#include "kelvad/mainwnd/ModifiedCopyCallbacks.h"
#include "kelvad/mainwnd/PrepareCallbacks.h"
#include "kelvad/mainwnd/ProjectPageCallbacks.h"
#include "kelvad/mainwnd/VideoCallbacks.h"
#include "kelvad/mainwnd/WizardButton.h"
#include "kelvad/mainwnd/tests/FlowTestSupport.h"

namespace {

using flowtest::CFakePage;
using flowtest::CFlowWindow;

// A project and document manager with a stage machine: a stage it is given becomes its stage
// unless the test says which stage that step reaches; every call is logged.
class CStagedManager : public IProjectManager,
                       public IDocumentManager,
                       public IProjectAndDiscImageCreatorProvider,
                       public IDiscContentReader {
public:
    // Each logging method writes one short word or phrase, so a test can compare the whole
    // sequence of calls, order included, with a list of strings.
    void NewProject() override { log.push_back("new"); }
    void Reset() override {}
    std::vector<std::string> GetFileExtensions() override { return {}; }
    // Whether there is a project follows from the stage alone: stage 0 means none. Tests switch
    // between "no project yet" and "has its project" by writing 0 or 1 to the stage field.
    bool HasProject() override { return stage != 0; }
    std::string GetFileName() override { return file; }
    void SetFileName(const std::string& path) override { file = path; }
    // The path is logged before the answer is given, so a load that fails still leaves its entry.
    // The entry holds the file name set last, which also shows that SetFileName came before Load.
    bool Load() override {
        log.push_back("load " + file);
        return loads;
    }
    std::string GetLocationText() override { return "/media/MOVIE/VIDEO_TS"; }
    void AddSource(const std::string& path) override { log.push_back("source " + path); }
    int GetStage() override { return stage; }
    // The log keeps the stage asked for, not the one reached. With reached = {{2, 7}}, SetStage(2)
    // logs "stage 2" and leaves the stage at 7, which is how a test plays a failed preparation.
    void SetStage(int given) override {
        log.push_back("stage " + std::to_string(given));
        const auto found = reached.find(given);
        stage = found == reached.end() ? given : found->second;
    }
    vorx::Ref<vorx::IProject> GetProject() override { return project; }
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() override { return creator; }
    // The drive is ignored, and the feedback hears both a start and an end whatever the answer
    // will be.
    bool ReadDiscContent(vorx::IDrive*, vorx::IPopulateDirectoryFeedback& feedback) override {
        log.push_back("read");
        feedback.OnPopulateStart();
        feedback.OnPopulateEnd();
        return reads;
    }

    int stage = 0;
    // Maps a stage asked for to the stage reached. A stage without an entry is reached as asked,
    // so an empty map means that each step succeeds.
    std::map<int, int> reached;
    bool loads = true;
    bool reads = true;
    std::string file;
    std::vector<std::string> log;
    // One project object for the manager's whole life, so tests can tell by identity whether the
    // application holds this project or another.
    const vorx::Ref<vorx::IProject> project = vorx::Ref<vorx::IProject>::adopt(new CFakeProject);
    // A second object of the same fake class serves as the creator. Being distinct from the
    // project, it cannot be mistaken for it in a comparison.
    const vorx::Ref<vorx::IInterface> creator =
        vorx::Ref<vorx::IInterface>::adopt(new CFakeProject);
};

// The main window with the flows' pages and a staged manager for every type whose callbacks
// are tested.
struct SBench {
    SBench() {
        flowtest::registerFlowPages(*flow.app, flow.log);
        // A type used by a test of this bench has to be in this list: looking up another one in
        // the map would insert an empty pointer, which start() and the table test then follow.
        for (const std::int32_t type : {14, 15, 16, 19, 27, 32, 34}) {
            managers[type] = std::make_shared<CStagedManager>();
            // The same object is registered under both roles, so whichever role a callback asks
            // for, its calls end up in one log and act on one stage.
            flow.app->RegisterProjectManager(type, managers[type]);
            flow.app->RegisterDocumentManager(type, managers[type]);
        }
        flow.show();
    }
    // The type's flow, started as a task does.
    void start(std::int32_t type) {
        // A failing ASSERT leaves only this helper, not the test that called it. The failure is
        // reported, but the test goes on with logs that were not cleared.
        ASSERT_TRUE(flow.app->StartProject(type, 1, {}, 0, STaskRequest{type, 1, u"", 0}));
        // Events still pending from the start are handled before the logs are emptied, so a test
        // sees only what its own steps cause.
        vanto::gui::win32::testing::yieldToEvents();
        managers[type]->log.clear();
        flow.app->shown.clear();
        flow.app->styles.clear();
    }

    CFlowWindow flow;
    std::map<std::int32_t, std::shared_ptr<CStagedManager>> managers;
};

using Act = std::function<int(CKelvadApp&, CMainDlg&)>;

// Makes a table entry that runs one callback method later. The callback is built inside the call,
// so each row gets a fresh one and no member state passes from row to row. The bool answer becomes
// 1 or 0, to share a column with the titlebar modes.
template <class Callback>
Act enter(bool forward = true) {
    // The direction is captured by value because the factory has returned long before the row
    // runs.
    return [forward](CKelvadApp& app, CMainDlg& main) {
        Callback callback(app);
        return static_cast<int>(callback.OnEnterPage(main, forward));
    };
}

template <class Callback>
Act leave(bool forward = true) {
    return [forward](CKelvadApp& app, CMainDlg& main) {
        Callback callback(app);
        return static_cast<int>(callback.CanLeavePage(main, forward));
    };
}

// OnLeftPage answers nothing, so a fixed 1 fills the answer column; these rows are really judged
// by their log. The direction has no default here, since going back and going forward lead to
// different stages.
template <class Callback>
Act left(bool forward) {
    return [forward](CKelvadApp& app, CMainDlg& main) {
        Callback callback(app);
        callback.OnLeftPage(main, main.GetCurrentPageIndex(), forward);
        return 1;
    };
}

// Written out instead of using leave<>, because this callback's constructor takes a second
// argument that the template does not pass.
Act spanningFilesLeft() {
    return [](CKelvadApp& app, CMainDlg& main) {
        CStartDiscSpanningProjectPageCallback callback(app, true);
        return static_cast<int>(callback.CanLeavePage(main, true));
    };
}

// The mode is returned as it is, so the answer column holds 0, 1 or 2 for these rows. Their
// expected log is empty: asking for the mode must not move the stage.
template <class Callback>
Act mode() {
    return [](CKelvadApp& app, CMainDlg& main) {
        Callback callback(app);
        return callback.GetTitlebarMode(main);
    };
}

const std::string kPrepareFailed = "An error occurred while preparing data.";

// Each row puts a manager at a stage, makes one callback call and compares three things: the
// answer, the stages asked for in their order, and the messages shown.
TEST(ProjectCallbacks, StagesAnswersAndMessagesOfEachCallback) {
    struct Row {
        const char* name;
        std::int32_t type;  // the manager's type
        bool started;       // the type's flow is the open project
        int stage;
        std::map<int, int> reached;
        Act act;
        int answer;
        std::vector<std::string> log;
        // Rows that expect no message leave this out. That is a real expectation, not a gap: the
        // invalid Blu-ray folder is refused with answer 0 and must show nothing, while the invalid
        // video folder must name its path.
        std::vector<std::string> shown = {};
    };
    using Backup = CPrepareBackupProjectCallback;
    using DiscBackup = CPrepareDiscBackupProjectCallback;
    using Spanning = CPrepareDiscSpanningProjectCallback;
    using Crypted = CCryptedDiscInsertAndOptionsDlgCallback;
    using Password = CCryptedDiscPasswordDlgCallback;
    // The starting stage decides the steps. Backup insert asks for nothing at 2, for 2 at stage 9,
    // and for 7 and then 2 at stage 1. In the failing row it starts at 7, asks for 2 and is still
    // at 7 by the map {2, 7}, so the answer is 0 and the message appears. Spanning likewise goes
    // 1, 2 from stage 0 but only 2 from stage 1.
    const std::vector<Row> rows = {
        {"backup options entered", 15, false, 0, {}, enter<Backup>(), 1, {"stage 7"}},
        {"backup options left at 1", 15, false, 1, {}, leave<Backup>(), 1, {"stage 7"}},
        {"backup options left at 5", 15, false, 5, {}, leave<Backup>(), 1, {}},
        {"backup options back", 15, false, 1, {}, leave<Backup>(false), 1, {}},
        {"backup step at 4", 15, false, 4, {}, mode<Backup>(), 2, {}},
        {"backup step at 7", 15, false, 7, {}, mode<Backup>(), 1, {}},
        {"backup step at 9", 15, false, 9, {}, mode<Backup>(), 2, {}},
        {"backup step at 1", 15, false, 1, {}, mode<Backup>(), 0, {}},
        {"backup insert prepared", 15, false, 2, {}, enter<DiscBackup>(), 1, {}},
        {"backup insert at 1", 15, false, 1, {}, enter<DiscBackup>(), 1, {"stage 7", "stage 2"}},
        {"backup insert at 9", 15, false, 9, {}, enter<DiscBackup>(), 1, {"stage 2"}},
        {"backup insert fails",
         15,
         false,
         7,
         {{2, 7}},
         enter<DiscBackup>(),
         0,
         {"stage 2"},
         {kPrepareFailed}},
        {"spanning options at 0", 32, false, 0, {}, enter<Spanning>(), 1, {"stage 1", "stage 2"}},
        {"spanning options at 1", 32, false, 1, {}, enter<Spanning>(), 1, {"stage 2"}},
        {"spanning options fail",
         32,
         false,
         1,
         {{2, 1}},
         enter<Spanning>(),
         0,
         {"stage 2"},
         {kPrepareFailed}},
        {"spanning files left", 32, false, 0, {}, spanningFilesLeft(), 1, {"stage 1"}},
        {"encrypted files left",
         34,
         false,
         0,
         {},
         left<CCryptedDiscInitDocumentManagerCallback>(true),
         1,
         {"stage 1"}},
        {"encrypted files left at 1",
         34,
         false,
         1,
         {},
         left<CCryptedDiscInitDocumentManagerCallback>(true),
         1,
         {}},
        {"password entered", 34, false, 0, {}, enter<Password>(), 1, {"stage 7"}},
        {"password left at 7", 34, false, 7, {}, leave<Password>(), 1, {"stage 8"}},
        {"password left at 2", 34, false, 2, {}, leave<Password>(), 1, {}},
        {"encrypted options at 8", 34, false, 8, {}, enter<Crypted>(), 1, {"stage 2"}},
        {"encrypted options fail",
         34,
         false,
         8,
         {{2, 8}},
         enter<Crypted>(),
         0,
         {"stage 2"},
         {kPrepareFailed}},
        {"next disc prepared", 19, true, 1, {}, leave<CInsertNextDiscCallback>(), 1, {"stage 2"}},
        {"next disc fails",
         19,
         true,
         1,
         {{2, 1}},
         leave<CInsertNextDiscCallback>(),
         0,
         {"stage 2"},
         {kPrepareFailed}},
        {"next disc back", 19, true, 1, {}, leave<CInsertNextDiscCallback>(false), 1, {}},
        {"caching entered", 19, true, 1, {}, enter<CCachingModifiedCopyCallback>(), 1, {"stage 7"}},
        {"caching step", 19, true, 1, {}, mode<CCachingModifiedCopyCallback>(), 2, {}},
        {"modified copy entered",
         19,
         true,
         1,
         {},
         enter<CInitModifiedCopyCallback>(),
         1,
         {"stage 0"}},
        {"modified copy read",
         19,
         true,
         0,
         {},
         leave<CInitModifiedCopyCallback>(),
         1,
         {"read", "stage 1"}},
        {"modified copy not arranged",
         19,
         true,
         0,
         {{1, 0}},
         leave<CInitModifiedCopyCallback>(),
         0,
         {"read", "stage 1"},
         {"An error occurred and files and folders could not be read from the source."}},
        {"video folder prepared",
         14,
         false,
         1,
         {},
         enter<CCreateVideoTSPageCallback>(),
         1,
         {"stage 2"}},
        {"video folder invalid",
         14,
         false,
         1,
         {{2, 6}},
         enter<CCreateVideoTSPageCallback>(),
         0,
         {"stage 2"},
         {"The folder '/media/MOVIE/VIDEO_TS' doesn't contain valid DVD-Video files."}},
        {"video folder back",
         14,
         false,
         2,
         {},
         left<CCreateVideoTSPageCallback>(false),
         1,
         {"stage 1"}},
        {"video folder forward", 14, false, 2, {}, left<CCreateVideoTSPageCallback>(true), 1, {}},
        {"blu-ray folder invalid",
         27,
         false,
         1,
         {{2, 6}},
         enter<CCreateBdmvPageCallback>(),
         0,
         {"stage 2"}},
        {"blu-ray folder back",
         27,
         false,
         2,
         {},
         left<CCreateBdmvPageCallback>(false),
         1,
         {"stage 1"}},
    };
    // One bench serves all rows, so the application's own state carries over from row to row; only
    // the manager's fields and the recorded messages are set anew.
    SBench bench;
    CKelvadApp& app = *bench.flow.app;
    std::int32_t started = -1;
    for (const Row& row : rows) {
        // The flow is started once for neighbouring rows of one type. Rows that don't ask for it
        // do not close it either: the folder rows of types 14 and 27 run while the flow of type 19
        // is still open.
        if (row.started && started != row.type) {
            bench.start(row.type);
            started = row.type;
        }
        CStagedManager& manager = *bench.managers[row.type];
        // The field is written directly, not through SetStage, so nothing is logged and the
        // reached map plays no part. It comes after a possible start, so the row's stage holds
        // whatever the start did.
        manager.stage = row.stage;
        // The whole map is replaced, so a failure set up by one row, such as {2, 6} for the
        // invalid video folder, cannot leak into the next row of the same type.
        manager.reached = row.reached;
        manager.log.clear();
        bench.flow.app->shown.clear();
        bench.flow.app->styles.clear();
        // The checks are EXPECTs labelled with the row's name, so one wrong row does not hide the
        // results of those after it.
        EXPECT_EQ(row.act(app, *bench.flow.window), row.answer) << row.name;
        EXPECT_EQ(manager.log, row.log) << row.name;
        EXPECT_EQ(bench.flow.app->shown, row.shown) << row.name;
        // The preparation messages carry no icon.
        for (const std::uint32_t style : bench.flow.app->styles) {
            EXPECT_EQ(style, CKelvadApp::kMbOk) << row.name;
        }
    }
}

// Follows the exchange of projects: entering puts the manager's project and creator into the
// application's state, and going back puts the former ones in again.
TEST(ProjectCallbacks, APreparedManagersProjectBecomesTheApplicationsAndComesBack) {
    SBench bench;
    CKelvadApp& app = *bench.flow.app;
    CMainDlg& main = *bench.flow.window;
    CStagedManager& spanning = *bench.managers[32];
    // Separate objects stand for the application's own project and creator, so each later check
    // shows whose object is in place.
    const auto own = vorx::Ref<vorx::IProject>::adopt(new CFakeProject);
    const auto ownCreator = vorx::Ref<vorx::IInterface>::adopt(new CFakeProject);
    app.GetProjectState().engineProject = own;
    app.GetProjectState().imageCreator = ownCreator;
    CPrepareDiscSpanningProjectCallback options(app);
    spanning.stage = 1;
    // The test stops here if the preparation fails, since everything below relies on the exchange
    // having taken place.
    ASSERT_TRUE(options.OnEnterPage(main, true));
    EXPECT_EQ(app.GetEngineProject(), spanning.project);
    EXPECT_EQ(app.GetProjectState().imageCreator, spanning.creator);
    // The manager knows the project it stands in for.
    EXPECT_EQ(spanning.GetSavedReference().get(), own.get());
    // Going back hands the application its own project again.
    options.OnLeftPage(main, 0, false);
    EXPECT_EQ(app.GetEngineProject(), own);
    EXPECT_EQ(app.GetProjectState().imageCreator, ownCreator);
    // The empty reference marks that nothing is lent any more; the second way back below depends
    // on it.
    EXPECT_FALSE(spanning.GetSavedReference());
    // Nothing is saved any more: a second way back changes nothing.
    app.GetProjectState().engineProject = spanning.project;
    // The application was given the manager's project just before on purpose: if this call
    // restored anything again, the next check would find a different project.
    options.OnLeftPage(main, 0, false);
    EXPECT_EQ(app.GetEngineProject(), spanning.project);
    // The own project is put back so that the last check can tell "left alone" from "exchanged".
    app.GetProjectState().engineProject = own;
    // Writing to an image file needs no preparation.
    spanning.stage = 0;
    spanning.log.clear();
    // At stage 0 this callback would otherwise ask for stages 1 and 2, as the table shows. The
    // empty log therefore proves that the image setting alone skips the preparation.
    app.SetWritingToImage(true);
    EXPECT_TRUE(options.OnEnterPage(main, true));
    EXPECT_TRUE(spanning.log.empty());
    EXPECT_EQ(app.GetEngineProject(), own);
}

TEST(ProjectCallbacks, TheDocumentManagersProjectIsLoadedFromTheStartFileOrNew) {
    SBench bench;
    bench.start(15);
    CKelvadApp& app = *bench.flow.app;
    CStagedManager& backup = *bench.managers[15];
    // One callback object serves all cases, so the differing results come from the manager and the
    // start file, not from a fresh callback.
    CInitDocumentManagerCallback init(app);
    struct Case {
        const char* file;
        bool loads;
        std::vector<std::string> log;
        std::vector<std::string> shown;
    };
    // A failed load is followed by a new project, so the log holds both entries in that order, and
    // the page is still entered.
    const Case cases[] = {
        {"", true, {"new"}, {}},
        {"/home/u/weekly.zubbak", true, {"load /home/u/weekly.zubbak"}, {}},
        {"/home/u/broken.zubbak",
         false,
         {"load /home/u/broken.zubbak", "new"},
         {"Could not load the project from '/home/u/broken.zubbak'."}},
    };
    for (const Case& c : cases) {
        // Stage 0 makes HasProject false. Without this reset the callback would find a project and
        // neither load nor create one, as the end of this test shows.
        backup.stage = 0;
        backup.loads = c.loads;
        backup.log.clear();
        app.SetModuleProjectPath(vanto::String::fromUTF8(c.file));
        bench.flow.app->shown.clear();
        bench.flow.app->styles.clear();
        EXPECT_TRUE(init.OnEnterPage(*bench.flow.window, true));
        EXPECT_EQ(backup.log, c.log) << c.file;
        EXPECT_EQ(bench.flow.app->shown, c.shown) << c.file;
        // Only the failed load shows a message, and it carries the error icon, unlike the
        // preparation messages of the table.
        if (!c.shown.empty()) {
            EXPECT_EQ(bench.flow.app->styles, std::vector<std::uint32_t>{CKelvadApp::kMbIconError});
        }
        // The start file is taken once.
        EXPECT_TRUE(app.GetModuleProjectPath().isEmpty()) << c.file;
    }
    // A manager that has its project keeps it.
    backup.stage = 1;
    // Emptied because the last case logged a load and a new project, which would hide whether this
    // entry asks for anything.
    backup.log.clear();
    app.SetModuleProjectPath(vanto::String::fromUTF8("/home/u/weekly.zubbak"));
    // A start file is set here too, yet stage 1 means the manager has its project, so neither
    // "load" nor "new" may appear: an existing project wins over the file.
    EXPECT_TRUE(init.OnEnterPage(*bench.flow.window, true));
    EXPECT_TRUE(backup.log.empty());
}

TEST(ProjectCallbacks, TheRestoreTakesTheBackupFileGivenAtStart) {
    SBench bench;
    bench.start(16);
    CKelvadApp& app = *bench.flow.app;
    app.SetArchivePath(vanto::String::fromUTF8("/home/u/weekly.zubbak"));
    CInitRestoreProjectCallback restore(app);
    EXPECT_TRUE(restore.OnEnterPage(*bench.flow.window, true));
    EXPECT_EQ(bench.managers[16]->log, std::vector<std::string>{"source /home/u/weekly.zubbak"});
    // Entering uses up the path. That is why the second entry below adds no source, and a user who
    // returns to the page does not get the same backup twice.
    EXPECT_TRUE(app.GetArchivePath().isEmpty());
    bench.managers[16]->log.clear();
    EXPECT_TRUE(restore.OnEnterPage(*bench.flow.window, true));
    EXPECT_TRUE(bench.managers[16]->log.empty());
}

// The VIDEO_TS switcher's insert page F behind two pages: entering it prepares the folder
// project; a folder without DVD-Video files is reported and the main window goes back over it.
TEST(ProjectCallbacks, AnInvalidVideoFolderSendsTheFlowBackOverTheInsertPage) {
    SBench bench;
    CFlowWindow& flow = bench.flow;
    CStagedManager& video = *bench.managers[14];
    // Pages and history are emptied so that the indexes are known: "start" is 0, "folder" 1, and
    // the switcher's insert and disc pages turn up at 2 and 3.
    flow.window->ClearPages();
    flow.window->ClearHistory();
    flow.addPage("start");
    flow.addPage("folder");
    // The test owns these pages and hands the switcher plain pointers. Declared before the
    // switcher, they are destroyed after it.
    std::vector<std::unique_ptr<CFakePage>> pages;
    for (const char* name : {"insert", "disc", "image", "afterImage"}) {
        pages.push_back(std::make_unique<CFakePage>(name, flow.log));
    }
    CDiscImageSwVideoTSPageCallback switcher(*flow.app);
    switcher.Init(*flow.window);
    switcher.SetPages(pages[0].get(), pages[1].get(), pages[2].get(), pages[3].get());
    // The entry for page 0 makes the window look as if the user had come from "start" to "folder".
    flow.window->PushHistory(0);
    ASSERT_TRUE(flow.window->ShowPage(1, true));
    video.stage = 1;
    // The request for stage 2 ends at 6, as in the table's row for an invalid video folder.
    video.reached = {{2, 6}};
    flow.click(wizard::kNext);
    // The position is read only after pending events have been handled; by then the window must
    // have left the insert page for "folder" again.
    vanto::gui::win32::testing::yieldToEvents();
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 1);
    EXPECT_EQ(flow.app->shown,
              std::vector<std::string>{"The folder '/media/MOVIE/VIDEO_TS' doesn't contain valid "
                                       "DVD-Video files."});
    // A valid folder: the insert page stays; the disc page needs no preparation; coming back
    // onto the insert page returns the project to its start.
    video.reached.clear();
    // Drops the requests of the failed attempt, so that the final comparison covers the valid
    // folder only.
    video.log.clear();
    flow.click(wizard::kNext);
    ASSERT_EQ(flow.window->GetCurrentPageIndex(), 2);
    flow.click(wizard::kNext);
    ASSERT_EQ(flow.window->GetCurrentPageIndex(), 3);
    flow.click(wizard::kBack);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 2);
    // The first Next asks for stage 2 and the second for nothing. Back then asks for stage 1, and
    // entering the insert page prepares the folder again with stage 2.
    EXPECT_EQ(video.log, (std::vector<std::string>{"stage 2", "stage 1", "stage 2"}));
}

}  // namespace

namespace {

// The flow that continues a disc: start page 0, insert page 1, compile page 2 with the continue
// callback.
TEST(ContinueCallbacks, ADiscThatCannotBeContinuedSendsTheFlowBackToTheStartPage) {
    SBench bench;
    CFlowWindow& flow = bench.flow;
    // Started directly rather than through bench.start(), which passes 1 as the second argument
    // and needs a staged manager; this bench has none for type 1.
    ASSERT_TRUE(flow.app->StartProject(1, 2, {}, 0, STaskRequest{1, 2, u"", 0}));
    vanto::gui::win32::testing::yieldToEvents();
    // The index is read from the project state instead of being fixed, so the checks hold wherever
    // the flow was added. The insert page is the one just before it.
    const int first = flow.app->GetProjectState().firstFlowPage;
    ASSERT_EQ(flow.window->GetPageCallback(first), flow.app->GetPageFlows().ContinueDiscCallback());
    ASSERT_EQ(flow.window->GetCurrentPageIndex(), first - 1);
    ASSERT_TRUE(flow.app->IsContinueRequested());
    // No drive holds the disc: after the compile page was entered, the flow goes back.
    flow.click(wizard::kNext);
    vanto::gui::win32::testing::yieldToEvents();
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), 0);
    // The history must be empty as well, otherwise Back on the start page could lead into the
    // abandoned flow.
    EXPECT_TRUE(flow.window->GetHistory().empty());
}

TEST(ContinueCallbacks, BackFromAnEmptyDiscsPageMakesTheFlowOneOfANewDisc) {
    SBench bench;
    CFlowWindow& flow = bench.flow;
    ASSERT_TRUE(flow.app->StartProject(1, 2, {}, 0, STaskRequest{1, 2, u"", 0}));
    vanto::gui::win32::testing::yieldToEvents();
    CPageFlows& flows = flow.app->GetPageFlows();
    const int first = flow.app->GetProjectState().firstFlowPage;
    CContinueEmptyProjectPageCallback empty(*flow.app, true);
    flow.window->SetPageCallback(first, &empty);
    // The continue callback is placed one page further on, so the test can see it being exchanged
    // for the new-disc callback at the end.
    flow.window->SetPageCallback(first + 1, flows.ContinueDiscCallback());
    ASSERT_TRUE(flow.window->ShowPage(first, true));
    // Gives Back its target: the page before the empty disc's page.
    flow.window->PushHistory(first - 1);
    // Unsaved changes: No keeps the page.
    flow.app->SetProjectModified(true);
    flow.app->answer = CKelvadApp::kIdNo;
    flow.click(wizard::kBack);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), first);
    // Exactly one question was asked, and No left both the page and the flow as they were.
    EXPECT_EQ(flow.app->shown.size(), 1u);
    flow.app->answer = CKelvadApp::kIdYes;
    flow.click(wizard::kBack);
    EXPECT_EQ(flow.window->GetCurrentPageIndex(), first - 1);
    // Leaving backwards turns the flow into one of a new disc: the next page's callback, the start
    // mode and the continue request all change, while the project type stays 1.
    EXPECT_EQ(flow.window->GetPageCallback(first + 1), flows.NewDiscCallback());
    EXPECT_EQ(flow.app->GetProjectState().startMode, kStartModeNew);
    EXPECT_FALSE(flow.app->IsContinueRequested());
    EXPECT_EQ(flow.app->GetProjectType(), 1);
}

}  // namespace

namespace {

TEST(ProjectCallbacks, TheEncryptedDiscsOptionsPageLendsItsProjectThroughTheSyncer) {
    SBench bench;
    CKelvadApp& app = *bench.flow.app;
    CMainDlg& main = *bench.flow.window;
    CStagedManager& encrypted = *bench.managers[34];
    const auto syncer = std::make_shared<recording::CSyncer>();
    CCryptedDiscInsertAndOptionsDlgCallback options(app);
    // The syncer is told "init" as soon as it is set, before any page is entered.
    options.SetSyncer(syncer);
    EXPECT_EQ(syncer->told, std::vector<std::string>{"init"});
    // Stage 8 is where the password page leaves the manager when it is left at 7. From there this
    // page asks for stage 2.
    encrypted.stage = 8;
    EXPECT_TRUE(options.OnEnterPage(main, true));
    // Going back makes the syncer return what it took over on entering, so the two calls appear as
    // a pair.
    options.OnLeftPage(main, 0, false);
    EXPECT_EQ(syncer->told, (std::vector<std::string>{"init", "takeOver", "giveBack"}));
    // Coming back from the write page: the manager's project becomes the application's at once.
    encrypted.stage = 8;
    // With forward false the exchange does not go through the syncer: its list stays at three
    // entries although the application's project changes.
    EXPECT_TRUE(options.OnEnterPage(main, false));
    EXPECT_EQ(app.GetEngineProject(), encrypted.project);
    EXPECT_EQ(syncer->told.size(), 3u);
    // Prepared already: nothing is asked again.
    encrypted.log.clear();
    // The entry before brought the manager to stage 2, so entering forward again finds it prepared
    // and must ask neither the manager nor the syncer.
    EXPECT_TRUE(options.OnEnterPage(main, true));
    EXPECT_TRUE(encrypted.log.empty());
    EXPECT_EQ(syncer->told.size(), 3u);
}

}  // namespace
