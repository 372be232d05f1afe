// The engine objects of a project of the task pages' own: made, made anew, and the space a
// medium offers them.
#include <gtest/gtest.h>

#include "kelvad/taskpages/ProjectData.h"
#include "kelvad/taskpages/tests/ProjectEngineSupport.h"
#include "vorx/engine/tests/FakeDriveFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

using ProjectDataTest = FakeDriveFixture;

TEST_F(ProjectDataTest, MakesItsObjectsAndEstimatesTheMedium) {
    CProjectData data(engineOf(m_engine.get()), nullptr);
    EXPECT_FALSE(data.GetProject());
    EXPECT_EQ(data.GetSpaceEstimate(), 0);
    EXPECT_EQ(data.GetDiscType(), -1);
    ASSERT_TRUE(data.Create());
    const auto project = data.GetProject();
    ASSERT_TRUE(vorx::query<vorx::IProject>(project.get(), vorx::kIdProject));
    ASSERT_TRUE(data.GetDiscImageCreator());
    ASSERT_TRUE(data.GetVolume());

    // Without a drive nothing is estimated.
    data.Estimate(nullptr);
    EXPECT_EQ(data.GetSpaceEstimate(), 0);
    EXPECT_EQ(data.GetDiscType(), -1);

    auto drive = attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter);
    const auto info = discOf<vorx::IDiscInfo>(drive.get(), vorx::kIdDiscInfo);
    ASSERT_TRUE(info);
    data.Estimate(info.get());
    EXPECT_EQ(data.GetDiscType(), info->GetDiscType());
    EXPECT_GT(data.GetSpaceEstimate(), 0);
    EXPECT_LE(data.GetSpaceEstimate(), info->GetCapacity() * 2048);

    data.ResetEstimate();
    EXPECT_EQ(data.GetSpaceEstimate(), 0);
    EXPECT_EQ(data.GetDiscType(), -1);

    // Made anew: other objects.
    ASSERT_TRUE(data.Recreate());
    EXPECT_TRUE(data.GetProject());
    EXPECT_FALSE(data.GetProject() == project);
    // A second Create keeps the project it has.
    const auto kept = data.GetProject();
    data.Create();
    EXPECT_TRUE(data.GetProject() == kept);
}

TEST(ProjectData, WithoutEngineThereIsNoProject) {
    CProjectData data(SProjectEngine{}, nullptr);
    EXPECT_TRUE(data.Create());
    EXPECT_FALSE(data.GetProject());
    EXPECT_FALSE(data.GetDiscImageCreator());
    data.Estimate(nullptr);
    EXPECT_EQ(data.GetSpaceEstimate(), 0);
}

}  // namespace
