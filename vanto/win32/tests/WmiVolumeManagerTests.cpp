#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "vanto/win32/VolumeManager.h"
#include "vanto/win32/WmiVolumeManager.h"

namespace vanto::win32 {
namespace {

TEST(WmiVolumeRulesTest, VolumeSerialNumbersByFileSystem) {
    struct Case {
        const char* type;
        const char* uuid;
        const char* serial;
    };
    const Case cases[] = {
        {"vfat", "1A2B-3C4D", "1A2B3C4D"},
        {"exfat", "0a1b-2c3d", "0A1B2C3D"},
        {"ntfs", "0123456789ABCDEF", "89ABCDEF"},
        {"NTFS", "0123456789abcdef", "89ABCDEF"},
        {"ext4", "3e6be9de-8139-11d1-9106-a43f08d823a6", "3E6BE9DE"},
        {"btrfs", "", ""},
        {"iso9660", "2024-01-15-10-00-00-00", "20240115"},
        {"vfat", "1A2B", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(volumeSerialOfFileSystem(c.type, c.uuid), c.serial) << c.type << " " << c.uuid;
    }
}

TEST(WmiVolumeRulesTest, ExternalDiskRuleOnlyTurnsLocalDisks) {
    struct Case {
        std::int32_t type;
        std::string media;
        const char* bus;
        std::int32_t expected;
    };
    const Case cases[] = {
        {3, "External hard disk media", "scsi", 7},
        {3, "Fixed hard disk media", "usb", 7},
        {3, "Fixed hard disk media", "USB", 7},
        {3, "Fixed hard disk media", "ata", 3},
        {3, "Fixed hard disk media", "", 3},
        {3, mediaTypeOfDisk(true, true), "ata", 7},
        {3, mediaTypeOfDisk(true, false), "usb", 7},
        {3, mediaTypeOfDisk(true, false), "ata", 3},
        // A volume without a disk of its own (mapped, in memory) is no external drive.
        {3, mediaTypeOfDisk(false, false), "", 3},
        {2, "Removable Media", "usb", 2},
        {5, "", "ata", 5},
        {4, "", "", 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(externalDriveType(c.type, c.media, c.bus), c.expected)
            << c.type << " " << c.media << " " << c.bus;
    }
}

TEST(WmiVolumeRulesTest, SerialNumbersInDecimal) {
    struct Case {
        String serial;
        String expected;
    };
    const Case cases[] = {
        {String("1A2B3C4D"), String("439041101")},
        {String("0000000A"), String("10")},
        {String("A8B3C2D1"), String("2830353105")},
        {String("FFFFFFFFFFFFFFFF"), String("-1")},
        // A disk's serial that is no hexadecimal number is used as it stands.
        {String("4C530001230817116195"), String("4C530001230817116195")},
        {String("AA00-XYZ"), String("AA00-XYZ")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(serialNumberToDecimal(c.serial), c.expected) << c.serial;
    }
    EXPECT_TRUE(serialNumberToDecimal(String(null)).isNull());
    EXPECT_TRUE(serialNumberToDecimal(String("")).isNull());
}

// A manager whose volume facts are given, so that the answers can be checked without disks.
class CFactsVolumeManager : public CWmiVolumeManager {
public:
    std::optional<VolumeFacts> facts;
    String askedDrive;

protected:
    std::optional<VolumeFacts> queryVolume(const String& drive) override {
        askedDrive = drive;
        return facts;
    }
};

TEST(WmiVolumeManagerTest, AnswersFromTheVolumeFacts) {
    const P<CFactsVolumeManager> manager = newObject<CFactsVolumeManager>();
    VolumeFacts stick;
    stick.driveType = 3;
    stick.label = "STICK";
    stick.fileSystemType = "vfat";
    stick.fileSystemUuid = "1A2B-3C4D";
    stick.freeSpace = 123456;
    stick.diskFound = true;
    stick.bus = "usb";
    stick.diskSerial = "AA11";
    manager->facts = stick;

    EXPECT_EQ(manager->getVolumeLabel(String("/media/stick/")), "STICK");
    EXPECT_EQ(manager->getFreeSpace(String("/media/stick/")), 123456);
    EXPECT_EQ(manager->getVolumeSerialNumber(String("/media/stick/")), "1A2B3C4D");
    EXPECT_EQ(manager->getVolumeSerialNumberDecimal(String("/media/stick/")), "439041101");
    EXPECT_EQ(manager->getDriveType(String("/media/stick/")), 7);
    EXPECT_EQ(manager->getLastResult(), kResultOk);

    // Without label and file-system serial: the drive itself, then the disk's serial.
    stick.label.clear();
    stick.fileSystemUuid.clear();
    manager->facts = stick;
    EXPECT_EQ(manager->getVolumeLabel(String("  /media/stick/ ")), "/media/stick/");
    EXPECT_EQ(manager->getVolumeSerialNumber(String("/media/stick/")), "AA11");
    EXPECT_EQ(manager->getVolumeSerialNumberDecimal(String("/media/stick/")), "43537");
    stick.diskSerial = "SN-0815";
    manager->facts = stick;
    EXPECT_EQ(manager->getVolumeSerialNumberDecimal(String("/media/stick/")), "SN-0815");
    stick.diskSerial.clear();
    manager->facts = stick;
    EXPECT_TRUE(manager->getVolumeSerialNumber(String("/media/stick/")).isNull());
    EXPECT_TRUE(manager->getVolumeSerialNumberDecimal(String("/media/stick/")).isNull());
}

TEST(WmiVolumeManagerTest, EmptyDrivesAndPathsOnNoVolumeGiveNoValue) {
    const P<CFactsVolumeManager> manager = newObject<CFactsVolumeManager>();
    for (const String& drive : {String(""), String("   "), String(null)}) {
        manager->askedDrive = String(null);
        EXPECT_EQ(manager->getFreeSpace(drive), -1);
        EXPECT_EQ(manager->getLastResult(), kResultInvalidArgument);
        EXPECT_EQ(manager->getDriveType(drive), 0);
        EXPECT_TRUE(manager->getVolumeSerialNumber(drive).isNull());
        EXPECT_TRUE(manager->askedDrive.isNull()) << "an empty drive is never looked up";
    }
    manager->facts.reset();
    EXPECT_EQ(manager->getDriveType(String("/nowhere")), 0);
    EXPECT_EQ(manager->getLastResult(), kResultOk);
    EXPECT_EQ(manager->getVolumeLabel(String("/nowhere")), "/nowhere");
}

TEST(WmiVolumeManagerTest, TheRealRootVolumeAnswers) {
    const P<CWmiVolumeManager> manager = newObject<CWmiVolumeManager>();
    const String root("/");
    EXPECT_GE(manager->getFreeSpace(root), 0);
    const std::int32_t type = manager->getDriveType(root);
    EXPECT_NE(type, 0);
    // The same volume through a path inside it.
    const String inside = String::fromUTF8Bytes(std::filesystem::temp_directory_path().string());
    EXPECT_EQ(newObject<CWmiVolumeManager>()->getDriveType(inside) != 0, true);
}

}  // namespace
}  // namespace vanto::win32
