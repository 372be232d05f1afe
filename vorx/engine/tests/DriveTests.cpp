/*
 * Checks how the engine presents a simulated drive: the driver it picks, the fixed-layout records
 * it fills, the status it reports, and the tray and lock commands it sends. A test attaches a fake
 * drive of a chosen kind and calls the drive or one of its other faces, IRecorder and
 * IDriveDevice. Results are then compared with the raw bytes of a record, with the state of m_fake
 * or with the commands it traced. Records are read at named offsets through textAt and int32At.
 */
#include <algorithm>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/scsi/Opcodes.h"
#include "vorx/engine/tests/FakeDriveFixture.h"

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;
using vorx::Ref;

namespace {

// Reads up to the first zero byte, so the record must hold one at or after the offset; the length
// of the field is not checked.
std::string textAt(const uint8_t* record, uint32_t at) {
    return reinterpret_cast<const char*>(record + at);
}

int32_t int32At(const uint8_t* record, uint32_t at) {
    // Each byte is widened to unsigned before the shift, since a top byte of 0x80 or more shifted
    // by 24 would not fit a signed int.
    return static_cast<int32_t>(uint32_t{record[at]} | uint32_t{record[at + 1]} << 8 |
                                uint32_t{record[at + 2]} << 16 | uint32_t{record[at + 3]} << 24);
}

class DriveTest : public FakeDriveFixture {};

// The kind of drive to attach, the text its display name must begin with, and whether it has a
// writing face.
struct DriverCase {
    FakeDriveKind kind;
    const char* driver;
    bool recorder;
};

TEST_F(DriveTest, DriverAndRecorderFollowTheFeaturesTheDriveAnnounces) {
    const DriverCase cases[] = {
        {FakeDriveKind::cdReader, "MMCRDEF-DRV", false},
        {FakeDriveKind::cdWriter, "MMCWDEF-DRV", true},
        {FakeDriveKind::dvdWriter, "MMC-DVD-+RW", true},
        {FakeDriveKind::bdWriter, "MMC-DVD-+RW", true},
        {FakeDriveKind::noMmc, "DEF-DRV", false},
    };
    for (const DriverCase& c : cases) {
        SCOPED_TRACE(c.driver);
        // Each kind gets a new fixture, because the recorder count of 1 or 0 checked below holds
        // only while a single drive is attached.
        TearDown();
        SetUp();
        const Ref<vorx::IDrive> drive = attachDrive(FakeDisc::blank(Profile::cdR), c.kind);
        ASSERT_TRUE(drive);
        uint8_t info[vorx::driveinfo::kSize] = {};
        ASSERT_TRUE(drive->GetInfo(info, sizeof info));
        const std::string display = textAt(info, vorx::driveinfo::kDisplayName);
        // The display name may go on after the driver's name, so only as many characters as that
        // name has are compared.
        EXPECT_EQ(display.substr(0, std::strlen(c.driver)), c.driver);
        EXPECT_EQ(textAt(info, vorx::driveinfo::kVendor), "TARNWELL");
        EXPECT_EQ(textAt(info, vorx::driveinfo::kProduct).substr(0, 11), "FAKE WRITER");
        EXPECT_EQ(textAt(info, vorx::driveinfo::kRevision), "1.00");
        EXPECT_EQ(bool(vorx::query<vorx::IRecorder>(drive.get(), vorx::kIdRecorder)), c.recorder);
        EXPECT_EQ(m_engine->GetRecorderCount(), c.recorder ? 1 : 0);
        if (c.recorder) {
            // The recorder is the same drive seen through its writing face.
            const auto recorder = Ref<vorx::IRecorder>::adopt(m_engine->GetRecorder(0));
            EXPECT_EQ(recorder.get(),
                      vorx::query<vorx::IRecorder>(drive.get(), vorx::kIdRecorder).get());
        }
    }
}

TEST_F(DriveTest, TheDriveInformationRecordNamesHostTargetAndPath) {
    const Ref<vorx::IDrive> drive = attachDrive(FakeDisc::blank(Profile::dvdPlusR));
    uint8_t info[vorx::driveinfo::kSize];
    // Fills the buffer with a value that is neither zero nor text, so a field or text terminator
    // that the call leaves unwritten makes the checks fail instead of passing by chance.
    std::memset(info, 0xEE, sizeof info);
    ASSERT_TRUE(drive->GetDeviceInfo(info, sizeof info));
    // Type 5 is the SCSI device type for CD and DVD drives.
    EXPECT_EQ(info[vorx::driveinfo::kPeripheralType], 5);
    EXPECT_EQ(info[vorx::driveinfo::kTarget], 0);
    char path[260] = {};
    // Looks the path up independently from the host adapter in the record and target 0. The size
    // passed is one less than the buffer, so its last byte stays zero.
    getDriveLetter(info[vorx::driveinfo::kHostAdapter], 0, path, sizeof path - 1);
    EXPECT_EQ(textAt(info, vorx::driveinfo::kPath), path);
    EXPECT_EQ(textAt(info, vorx::driveinfo::kDriveName).substr(0, 8), "TARNWELL");
    // A buffer smaller than the record is refused.
    EXPECT_FALSE(drive->GetDeviceInfo(info, 100));
}

TEST_F(DriveTest, CapabilityRecordsTellWhatTheDriveWritesAndReads) {
    const Ref<vorx::IDrive> drive =
        attachDrive(FakeDisc::blank(Profile::cdR), FakeDriveKind::cdWriter);
    const auto recorder = vorx::query<vorx::IRecorder>(drive.get(), vorx::kIdRecorder);
    ASSERT_TRUE(recorder);
    uint8_t caps[vorx::writecaps::kSize] = {};
    ASSERT_TRUE(recorder->GetWriteCapability(1, caps, sizeof caps));  // CD-R
    EXPECT_EQ(caps[vorx::writecaps::kWrites], 1);
    EXPECT_EQ(caps[vorx::writecaps::kFinalizes], 1);
    EXPECT_EQ(int32At(caps, vorx::writecaps::kDiscType), 1);
    ASSERT_TRUE(recorder->GetWriteCapability(0, caps, sizeof caps));  // CD-ROM
    EXPECT_EQ(caps[vorx::writecaps::kWrites], 0);
    // A CD writer's driver has no DVD tables.
    ASSERT_TRUE(drive->GetDiscTypeSupport(6, caps, sizeof caps));
    // The call succeeds although the drive cannot write type 6: the answer lies in the record. A
    // false result, as for type 20 or a buffer of 69 bytes, means that there is no record to read.
    EXPECT_EQ(caps[vorx::writecaps::kWrites], 0);
    EXPECT_FALSE(drive->GetDiscTypeSupport(20, caps, sizeof caps));
    EXPECT_FALSE(drive->GetDiscTypeSupport(1, caps, 69));

    uint8_t read[vorx::readcaps::kSize] = {};
    ASSERT_TRUE(drive->GetReadCapability(0, read, sizeof read));
    EXPECT_EQ(read[vorx::readcaps::kReads], 1);
}

TEST_F(DriveTest, StatusTellsReadyNoMediumAndBusy) {
    const Ref<vorx::IDrive> drive = attachDrive(FakeDisc::blank(Profile::cdRw));
    // Starts at a value other than the expected 0, so the check shows that the call sets it.
    int32_t detail = 1;
    EXPECT_EQ(drive->GetStatus(1000, &detail), vorx::kDriveReady);
    EXPECT_EQ(detail, 0);
    m_fake.removeDisc();
    EXPECT_EQ(drive->GetStatus(1000, &detail), vorx::kDriveNotReady);
    EXPECT_EQ(detail, vorx::kDetailNoMedium);
    m_fake.insertDisc(FakeDisc::blank(Profile::cdRw));
    // The disc change is told once and looked past.
    EXPECT_EQ(drive->GetStatus(1000, &detail), vorx::kDriveReady);
    platform::scsi::fake::FakeFault busy;
    busy.opcode = platform::scsi::op::kTestUnitReady;
    // Sense 02/04/01 is the SCSI answer of a unit that is still becoming ready; it must be told
    // apart from the missing medium above, which is also a not-ready state.
    busy.key = 0x02;
    busy.asc = 0x04;
    busy.ascq = 0x01;
    m_fake.addFault(busy);
    EXPECT_EQ(drive->GetStatus(1000, &detail), vorx::kDriveBusy);
    EXPECT_EQ(detail, -90);
}

TEST_F(DriveTest, TrayAndLockCallsReachTheDrive) {
    const Ref<vorx::IDrive> drive = attachDrive(FakeDisc::blank(Profile::dvdPlusRw));
    const auto device = vorx::query<vorx::IDriveDevice>(drive.get(), vorx::kIdDriveDevice);
    ASSERT_TRUE(device);
    // Starts as true so that the false expected for the closed tray must come from the drive.
    bool open = true;
    ASSERT_TRUE(drive->HasTrayState());
    ASSERT_TRUE(drive->GetTrayInfo(&open));
    EXPECT_FALSE(open);

    EXPECT_TRUE(drive->Eject());
    EXPECT_TRUE(m_fake.trayOpen());
    EXPECT_TRUE(drive->GetTrayInfo(&open));
    EXPECT_TRUE(open);
    EXPECT_TRUE(device->CloseTray());
    EXPECT_FALSE(m_fake.trayOpen());
    EXPECT_TRUE(drive->OpenTray());
    EXPECT_TRUE(drive->Load());
    EXPECT_FALSE(m_fake.trayOpen());

    // Locks are counted: two locks need two unlocks, or one Unlock for all.
    m_fake.clearTrace();
    EXPECT_TRUE(drive->LockMedium(true));
    EXPECT_TRUE(device->LockTray(true));
    EXPECT_TRUE(drive->LockMedium(false));
    const auto removal = commandsWith(platform::scsi::op::kPreventAllowRemoval);
    ASSERT_FALSE(removal.empty());
    // Bit 0 of byte 4 in this command prevents removal. Two locks less one unlock leave a count of
    // one, so the last command sent must still have the bit set.
    EXPECT_EQ(removal.back()[4] & 0x01, 1);  // still prevented
    EXPECT_TRUE(drive->Unlock());
    // Asks for the commands again, since the list taken above was made before Unlock sent its own.
    EXPECT_EQ(commandsWith(platform::scsi::op::kPreventAllowRemoval).back()[4] & 0x01, 0);

    // Each step is reported to the host through the manager's sink.
    const auto ids = m_feedback->messageIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), 9), ids.end());   // opening tray
    EXPECT_NE(std::find(ids.begin(), ids.end(), 11), ids.end());  // closing tray
}

}  // namespace
