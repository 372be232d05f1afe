// The application's services of the page callbacks: the continue request of a flow, the start
// callbacks in place of the continue callbacks, one new-project request at a time, a manager's
// project and creator taken over and given back, and the reference the managers keep of the
// project they stand in for.
#include <gtest/gtest.h>

#include <atomic>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/app/ProjectAndDiscImageSyncer.h"
#include "kelvad/app/tests/CountedEngineObject.h"
#include "kelvad/app/tests/FakeEngineProject.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

using recording::CHost;
using vanto::gui::win32::testing::waitFor;
using vanto::gui::win32::testing::yieldToEvents;

// A project manager with a project and creator of its own.
class CPairManager : public IProjectManager, public IProjectAndDiscImageCreatorProvider {
public:
    explicit CPairManager(std::atomic<int>& alive)
        : creator(vorx::Ref<vorx::IInterface>::adopt(new CCountedEngineObject(alive))) {}
    std::string GetLocationText() override { return {}; }
    void AddSource(const std::string&) override {}
    vorx::Ref<vorx::IProject> GetProject() override { return project; }
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() override { return creator; }

    const vorx::Ref<vorx::IProject> project = vorx::Ref<vorx::IProject>::adopt(new CFakeProject);
    const vorx::Ref<vorx::IInterface> creator;
};

struct SApp {
    SApp() : app(makeProjectApp(CFeatureSet::ThisBuild())) {
        recording::registerAll(*app);
        app->SetMainPageHost(&host);
    }
    CHost host;
    ProjectAppPtr app;
};

TEST(ProjectCallbackServices, OnlyAContinueFlowRequestsTheDiscToContinue) {
    SApp s;
    ASSERT_TRUE(s.app->StartProject(1, 1, {}, 0, STaskRequest{1, 1, u"", 0}));
    EXPECT_FALSE(s.app->IsContinueRequested());
    ASSERT_TRUE(s.app->StartProject(1, 2, {}, 0, STaskRequest{1, 2, u"", 0}));
    EXPECT_TRUE(s.app->IsContinueRequested());
    // No drive holds a disc to continue: the main window goes back to its first page, once
    // the page that asked has been entered.
    s.host.shown.clear();
    s.app->ContinueDiscProject(true);
    EXPECT_TRUE(s.host.shown.empty());
    yieldToEvents();
    EXPECT_EQ(s.host.shown, std::vector<int>{0});
    EXPECT_TRUE(s.host.history.empty());
    // The start page ends the request.
    ASSERT_TRUE(s.app->StartRequestedProject());
    EXPECT_FALSE(s.app->IsContinueRequested());
}

TEST(ProjectCallbackServices, TheStartCallbacksReplaceEveryContinueCallback) {
    SApp s;
    ASSERT_TRUE(s.app->StartProject(1, 2, {}, 0, STaskRequest{1, 2, u"", 0}));
    CPageFlows& flows = s.app->GetPageFlows();
    IPageCallbackHandler* const continued = flows.ContinueDiscCallback();
    const int first = s.app->GetProjectState().firstFlowPage;
    ASSERT_EQ(s.host.GetPageCallback(first), continued);
    const int last = s.host.GetPageCount() - 1;
    s.host.SetPageCallback(last, continued);
    const std::vector<IPageCallbackHandler*> before = s.host.callbacks;
    s.app->SwitchToStartCallbacks();
    EXPECT_EQ(s.app->GetProjectState().startMode, kStartModeNew);
    EXPECT_FALSE(s.app->IsContinueRequested());
    for (int i = 0; i < s.host.GetPageCount(); ++i) {
        const auto index = static_cast<std::size_t>(i);
        const IPageCallbackHandler* const expected =
            before[index] == continued ? flows.NewDiscCallback() : before[index];
        EXPECT_EQ(s.host.callbacks[index], expected) << i;
    }
    EXPECT_EQ(s.host.GetPageCallback(first), flows.NewDiscCallback());
    EXPECT_EQ(s.host.GetPageCallback(last), flows.NewDiscCallback());
}

TEST(ProjectCallbackServices, NewProjectCommandsPostOneStartRequestWhileOneIsPending) {
    SApp s;
    int requests = 0;
    s.app->GetMessageRouter().setHandler(kAppMsgStartRequestedProject,
                                         [&](CAppMessageEvent&) { ++requests; });
    s.app->OnNewProjectCommand();
    s.app->OnNewProjectCommand();
    s.app->OnIdle(0);
    ASSERT_TRUE(waitFor([&] { return requests == 1; }));
    yieldToEvents();
    EXPECT_EQ(requests, 1);
    // Once handled, the next command posts again.
    s.app->OnNewProjectCommand();
    ASSERT_TRUE(waitFor([&] { return requests == 2; }));
}

TEST(ProjectCallbackServices, TheSyncerLendsTheManagersPairAndGivesTheOwnBack) {
    SApp s;
    std::atomic<int> alive{0};
    CPairManager manager(alive);
    SProjectState& state = s.app->GetProjectState();
    const auto ownProject = vorx::Ref<vorx::IProject>::adopt(new CFakeProject);
    const auto ownCreator = vorx::Ref<vorx::IInterface>::adopt(new CCountedEngineObject(alive));
    state.engineProject = ownProject;
    state.imageCreator = ownCreator;
    CProjectAndDiscImageSyncer syncer(*s.app);
    syncer.TakeOver(manager);
    EXPECT_EQ(state.engineProject, manager.project);
    EXPECT_EQ(state.imageCreator, manager.creator);
    EXPECT_EQ(manager.GetSavedReference(), ownCreator);
    syncer.GiveBack(manager);
    EXPECT_EQ(state.engineProject, ownProject);
    EXPECT_EQ(state.imageCreator, ownCreator);
    EXPECT_FALSE(manager.GetSavedReference());
    EXPECT_FALSE(syncer.IsHolding());
    // Nothing saved: a second give-back leaves the application's pair alone.
    state.engineProject = manager.project;
    syncer.GiveBack(manager);
    EXPECT_EQ(state.engineProject, manager.project);
    // Initialising lets a saved pair go.
    syncer.TakeOver(manager);
    EXPECT_TRUE(syncer.IsHolding());
    syncer.Init();
    EXPECT_FALSE(syncer.IsHolding());
}

TEST(ProjectCallbackServices, AManagerKeepsOneReferenceOfTheProjectItStandsInFor) {
    std::atomic<int> alive{0};
    CPairManager manager(alive);
    {
        const auto first = vorx::Ref<vorx::IInterface>::adopt(new CCountedEngineObject(alive));
        manager.SetSavedReference(first);
    }
    EXPECT_EQ(alive, 2);
    manager.SetSavedReference(vorx::Ref<vorx::IInterface>::adopt(new CCountedEngineObject(alive)));
    EXPECT_EQ(alive, 2) << "the previous one is released";
    manager.SetSavedReference({});
    EXPECT_EQ(alive, 1);
    // A manager without stages stays at 0.
    manager.SetStage(2);
    EXPECT_EQ(manager.GetStage(), 0);
}

}  // namespace
