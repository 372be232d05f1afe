// The insert-disc texts over the application object and the program's engine with fake
// drives: what the recorders write and read decides which media the instruction asks for, and
// the medium's line names the disc the drive holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/app/FeatureSet.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/taskpages/tests/FakeDrives.h"
#include "kelvad/taskpages/tests/InsertDiscTestSupport.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

TEST(InsertDiscTextsOnTheApplication, TheRecordersDecideWhatIsAskedFor) {
    CFakeDriveBench bench;
    bench.addDrive(FakeDriveKind::cdWriter, "/dev/sr3", FakeDisc::blank(Profile::cdR));
    bench.addDrive(FakeDriveKind::dvdWriter, "/dev/sr4", FakeDisc::blank(Profile::cdR));
    bench.addDrive(FakeDriveKind::bdWriter, "/dev/sr5", FakeDisc::blank(Profile::cdR));
    bench.listDrives();
    const ShellTestAppPtr app =
        makeShellTestApp(bench.folder().string(), CFeatureSet{Feature::kProjects});
    app->GetSessionReport().Init();
    ASSERT_TRUE(app->LoadEngine());
    bool ran = false;
    app->onRun = [&](wxDialog&) {
        ran = true;
        ASSERT_EQ(app->GetEngineManager()->GetDriveCount(), 3);
        const std::shared_ptr<IInsertDiscHost> host = makeAppInsertDiscHost(*app);
        const struct {
            std::string erase;
            std::string any;
        } drives[] = {
            // The CD writer's read answers are the drive layer's matter: not asked here.
            {"Please insert a non-empty CD-RW.", ""},
            {"Please insert a non-empty CD-RW, DVD-RW, DVD+RW or DVD-RAM.",
             "Please insert a non-empty CD or DVD."},
            {"Please insert a non-empty CD-RW, DVD-RW, DVD+RW, DVD-RAM or Blu-ray BD-RE.",
             "Please insert a non-empty CD, DVD or Blu-ray Disc."},
        };
        for (std::int32_t index = 0; index < 3; ++index) {
            const auto drive =
                vorx::Ref<vorx::IDrive>::adopt(app->GetEngineManager()->GetDrive(index));
            CTestInsertDisc erase(host, kInsertErase);
            erase.UseDrive(drive);
            erase.Evaluate();
            ASSERT_EQ(erase.GetState(), kStateRejected) << index;
            vanto::String line;
            erase.GetMediumText(line);
            EXPECT_EQ(line.toStdString(),
                      "The inserted CD-R is not the required type.\nThe CD-R is not erasable.");
            erase.BuildInsertText();
            EXPECT_EQ(erase.instruction.toStdString(), drives[index].erase) << index;

            if (drives[index].any.empty()) {
                continue;
            }
            // Any disc: every category the drive reads whole is named by the category.
            CTestInsertDisc any(host, kInsertAnyDisc);
            any.UseDrive(drive);
            any.Evaluate();
            ASSERT_EQ(any.GetState(), kStateAccepted) << index;
            any.GetMediumText(line);
            EXPECT_EQ(line.toStdString(), "The inserted CD-R is OK.");
            any.BuildInsertText();
            EXPECT_EQ(any.instruction.toStdString(), drives[index].any) << index;
        }
    };
    EXPECT_EQ(app->RunGui(), 0);
    EXPECT_TRUE(ran);
}

}  // namespace
