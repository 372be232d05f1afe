// The backup task's manager as the application holds it.
#include <gtest/gtest.h>

#include "kelvad/app/BackupProjectManager.h"
#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/backup/BackupMetaInfoStore.h"

namespace {

TEST(BackupManagerApp, TheManagerStandsUnderTypeFifteenAndItsStagesAreTheRunStates) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    const std::shared_ptr<IProjectManager> registered = app->GetBackupManager();
    ASSERT_TRUE(registered);
    CBackupManager* const manager = backupManagerOf(*app);
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(registered->GetStage(), kBackupNoRun);
    registered->SetStage(kEventResetRun);
    EXPECT_EQ(manager->GetState(), kBackupRunReset);
    // The document side opens and saves ".zbkprj" files.
    const std::shared_ptr<IDocumentManager> document = app->FindDocumentManager(15);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->GetFileExtensions(), std::vector<std::string>{".zbkprj"});
    document->SetFileName("/home/u/Daily.zbkprj");
    EXPECT_EQ(manager->GetFileName(), u"/home/u/Daily.zbkprj");
    // Every disc type is accepted.
    ASSERT_NE(dynamic_cast<IDiscTypeFilter*>(registered.get()), nullptr);
    // The options page's disc switch reaches the write flow.
    manager->SetWriteToDisc(false);
    EXPECT_TRUE(app->IsWritingToFolder());
    EXPECT_TRUE(app->IsWritingWithoutDisc());
    manager->SetWriteToDisc(true);
    EXPECT_FALSE(app->IsWritingToFolder());
    EXPECT_FALSE(app->IsWritingWithoutDisc());
    // The disc status of the job shows the estimate in the suite's size form.
    const auto multiDisc = std::dynamic_pointer_cast<IMultiDiscManager>(registered);
    ASSERT_TRUE(multiDisc);
    EXPECT_TRUE(multiDisc->WritesSeveralDiscs());
    EXPECT_EQ(multiDisc->GetDiscStatusText(), u"Estimating...:0 bytes to archive");
    // Another manager in its place is not taken for the backup manager.
    struct SManager : IProjectManager {
        std::string GetLocationText() override { return {}; }
        void AddSource(const std::string&) override {}
    };
    app->RegisterProjectManager(15, std::make_shared<SManager>());
    EXPECT_EQ(backupManagerOf(*app), nullptr);
}

TEST(BackupManagerApp, TheMetaStoreIsOneObjectOfTheApplication) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    EXPECT_EQ(&app->GetBackupMetaInfoStore(), &app->GetBackupMetaInfoStore());
}

}  // namespace
