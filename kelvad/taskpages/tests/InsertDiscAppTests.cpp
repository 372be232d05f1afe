// The evaluation over the application object: the program's engine lists the fake drive, and
// the verdict, the feedback and the run report go through the application's own services.
#include <gtest/gtest.h>

#include <string>

#include "kelvad/app/FeatureSet.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/taskpages/tests/FakeDrives.h"
#include "kelvad/taskpages/tests/InsertDiscTestSupport.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

TEST(InsertDiscOnTheApplication, TheProgramsEngineListsTheFakeDriveAndJudgesItsMedium) {
    CFakeDriveBench bench;
    // The drive has to be added and listed before the application is made from the bench's folder,
    // so that LoadEngine finds it there.
    bench.addDrive(FakeDriveKind::bdWriter, "/dev/sr7", FakeDisc::blank(Profile::cdR));
    bench.listDrives();
    const ShellTestAppPtr app =
        makeShellTestApp(bench.folder().string(), CFeatureSet{Feature::kProjects});
    app->GetSessionReport().Init();
    ASSERT_TRUE(app->LoadEngine());
    // The checks sit in a callback. If RunGui never called it they would be skipped silently,
    // which the flag turns into a failure at the end.
    bool ran = false;
    app->onRun = [&](wxDialog&) {
        ran = true;
        // A failed ASSERT leaves only the lambda; it guards the request for drive 0 that follows.
        ASSERT_EQ(app->GetEngineManager()->GetDriveCount(), 1);
        const auto drive = vorx::Ref<vorx::IDrive>::adopt(app->GetEngineManager()->GetDrive(0));
        const std::shared_ptr<IInsertDiscHost> host = makeAppInsertDiscHost(*app);

        // The same blank CD-R is judged twice through one host: refused where it would have to be
        // erasable, accepted where any disc will do. The verdict thus comes from the mode.
        CTestInsertDisc erase(host, kInsertErase);
        erase.UseDrive(drive);
        EXPECT_TRUE(erase.IsCurrentDriveRoot(u"/dev/sr7"));
        erase.Evaluate();
        EXPECT_EQ(erase.GetState(), kStateRejected);
        EXPECT_EQ(erase.GetReason(), kReasonNotErasable);
        EXPECT_EQ(erase.GetDiscType(), 1);

        CTestInsertDisc any(host, kInsertAnyDisc);
        any.UseDrive(drive);
        any.Evaluate();
        EXPECT_EQ(any.GetState(), kStateAccepted);
        const std::string report = app->GetSessionReport().ToString();
        EXPECT_NE(report.find("detect-disc"), std::string::npos);
        EXPECT_NE(report.find("Selected drive - host: "), std::string::npos);
    };
    EXPECT_EQ(app->RunGui(), 0);
    EXPECT_TRUE(ran);
}

}  // namespace
