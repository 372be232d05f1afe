#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::win32 {

// One line of the process's mount table (/proc/self/mountinfo), its escapes (\040 and the
// like) undone.
struct MountEntry {
    std::int32_t id = 0;
    std::int32_t parentId = 0;
    // The device number of the mounted file system (st_dev of its files).
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    // The folder of the file system that appears at the mount point ("/" for the whole one).
    std::string root;
    // Absolute, without a trailing "/" except for "/" itself.
    std::string mountPoint;
    std::string options;
    std::string fsType;
    std::string source;
    std::string superOptions;

    // The mount point with a trailing "/".
    std::string rootPath() const;
    bool isReadOnly() const;
};

// The entries of a mountinfo text in its order (the order of mounting); malformed lines are
// skipped.
std::vector<MountEntry> parseMountInfo(std::string_view text);

// The process's mount table; empty when it cannot be read.
std::vector<MountEntry> readMountTable();

// The same table, shared and not to be changed. It is read again only when the kernel reports
// that a mount or unmount changed it since the last reading, so that the questions asked for
// every file of a long copy (the volume of a path, its free space) do not read and parse the
// whole table each time. Under a device test bed (umockdev), which puts a table file of its
// own at the path, it is read every time. Safe from any thread.
std::shared_ptr<const std::vector<MountEntry>> mountTableSnapshot();

// Whether the entry is a volume of the computer: a file system that holds files of the user
// (on a disk, in memory, on the network or from a user-space driver), not one of the kernel's
// own interfaces (proc, sysfs, cgroups, device and debugging file systems and the like, and
// anything mounted below /proc, /sys or /dev).
bool isVolumeMount(const MountEntry& entry);

// The volume mounts of the table; of several mounts on the same mount point only the last
// (the one that is seen) counts, at the place of the first.
std::vector<MountEntry> volumeMounts(const std::vector<MountEntry>& table);

// The mount that holds the absolute path: the visible mount with the longest mount point that
// is the path or a folder above it. The path is taken as written (".." and links are not
// resolved). None for a relative path or an empty table.
std::optional<MountEntry> findMountOfPath(const std::vector<MountEntry>& table,
                                          std::string_view path);

// The file system kinds that reach over the network.
bool isNetworkFileSystem(std::string_view fsType);
// The file system kinds that live in memory.
bool isMemoryFileSystem(std::string_view fsType);

}  // namespace vanto::win32
