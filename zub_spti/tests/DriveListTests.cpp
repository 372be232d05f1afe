// The drive list: drives handed in by index with their names and states, the two operations
// that mark a drive as ignored, the string table, and the machine's own drives, none of which
// is an incompatible virtual drive.
#include <gtest/gtest.h>

#include "zub_spti/DriveList.h"

namespace {

using zubspti::SDriveEntry;

// One drive for each case: a name given as text, a name given only by its string-table id, and a
// usable drive with a device node.
std::vector<SDriveEntry> threeDrives() {
    return {
        {{"VIRTUAL DVD-ROM", 0}, zubspti::kStateVirtual, {}},
        {{"", zubspti::kTextUnnamedDrive}, zubspti::kStateVirtual, {}},
        {{"TARNWELL BD WRITER (/dev/sr0)", 0}, zubspti::kStateUsable, "/dev/sr0"},
    };
}

TEST(DriveList, HandsOutTheDrivesByIndex) {
    zubspti::InitWmiDrives(threeDrives());
    ASSERT_EQ(zubspti::GetWmiCDRomCount(), 3);
    const zubspti::CWmiCDRom* const first = zubspti::GetWmiCDRomObject(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetState(), zubspti::kStateVirtual);
    EXPECT_EQ(first->GetName().text, "VIRTUAL DVD-ROM");
    EXPECT_EQ(zubspti::GetWmiCDRomObject(1)->GetName().resourceId, zubspti::kTextUnnamedDrive);
    EXPECT_EQ(zubspti::GetWmiCDRomObject(2)->GetDevice(), "/dev/sr0");
    // 3 is the first index past the end of three drives.
    for (const std::int32_t outside : {-1, 3, 100}) {
        EXPECT_EQ(zubspti::GetWmiCDRomObject(outside), nullptr) << outside;
    }
    // An empty list handed in still counts as filled, so the count stays 0 and the machine's own
    // drives are not read.
    zubspti::InitWmiDrives(std::vector<SDriveEntry>{});
    EXPECT_EQ(zubspti::GetWmiCDRomCount(), 0);
    EXPECT_EQ(zubspti::GetWmiCDRomObject(0), nullptr);
}

TEST(DriveList, FindsADriveByItsNameAndMarksItIgnored) {
    zubspti::InitWmiDrives(threeDrives());
    // Drive 0 only serves to make the calls; searching and marking work on the whole list.
    const zubspti::CWmiCDRom* const drive = zubspti::GetWmiCDRomObject(0);
    // A name from the string table is found by its text.
    EXPECT_EQ(drive->FindDrive("Optical drive"), 1);
    EXPECT_EQ(drive->FindDrive("VIRTUAL DVD-ROM"), 0);
    EXPECT_EQ(drive->FindDrive("NO SUCH DRIVE"), -1);
    // The first argument is the flag and the second the handle, so this marks drive 1 and not the
    // drive it is called on.
    EXPECT_TRUE(drive->SetIgnored(1, 1));
    EXPECT_TRUE(zubspti::GetWmiCDRomObject(1)->IsIgnored());
    EXPECT_FALSE(zubspti::GetWmiCDRomObject(0)->IsIgnored());
    EXPECT_TRUE(drive->SetIgnored(0, 1));
    EXPECT_FALSE(zubspti::GetWmiCDRomObject(1)->IsIgnored());
    // -1 is also what FindDrive() returns for an unknown name, so passing that result on marks
    // nothing.
    EXPECT_FALSE(drive->SetIgnored(1, -1));
    EXPECT_FALSE(drive->SetIgnored(1, 3));
}

TEST(DriveList, StringTable) {
    EXPECT_EQ(zubspti::loadLibraryString(zubspti::kTextUnnamedDrive), "Optical drive");
    EXPECT_EQ(zubspti::loadLibraryString(7), "");
}

TEST(DriveList, NoDriveOfThisMachineIsAVirtualDrive) {
    zubspti::InitWmiDrives();
    // May be 0 on a machine without an optical drive; the loop then checks nothing and the test
    // passes.
    const std::int32_t count = zubspti::GetWmiCDRomCount();
    for (std::int32_t index = 0; index < count; ++index) {
        const zubspti::CWmiCDRom* const drive = zubspti::GetWmiCDRomObject(index);
        ASSERT_NE(drive, nullptr);
        EXPECT_NE(drive->GetState(), zubspti::kStateVirtual) << drive->GetDevice();
        EXPECT_EQ(drive->GetDevice().rfind("/dev/", 0), 0u);
        // A drive shows either its own text or a string-table text, so at least one of the two
        // must be there.
        EXPECT_TRUE(!drive->GetName().text.empty() || drive->GetName().resourceId != 0);
    }
}

}  // namespace
