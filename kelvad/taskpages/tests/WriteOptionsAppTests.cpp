// The write options of the running application on fake drives: the settings of a CD-R and a
// DVD+R kept apart in the settings file, the speeds of the medium, the summary and the run
// report's record.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "kelvad/app/FeatureSet.h"
#include "kelvad/app/tests/ShellTestApp.h"
#include "kelvad/taskpages/TaskManagers.h"
#include "kelvad/taskpages/WriteOptionSettings.h"
#include "kelvad/taskpages/WriteOptionsSummary.h"
#include "kelvad/taskpages/WriteSpeeds.h"
#include "kelvad/taskpages/tests/FakeDrives.h"
#include "kelvad/taskpages/tests/WriteOptionsTestSupport.h"
#include "vorx/WriteSpeedDescriptor.h"

using namespace writeoptions;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using writeoptions::testing::commandOutput;

namespace {

// The disc type, the disc and the speeds of the medium in the drive.
struct SMedium {
    vorx::Ref<vorx::IDrive> drive;
    std::int32_t discType = -1;
    vorx::Ref<vorx::IEnum> speeds;
};

SMedium mediumOf(vorx::IManager& manager, std::int32_t index) {
    SMedium medium;
    medium.drive = vorx::Ref<vorx::IDrive>::adopt(manager.GetDrive(index));
    const auto device = vorx::query<vorx::IDriveDevice>(medium.drive.get(), vorx::kIdDriveDevice);
    const auto disc = vorx::Ref<vorx::IDisc>::adopt(device ? device->GetDisc() : nullptr);
    medium.discType = disc ? disc->GetDiscType() : -1;
    medium.speeds = fetchWriteSpeeds(disc.get());
    return medium;
}

std::int32_t highestSpeed(vorx::IEnum& speeds) {
    std::int32_t highest = 0;
    speeds.Reset();
    while (speeds.HasMore()) {
        const auto speed = vorx::Ref<vorx::IWriteSpeedDescriptor>::adopt(
            static_cast<vorx::IWriteSpeedDescriptor*>(speeds.Next(vorx::kIdWriteSpeedDescriptor)));
        highest = std::max(highest, static_cast<std::int32_t>(speed->GetSpeedKBs()));
    }
    speeds.Reset();
    return highest;
}

}  // namespace

TEST(WriteOptionsApp, EachMediumKeepsItsChoicesAndTheReportRecordsThem) {
    CFakeDriveBench bench;
    bench.addDrive(FakeDriveKind::cdWriter, "/dev/sr7", FakeDisc::blank(Profile::cdR));
    bench.addDrive(FakeDriveKind::dvdWriter, "/dev/sr8", FakeDisc::blank(Profile::dvdPlusR));
    bench.listDrives();
    const ShellTestAppPtr app =
        makeShellTestApp(bench.folder().string(), CFeatureSet{Feature::kProjects});
    app->GetSessionReport().Init();
    ASSERT_TRUE(app->LoadEngine());
    InstallTaskManagers(*app);
    const vanto::String section(kWriteOptionsSection);
    bool ran = false;
    app->onRun = [&](wxDialog&) {
        ran = true;
        ASSERT_EQ(app->GetEngineManager()->GetDriveCount(), 2);
        vorx::IOptions& options = *app->GetWriteOptions();
        const auto provider = app->GetOptionsFilterProvider();
        ASSERT_TRUE(provider);
        std::array<SMedium, 2> media;
        for (std::int32_t i = 0; i < 2; ++i) {
            SMedium& medium = media[static_cast<std::size_t>(i)];
            medium = mediumOf(*app->GetEngineManager(), i);
            ASSERT_TRUE(medium.speeds) << i;
            app->SetCurrentDrive(medium.drive);
            const auto filter = vorx::Ref<vorx::IOptionsFilter>::adopt(provider->CreateFilter());
            ASSERT_TRUE(filter);
            // Nothing stored yet: the filter's defaults, and the maximum speed resolves to the
            // medium's highest.
            loadOptionSettings(*app, section, medium.discType, filter.get(), medium.speeds.get());
            EXPECT_EQ(options.GetInt(kOptionWriteSpeed), highestSpeed(*medium.speeds));
            EXPECT_EQ(options.GetInt(kOptionSimulate), filter->GetDefault(kOptionSimulate));
            // The CD-R is simulated first, the DVD+R verified off.
            if (i == 0) {
                options.SetInt(kOptionSimulate, 1);
                saveOptionSettings(*app, section, medium.discType, filter.get(), kOptionSimulate);
            } else {
                options.SetInt(kOptionVerify, 1 - filter->GetDefault(kOptionVerify));
                saveOptionSettings(*app, section, medium.discType, filter.get(), kAllOptions);
            }
            EXPECT_TRUE(writeSettingsToReport(*app, medium.discType));
        }
        // Each reads its own back.
        for (std::int32_t i = 0; i < 2; ++i) {
            const SMedium& medium = media[static_cast<std::size_t>(i)];
            app->SetCurrentDrive(medium.drive);
            const auto filter = vorx::Ref<vorx::IOptionsFilter>::adopt(provider->CreateFilter());
            options.SetInt(kOptionSimulate, 0);
            loadOptionSettings(*app, section, medium.discType, filter.get(), medium.speeds.get());
            EXPECT_EQ(options.GetInt(kOptionSimulate), i == 0 ? 1 : 0) << i;
            const std::string summary = buildOptionsSummary(*app, medium.discType).toStdString();
            if (i == 0) {
                EXPECT_NE(summary.find("Simulate write-process first.\n"), std::string::npos)
                    << summary;
            } else {
                EXPECT_NE(summary.find("Verify DVD.\n"), std::string::npos) << summary;
            }
        }
        app->SetCurrentDrive({});
        EXPECT_FALSE(writeSettingsToReport(*app, media[0].discType));
        app->GetSessionReport().SaveFile((bench.folder() / "report.xml").c_str());
    };
    EXPECT_EQ(app->RunGui(), 0);
    EXPECT_TRUE(ran);

    // The settings file holds the two media apart; -1 stands for each default.
    const std::string file = (bench.folder() / "CONFIG" / "tarnwell" / "registry.sqlite").string();
    const std::string query =
        "SELECT k.name, v.name, hex(v.data) FROM registry_values v JOIN registry_keys k ON "
        "v.key = k.id JOIN registry_keys p ON k.parent = p.id WHERE p.name = 'WriteOptions' "
        "ORDER BY 1, v.rowid;";
    const std::string stored =
        commandOutput("sqlite3 -separator '|' '" + file + "' \"" + query + "\"");
    // The CD-R stored its one change; the DVD+R every option, its maximum speed resolved to
    // the medium's highest (22160 KB/s) as the page holds it.
    EXPECT_EQ(stored,
              "CD-R|Simulate|01000000\n"
              "CD-R|Finalize|00000000\n"
              "DVD+R|Write-SpeedKBS|90560000\n"
              "DVD+R|WriteMode|FFFFFFFF\n"
              "DVD+R|Simulate|FFFFFFFF\n"
              "DVD+R|Verify|01000000\n"
              "DVD+R|Cache|FFFFFFFF\n"
              "DVD+R|Format|FFFFFFFF\n"
              "DVD+R|Finalize|00000000\n");

    // Two records, in the order of the leaves.
    const std::string records = commandOutput(
        "xmllint --xpath \"//*[local-name()='writesettings']/*[local-name()='disctype']/@type\" '" +
        (bench.folder() / "report.xml").string() + "'");
    EXPECT_EQ(records, " type=\"CD-R\"\n type=\"DVD+R\"\n");
}
