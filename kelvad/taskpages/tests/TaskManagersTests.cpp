// The task pages' managers in the application: the modified copy's manager registered for its
// type and the filter provider made with the engine writer and released before it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "kelvad/app/FeatureSet.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/app/tests/RecordingPageHost.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/taskpages/ModifiedCopyManager.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/VideoTSDiscManager.h"
#include "kelvad/taskpages/tests/FakeDrives.h"

namespace {

// Runs the first step of that name from the start or the teardown list, chosen by the flag, and
// gives back the step's own result. The sequence is made anew on each call, so what a step leaves
// for a later one has to be kept in the application.
bool runStep(CKelvadApp& app, bool start, const std::string& name) {
    const SGuiSequence sequence = app.MakeGuiSequence();
    for (const SGuiStep& step : start ? sequence.start : sequence.tearDown) {
        if (step.name == name) {
            return step.run();
        }
    }
    // A name that is not in the list fails the test here, so a renamed step is not mistaken for
    // one that ran and returned false.
    ADD_FAILURE() << "no step " << name;
    return false;
}

TEST(TaskManagers, TheApplicationFindsTheManagerAndTheProvider) {
    ProjectAppPtr app = makeProjectApp(featuresToStart(19));
    InstallTaskManagers(*app);
    const std::shared_ptr<IProjectManager> manager = app->FindProjectManager(19);
    ASSERT_TRUE(dynamic_cast<CModifiedCopyManager*>(manager.get()));
    // The two lookups return different interface types, so both pointers are cast to a common one
    // before they are compared. The check above has ruled out null, so two missing managers cannot
    // pass as equal.
    EXPECT_EQ(dynamic_cast<IModuleManager*>(app->FindDocumentManager(19).get()),
              dynamic_cast<IModuleManager*>(manager.get()));
    // The VIDEO_TS disc has its manager; the BDMV disc has none yet.
    const std::shared_ptr<IProjectManager> videoTs = app->FindProjectManager(14);
    EXPECT_TRUE(dynamic_cast<CVideoTSDiscManager*>(videoTs.get()));
    EXPECT_EQ(dynamic_cast<IModuleManager*>(app->FindDocumentManager(14).get()),
              dynamic_cast<IModuleManager*>(videoTs.get()));
    EXPECT_FALSE(app->FindProjectManager(27));

    ASSERT_TRUE(app->StartEngine());
    // A running engine is not enough: the provider appears with the "engine writer" step.
    EXPECT_FALSE(app->GetOptionsFilterProvider());
    ASSERT_TRUE(runStep(*app, true, "engine writer"));
    const auto provider = app->GetOptionsFilterProvider();
    ASSERT_TRUE(provider);
    // No current drive yet: no filter.
    EXPECT_EQ(provider->CreateFilter(), nullptr);
    // The teardown step comes before StopEngine, so the provider is gone while the engine is still
    // there.
    ASSERT_TRUE(runStep(*app, false, "engine writer"));
    EXPECT_FALSE(app->GetOptionsFilterProvider());
    app->StopEngine();
}

TEST(TaskManagers, AModifiedCopyIsFilteredByItsManager) {
    ProjectAppPtr app = makeProjectApp(featuresToStart(19));
    InstallTaskManagers(*app);
    recording::registerAll(*app);
    recording::CHost host;
    app->SetMainPageHost(&host);
    ASSERT_TRUE(app->StartProject(1, 1, {}, 0, STaskRequest{}));
    // A project of type 1 has no filter of its own; this also shows that the filter below comes
    // from the change to type 19.
    EXPECT_EQ(app->GetProjectDiscTypeFilter(), nullptr);
    ASSERT_TRUE(app->StartProject(19, 1, {}, 0, STaskRequest{}));
    const auto* const manager = dynamic_cast<CModifiedCopyManager*>(app->GetProjectManager().get());
    ASSERT_NE(manager, nullptr);
    // The filter is the manager itself seen through another base class. The cast matters because a
    // base may lie at a different address within the object.
    EXPECT_EQ(app->GetProjectDiscTypeFilter(), static_cast<const IDiscTypeFilter*>(manager));
    // The host is declared after the application and so is destroyed first; it is taken out before
    // its address goes stale.
    app->SetMainPageHost(nullptr);
}

TEST(TaskManagers, TheProvidersFilterFollowsTheCurrentDrive) {
    CFakeDriveBench bench;
    bench.addDrive(FakeDriveKind::dvdWriter, "/dev/sr7",
                   platform::scsi::fake::FakeDisc::blank(platform::scsi::fake::Profile::dvdPlusR));
    bench.listDrives();
    const ShellTestAppPtr app =
        makeShellTestApp(bench.folder().string(), CFeatureSet{Feature::kProjects});
    app->GetSessionReport().Init();
    ASSERT_TRUE(app->LoadEngine());
    InstallTaskManagers(*app);
    // Set inside the callback and checked at the end, since the expectations in there would pass
    // unnoticed if the callback were never called.
    bool ran = false;
    app->onRun = [&](wxDialog&) {
        ran = true;
        const auto provider = app->GetOptionsFilterProvider();
        ASSERT_TRUE(provider);
        EXPECT_EQ(provider->CreateFilter(), nullptr);
        ASSERT_EQ(app->GetEngineManager()->GetDriveCount(), 1);
        app->SetCurrentDrive(vorx::Ref<vorx::IDrive>::adopt(app->GetEngineManager()->GetDrive(0)));
        // The filter is made for the drive that is current at the time of the call, so it is
        // requested again after each change of drive.
        const auto filter = vorx::Ref<vorx::IOptionsFilter>::adopt(provider->CreateFilter());
        ASSERT_TRUE(filter);
        // Underrun protection always stays on.
        EXPECT_TRUE(filter->IsAllowed(vorx::kOptionNoUnderrunProtection, 0));
        EXPECT_FALSE(filter->IsAllowed(vorx::kOptionNoUnderrunProtection, 1));
        // Without a current drive the same provider gives null again, so it keeps no filter from
        // the earlier call.
        app->SetCurrentDrive({});
        EXPECT_EQ(provider->CreateFilter(), nullptr);
    };
    EXPECT_EQ(app->RunGui(), 0);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(app->GetOptionsFilterProvider());
}

}  // namespace
