// The restore task's manager as the application holds it.
#include <gtest/gtest.h>

#include "kelvad/app/tests/ProjectTestSupport.h"
#include "kelvad/backup/RestoreBackupManager.h"

namespace {

TEST(RestoreManagerApp, ABackupNamedToTheRestoreProjectBecomesTheManagersSource) {
    const ProjectAppPtr app = makeProjectApp(CFeatureSet::ThisBuild());
    CRestoreBackupManager& manager = app->GetRestoreBackupManager();
    // The restore flow's first page hands the pending archive to the project manager of 16.
    const std::shared_ptr<IProjectManager> registered =
        app->FindProjectManager(CRestoreBackupManager::kProjectType);
    ASSERT_TRUE(registered);
    registered->AddSource("/backups/Home.001.zubbak");
    EXPECT_EQ(manager.GetSourcePath(), u"/backups/Home.001.zubbak");
    EXPECT_EQ(registered->GetLocationText(), "/backups/Home.001.zubbak");
    EXPECT_EQ(registered->GetStage(), CRestoreBackupManager::kStateNone);
    // The same manager for the whole run.
    EXPECT_EQ(&app->GetRestoreBackupManager(), &manager);
}

}  // namespace
