/*
 * Tests how the mount table is read, filtered and searched, along with three small helpers for
 * serial numbers, root paths and volume changes. parseMountInfo turns the text into entries in
 * file order; volumeMounts and findMountOfPath work on that list, and both let a later mount hide
 * an earlier one on the same point. Most tests use the fixed table below. Only the snapshot test
 * reads the real one of this process.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vanto/win32/MountTable.h"
#include "vanto/win32/VolumeManager.h"
#include "vanto/win32/VolumeMonitor.h"

namespace vanto::win32 {
namespace {

// Each line holds id, parent, device, root, mount point, options and any number of tags; a lone
// hyphen ends the tags, and type, source and file system options follow. The ten valid lines
// become entries 0 to 9 in this order.
constexpr const char* kTable =
    "27 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard\n"
    "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
    "22 27 0:21 / /sys rw,relatime - sysfs sysfs rw\n"
    "31 22 0:28 / /sys/fs/cgroup rw,relatime - tmpfs tmpfs rw,mode=755\n"
    "25 23 0:23 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
    "40 27 8:17 / /media/My\\040Stick ro,nosuid master:3 shared:7 - vfat /dev/sdb1 rw\n"
    "41 27 0:50 / /mnt/share rw - nfs4 server:/export rw\n"
    "this line is not a mount\n"
    "42 27 0:51 / /tmp/work rw - tmpfs none rw\n"
    "43 27 0:52 / /tmp/work rw - tmpfs second rw\n"
    "44 27 8:17 /photos /home/me/photos rw - vfat /dev/sdb1 rw\n";

TEST(MountTable, ParsesFieldsEscapesAndOptionalTags) {
    const std::vector<MountEntry> table = parseMountInfo(kTable);
    ASSERT_EQ(table.size(), 10u) << "the malformed line is skipped";
    const MountEntry& stick = table[5];
    EXPECT_EQ(stick.id, 40);
    EXPECT_EQ(stick.parentId, 27);
    EXPECT_EQ(stick.major, 8u);
    EXPECT_EQ(stick.minor, 17u);
    // The kernel writes a space in a path as the octal escape \040, because spaces separate the
    // fields.
    EXPECT_EQ(stick.mountPoint, "/media/My Stick");
    EXPECT_EQ(stick.rootPath(), "/media/My Stick/");
    EXPECT_EQ(stick.fsType, "vfat");
    EXPECT_EQ(stick.source, "/dev/sdb1");
    // The options of the mount itself say ro while those of the file system say rw, so the first
    // alone are enough to make it read-only.
    EXPECT_TRUE(stick.isReadOnly());
    EXPECT_FALSE(table[0].isReadOnly());
    // The root already ends in a separator and doesn't get a second one.
    EXPECT_EQ(table[0].rootPath(), "/");
    // Only a subdirectory of the device is mounted here, so root differs from the usual slash.
    EXPECT_EQ(table[9].root, "/photos");
}

TEST(MountTable, VolumesLeaveOutKernelFileSystemsAndKeepTheVisibleMountOfAMountPoint) {
    std::vector<std::string> roots;
    std::vector<std::string> sources;
    // Five of the ten entries remain. The type alone doesn't decide: tmpfs is left out below /sys
    // and /dev but kept on /tmp/work. Nor does the device, since 8:17 appears twice under
    // different mount points.
    for (const MountEntry& entry : volumeMounts(parseMountInfo(kTable))) {
        roots.push_back(entry.rootPath());
        sources.push_back(entry.source);
    }
    EXPECT_EQ(roots, (std::vector<std::string>{"/", "/media/My Stick/", "/mnt/share/", "/tmp/work/",
                                               "/home/me/photos/"}));
    EXPECT_EQ(sources[3], "second") << "the later mount on /tmp/work hides the first";
}

TEST(MountTable, TheMountOfAPathIsTheLongestMountPointAboveIt) {
    const std::vector<MountEntry> table = parseMountInfo(kTable);
    // A mount point matches whole path components only: /media/My Sticks/a begins with the letters
    // of /media/My Stick but belongs to the root. A path that isn't absolute has no mount.
    const struct {
        const char* path;
        const char* mountPoint;  // nullptr: none
    } cases[] = {
        {"/", "/"},
        {"/usr/bin/ls", "/"},
        {"/media/My Stick", "/media/My Stick"},
        {"/media/My Stick/a/b", "/media/My Stick"},
        {"/media/My Sticks/a", "/"},
        {"/tmp/work/x", "/tmp/work"},
        {"relative/path", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        const auto mount = findMountOfPath(table, c.path);
        if (!c.mountPoint) {
            EXPECT_FALSE(mount) << c.path;
            // There is no mount to look into, so the checks below must be skipped.
            continue;
        }
        ASSERT_TRUE(mount) << c.path;
        EXPECT_EQ(mount->mountPoint, c.mountPoint) << c.path;
    }
    // Two mounts have the same longest mount point; the later one wins, as it is the one visible
    // there.
    EXPECT_EQ(findMountOfPath(table, "/tmp/work/x")->source, "second");
}

// Without a mount or unmount the table is not read again: one shared snapshot, the same as
// the file parsed afresh.
TEST(MountTable, TheSnapshotIsSharedUntilTheMountsChange) {
    const auto first = vanto::win32::mountTableSnapshot();
    const auto second = vanto::win32::mountTableSnapshot();
    ASSERT_TRUE(first);
    // Both pointers are still held, so equal addresses mean one shared object and not a new one in
    // reused memory.
    EXPECT_EQ(first.get(), second.get());
    std::ifstream file("/proc/self/mountinfo");
    std::ostringstream text;
    text << file.rdbuf();
    const std::vector<vanto::win32::MountEntry> fresh = vanto::win32::parseMountInfo(text.str());
    ASSERT_EQ(first->size(), fresh.size());
    // Keeps the loop from passing without having compared anything.
    ASSERT_FALSE(fresh.empty());
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        EXPECT_EQ((*first)[i].mountPoint, fresh[i].mountPoint);
        EXPECT_EQ((*first)[i].id, fresh[i].id);
    }
    EXPECT_EQ(vanto::win32::readMountTable().size(), fresh.size());
}

TEST(MountTable, FileSystemKinds) {
    EXPECT_TRUE(isNetworkFileSystem("nfs4"));
    EXPECT_TRUE(isNetworkFileSystem("cifs"));
    EXPECT_FALSE(isNetworkFileSystem("ext4"));
    EXPECT_TRUE(isMemoryFileSystem("tmpfs"));
    EXPECT_FALSE(isMemoryFileSystem("overlay"));
}

TEST(StorageSerialNumber, DecodesTheSwappedHexFormOnly) {
    // Each group of four digits is two bytes, which are swapped: 3132 is "1" and "2" and gives
    // "21". Outer spaces and control characters are removed first. If any part doesn't fit, the
    // whole text stays undecoded. One literal is split in two because the hexadecimal escape would
    // otherwise swallow the digits after it.
    const struct {
        const char* raw;
        const char* decoded;
    } cases[] = {
        {"3132", "21"},
        {"  3132  ", "21"},
        {"31323334", "2143"},
        {"6162", "ba"},
        {"\x01\x02"
         "3132",
         "21"},
        {"31G2", "31G2"},  // not a hexadecimal digit
        {"313", "313"},    // not groups of four
        {"0132", "0132"},  // a byte below 32
        {"7F41", "7F41"},  // a byte above 126
        {"S3Z9NB0K123456A", "S3Z9NB0K123456A"},
        {"", ""},
        {"   ", ""},
        {"\x01\x02", ""},
        {"20414243", "A CB"},  // decoded, then trimmed: " A" + "CB" gives "A CB"
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decodeStorageSerialNumber(c.raw).toStdString(), c.decoded) << c.raw;
    }
}

TEST(VolumeManager, TrailingSeparator) {
    EXPECT_EQ(CVolumeManager::withTrailingSeparator(String("/mnt/a")).toStdString(), "/mnt/a/");
    EXPECT_EQ(CVolumeManager::withTrailingSeparator(String("/mnt/a/")).toStdString(), "/mnt/a/");
    // A trailing backslash is replaced, not followed by a slash. An empty path becomes the root.
    EXPECT_EQ(CVolumeManager::withTrailingSeparator(String("/mnt/a\\")).toStdString(), "/mnt/a/");
    EXPECT_EQ(CVolumeManager::withTrailingSeparator(String("")).toStdString(), "/");
}

TEST(VolumeMonitor, ComparingRootsGivesTheRemovedThenTheAdded) {
    // The flag is true for an added root and false for a removed one. /b/ is in both lists and
    // isn't reported, although an added root comes before it in the second.
    const auto changes =
        CVolumeMonitor::compareRoots({"/", "/a/", "/b/"}, {"/", "/c/", "/b/", "/d/"});
    const std::vector<std::pair<std::string, bool>> expected = {
        {"/a/", false}, {"/c/", true}, {"/d/", true}};
    EXPECT_EQ(changes, expected);
    EXPECT_TRUE(CVolumeMonitor::compareRoots({"/"}, {"/"}).empty());
}

}  // namespace
}  // namespace vanto::win32
