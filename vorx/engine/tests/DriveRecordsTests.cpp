// The drive records as values: what a fake drive's records say through their named fields,
// and the zeroed record of a drive that does not answer.
#include <gtest/gtest.h>

#include "vorx/DriveRecords.h"
#include "vorx/engine/tests/FakeDriveFixture.h"

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

namespace {

// Adds nothing to the fixture; the name groups the tests that need a drive apart from the plain
// DriveRecords test.
class DriveRecordsTest : public FakeDriveFixture {};

// Attaches the drive by hand because the test needs to choose the device path. The identity and
// the disc are in place before the manager is initialised and the engine rescans, so the scan
// finds a complete drive.
TEST_F(DriveRecordsTest, TheInformationRecordNamesTheDrive) {
    m_bus->attach(m_fake, "TARNWELL", "FAKE WRITER", "/dev/sr9");
    m_fake.setIdentity("TARNWELL", "FAKE WRITER", "1.00");
    m_fake.insertDisc(FakeDisc::blank(Profile::cdR));
    ASSERT_TRUE(AspiManager::instance().initialise(false));
    settle();
    m_engine->rescanDrives();
    const auto drive = vorx::Ref<vorx::IDrive>::adopt(m_engine->GetDrive(0));
    ASSERT_TRUE(drive);
    const vorx::DriveInfoRecord info = vorx::readDriveInfo(drive.get());
    EXPECT_TRUE(info.valid);
    EXPECT_EQ(info.vendor, "TARNWELL");
    // Only the 11 characters of the name are compared, which leaves room for padding behind it.
    EXPECT_EQ(info.product.substr(0, 11), "FAKE WRITER");
    EXPECT_EQ(info.revision, "1.00");
    EXPECT_EQ(info.driveText, "/dev/sr9");
    EXPECT_EQ(info.target, 0);
    EXPECT_EQ(info.driveName.substr(0, 8), "TARNWELL");
}

TEST_F(DriveRecordsTest, TheCapabilityRecordsFollowTheDrivesProfiles) {
    const auto drive = attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter);
    const auto recorder = vorx::query<vorx::IRecorder>(drive.get(), vorx::kIdRecorder);
    ASSERT_TRUE(recorder);
    struct SCase {
        std::int32_t discType;
        bool writes;
    };
    // CD-R and CD-RW are written and read; a DVD+R is not written by a CD writer.
    for (const SCase& c : {SCase{1, true}, SCase{2, true}, SCase{6, false}}) {
        const vorx::WriteCapabilityRecord write =
            vorx::readWriteCapability(recorder.get(), c.discType);
        // A record is valid even for a type the drive cannot write: for type 6, valid is true and
        // writes is false.
        EXPECT_TRUE(write.valid);
        EXPECT_EQ(write.discType, c.discType);
        EXPECT_EQ(write.writes, c.writes) << c.discType;
        if (c.writes) {
            EXPECT_TRUE(vorx::readReadCapability(drive.get(), c.discType).reads) << c.discType;
        }
    }
    EXPECT_TRUE(vorx::readWriteCapability(recorder.get(), 1).finalizes);
}

TEST(DriveRecords, NoDriveOrAShortRecordReadsAsTheZeroedRecord) {
    EXPECT_FALSE(vorx::readDriveInfo(nullptr).valid);
    EXPECT_FALSE(vorx::readWriteCapability(nullptr, 1).valid);
    EXPECT_FALSE(vorx::readReadCapability(nullptr, 1).reads);
    std::uint8_t shortRecord[10] = {1, 2, 3};
    EXPECT_FALSE(vorx::parseDriveInfo(shortRecord, sizeof shortRecord).valid);
    // The type is -1 and not 0 when nothing could be parsed, because 0 is a disc type of its own.
    EXPECT_EQ(vorx::parseWriteCapability(shortRecord, sizeof shortRecord).discType, -1);
    std::uint8_t caps[vorx::writecaps::kSize] = {};
    // Sets only the lowest byte of the field; the others stay zero, so the type reads as 5.
    caps[vorx::writecaps::kDiscType] = 5;
    caps[vorx::writecaps::kWrites] = 1;
    caps[vorx::writecaps::kQuickErase] = 1;
    const vorx::WriteCapabilityRecord parsed = vorx::parseWriteCapability(caps, sizeof caps);
    EXPECT_EQ(parsed.discType, 5);
    EXPECT_TRUE(parsed.writes);
    // Its byte was left at zero between two flags that are set, which shows that each flag is read
    // from its own offset.
    EXPECT_FALSE(parsed.finalizes);
    EXPECT_TRUE(parsed.quickErase);
}

}  // namespace
