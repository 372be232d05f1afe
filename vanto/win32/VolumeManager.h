#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"
#include "vanto/win32/MountTable.h"

namespace vanto::win32 {

// The kinds of drive that getDriveType answers, with the numbers the framework's callers test.
inline constexpr std::uint32_t kDriveUnknown = 0;
inline constexpr std::uint32_t kDriveNoRootDir = 1;
inline constexpr std::uint32_t kDriveRemovable = 2;
inline constexpr std::uint32_t kDriveFixed = 3;
inline constexpr std::uint32_t kDriveRemote = 4;
inline constexpr std::uint32_t kDriveCdRom = 5;
inline constexpr std::uint32_t kDriveRamDisk = 6;

// The buses a disk hangs on, with the numbers the framework's callers test.
inline constexpr std::uint32_t kBusTypeUnknown = 0;
inline constexpr std::uint32_t kBusTypeScsi = 1;
inline constexpr std::uint32_t kBusTypeAta = 3;
inline constexpr std::uint32_t kBusType1394 = 4;
inline constexpr std::uint32_t kBusTypeFibre = 6;
inline constexpr std::uint32_t kBusTypeUsb = 7;
inline constexpr std::uint32_t kBusTypeSd = 12;
inline constexpr std::uint32_t kBusTypeMmc = 13;
inline constexpr std::uint32_t kBusTypeVirtual = 14;
inline constexpr std::uint32_t kBusTypeNvme = 17;

// What the system tells of the disk behind a volume. A volume without a disk (in memory, on
// the network) has none of these facts: hasDevice is false and the rest stays empty.
struct StorageProperties {
    bool hasDevice = false;
    bool removableMedia = false;
    bool optical = false;
    std::uint32_t busType = kBusTypeUnknown;
    // As the device reports it, not yet decoded (decodeStorageSerialNumber).
    std::string rawSerialNumber;
    // The location of the disk on its bus (the device tree's path to it); empty when unknown.
    std::string location;
};

// The device number of the disk behind a mount: its own, or that of the device file it was
// mounted from (file systems such as btrfs report a number of their own). None for a mount
// without a device (in memory, on the network).
std::optional<std::pair<std::uint32_t, std::uint32_t>> blockDeviceOf(const MountEntry& mount);

// The serial number text of a disk: trimmed of spaces, leading control characters dropped,
// then, when it is the hexadecimal form that some drives report (groups of four digits whose
// two bytes are swapped, each byte printable), decoded; trimmed again.
String decodeStorageSerialNumber(std::string_view raw);

// The volume functions of the system: the mount table and the file systems' free space, and
// the facts of the disks behind the mounts (from the device tree). Each answer is asked from
// the system afresh.
//
// A "drive" here is the mount that holds a path; paths are absolute POSIX paths. The volume
// root of a mount is its mount point with a trailing "/".
class CVolumeManager : public CObject {
public:
    CVolumeManager() = default;

    // The text with a trailing "/" (a trailing "\" becomes one).
    static String withTrailingSeparator(const String& path);

    // The bytes available to the calling user, the free bytes in all and the size of the
    // volume that holds the path; any output may be left out. Errors of the system are raised.
    void getDiskFreeSpace(const String& path, std::int64_t* available, std::int64_t* totalFree,
                          std::int64_t* totalSize = nullptr);
    // The root of the volume that holds the path (links resolved as far as the path exists);
    // null for a relative path.
    String getVolumePathName(const String& path);
    // The mounts of the volumes (volumeMounts of the mount table), in the order of mounting.
    static std::vector<MountEntry> getVolumeMounts();
    // The roots of the volumes, in the order of mounting.
    std::vector<String> getLogicalDriveRoots();
    // Every root at which the file system of the volume root is mounted (the same device and
    // the same folder of it), the given one included, in the order of mounting.
    std::vector<String> getVolumePathNames(const String& root);
    // The label of the file system mounted at the root; the empty text where it has none.
    // CFileNotFoundError for a missing root, CError for a folder that is not a volume root.
    String getVolumeLabel(const String& root);
    // The kind of drive of the volume that holds the path; kDriveNoRootDir for a relative path.
    std::uint32_t getDriveType(const String& path);
    bool isCdRomDrive(const String& path);
    bool isRemoteDrive(const String& path);
    // Removable media, or a disk on a bus of plug-in devices (1394, fibre, USB, SD, MMC), or
    // a removable drive. Errors of the storage properties pass on.
    bool isRemovableDrive(const String& path);
    // The facts of the disk behind the volume that holds the path. A path that is not
    // absolute, or a disk whose facts cannot be read, raises CError with the text of
    // "vanto.CVolumeManager.GetStoragePropertiesFailed".
    StorageProperties getStorageProperties(const String& drive);
    // The decoded serial number of the disk behind the volume that holds the path; empty
    // without one.
    String getStorageSerialNumber(const String& drive);
    // The location of the disk on its bus; empty without a disk or a known location.
    String getDeviceLocation(const String& path);

    // The visible mount that holds the path (links resolved as far as the path exists).
    static std::optional<MountEntry> mountOfPath(const String& path);
};

}  // namespace vanto::win32
