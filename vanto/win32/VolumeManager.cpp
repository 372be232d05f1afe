/*
 * Answers questions about volumes: free space, mount points, label, drive type, bus, serial number
 * and location. Most answers start from a path, whose links are resolved so that the mount holding
 * it can be found in the mount table. The mount leads to a block device number, the number to a
 * device in the device tree, and that device to its disk, whose properties and parents tell the
 * rest. Each step can end without a result, and the methods differ in whether that gives a
 * default, an empty text or an exception. No state is kept here between calls.
 */
#include "vanto/win32/VolumeManager.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/DeviceManager.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

// Takes off spaces only; tabs and other control characters stay.
std::string trimSpaces(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && text[begin] == ' ') {
        ++begin;
    }
    while (end > begin && text[end - 1] == ' ') {
        --end;
    }
    return std::string(text.substr(begin, end - begin));
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// The hexadecimal form: groups of four digits, each giving the byte of its last two digits,
// then the byte of its first two; every byte printable. None when the text is not that form.
std::optional<std::string> decodeSwappedHex(const std::string& text) {
    // An empty text would pass as an empty decoding, so the caller sorts it out beforehand.
    if (text.size() % 4 != 0) {
        return std::nullopt;
    }
    std::string decoded;
    for (std::size_t group = 0; group < text.size(); group += 4) {
        int digits[4];
        for (int i = 0; i < 4; ++i) {
            digits[i] = hexDigit(text[group + i]);
            if (digits[i] < 0) {
                return std::nullopt;
            }
        }
        // "3132" gives 0x32 and then 0x31, the text "21".
        for (const int byte : {digits[2] * 16 + digits[3], digits[0] * 16 + digits[1]}) {
            // This range keeps most plain numbers from being taken for hex: "12345678" gives 0x34,
            // then 0x12 (18), which is below 32, so the text is left as it is.
            if (byte < 32 || byte > 126) {
                return std::nullopt;
            }
            decoded += static_cast<char>(byte);
        }
    }
    return decoded;
}

std::string nativeOf(const String& path) {
    return path.isNull() ? std::string() : path.toStdString();
}

// The canonical path of an existing file or folder as the kernel names the object it reached:
// one walk of the path instead of one for every component. Empty when it cannot tell; missing
// is set when nothing is at the path.
std::string canonicalOfExisting(const std::string& path, bool& missing) {
    missing = false;
    // O_PATH needs no read permission on the object itself and does not open a device behind it.
    // Links are followed, so the descriptor stands for the final target.
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        // Other errors, such as a refused permission, say nothing about existence; missing stays
        // false and the caller goes on to realpath.
        missing = errno == ENOENT || errno == ENOTDIR;
        return {};
    }
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char resolved[PATH_MAX];
    const ssize_t length = ::readlink(link, resolved, sizeof resolved);
    ::close(fd);
    // readlink adds no terminating zero and cuts a long name silently, so a completely filled
    // buffer counts as a failure. A name without a leading slash is not a path in the file tree.
    if (length <= 0 || length >= static_cast<ssize_t>(sizeof resolved) || resolved[0] != '/') {
        return {};
    }
    return std::string(resolved, static_cast<std::size_t>(length));
}

// The canonical path of what exists at the path, by the kernel's name or else by realpath;
// empty when nothing is there or it cannot be resolved.
std::string canonicalPath(const std::string& path) {
    bool missing = false;
    std::string canonical = canonicalOfExisting(path, missing);
    // When nothing is there, realpath would fail as well and is spared.
    if (!canonical.empty() || missing) {
        return canonical;
    }
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : std::string();
}

// The path with its links resolved as far as it exists; the missing rest is kept as written.
std::string resolvePath(const std::string& path) {
    // Moves names from the end of existing to the front of rest until existing can be resolved.
    // With /mnt/link pointing to /data, "/mnt/link/new/a.txt" gives up "a.txt", then "new";
    // "/mnt/link" resolves to "/data" and the result is "/data/new/a.txt".
    std::string existing = path;
    std::string rest;
    for (;;) {
        if (const std::string resolved = canonicalPath(existing); !resolved.empty()) {
            std::string result = resolved;
            if (!rest.empty()) {
                // Only the root ends in a slash already; a second one would give "//name".
                if (result.back() != '/') {
                    result += '/';
                }
                result += rest;
            }
            return result;
        }
        // Without this, "/a/b/" would split off an empty name instead of "b".
        while (existing.size() > 1 && existing.back() == '/') {
            existing.pop_back();
        }
        const std::size_t slash = existing.rfind('/');
        // Nothing is left to split off: a relative path has run out of slashes, or the root itself
        // did not resolve. The path goes back as it came.
        if (slash == std::string::npos || existing.size() <= 1) {
            return path;
        }
        const std::string name = existing.substr(slash + 1);
        rest = rest.empty() ? name : name + "/" + rest;
        // For "/name" the slash is at 0 and the parent is the root; the plain substr would give an
        // empty path.
        existing = slash == 0 ? "/" : existing.substr(0, slash);
    }
}

[[noreturn]] void throwStorageError(const String& drive, const String& message) {
    const String text = lookupText(
        String("vanto.CVolumeManager.GetStoragePropertiesFailed"),
        String("Error getting the storage properties for drive letter '%DRIVE%' (%MSG%)."));
    throw CError(text.replaceAll(String("%DRIVE%"), drive).replaceAll(String("%MSG%"), message),
                 String(null));
}

// The walk starts at the parent, so the subsystem of the device itself does not count.
bool anyParentOf(CDeviceManager& devices, const CDevice& device, const char* subsystem) {
    for (P<CDevice> parent = devices.getParent(device); parent;
         parent = devices.getParent(*parent)) {
        if (parent->getSubsystem() == subsystem) {
            return true;
        }
    }
    return false;
}

// The bus that the disk's own device properties name (udev's ID_BUS).
std::uint32_t ownBusTypeOf(const CDevice& disk) {
    // A missing property or a bus not listed here gives kBusTypeUnknown, which busTypeOf returns
    // only when the parents tell nothing either.
    const std::string bus = disk.getProperty("ID_BUS");
    if (bus == "usb") {
        return kBusTypeUsb;
    }
    if (bus == "ieee1394") {
        return kBusType1394;
    }
    if (bus == "ata") {
        return kBusTypeAta;
    }
    if (bus == "nvme") {
        return kBusTypeNvme;
    }
    if (bus == "scsi") {
        return kBusTypeScsi;
    }
    return kBusTypeUnknown;
}

std::uint32_t busTypeOf(CDeviceManager& devices, const CDevice& disk) {
    // A plug-in bus that the disk names itself holds, with or without such a parent in the
    // device tree. A disk on a plug-in bus also hangs on the SCSI layer of its driver, and a
    // disk behind a USB bridge may name itself ATA: the plug-in buses of the tree are asked
    // next, the disk's own other buses only when the tree tells nothing.
    const std::uint32_t own = ownBusTypeOf(disk);
    if (own == kBusTypeUsb || own == kBusType1394) {
        return own;
    }
    if (anyParentOf(devices, disk, "usb")) {
        return kBusTypeUsb;
    }
    if (anyParentOf(devices, disk, "firewire") || anyParentOf(devices, disk, "ieee1394")) {
        return kBusType1394;
    }
    // The type is read from the direct parent of the disk; anything but "MMC" counts as an SD
    // card.
    if (anyParentOf(devices, disk, "mmc")) {
        const P<CDevice> card = devices.getParent(disk);
        return card && card->getSystemAttribute("type") == "MMC" ? kBusTypeMmc : kBusTypeSd;
    }
    // From here on the order matters: Fibre Channel, ATA and virtio disks can also have SCSI
    // parents, so "scsi" has to be asked last or it would hide the more exact bus.
    if (anyParentOf(devices, disk, "fc_host") || anyParentOf(devices, disk, "fc_remote_ports")) {
        return kBusTypeFibre;
    }
    if (anyParentOf(devices, disk, "nvme")) {
        return kBusTypeNvme;
    }
    if (anyParentOf(devices, disk, "ata")) {
        return kBusTypeAta;
    }
    if (anyParentOf(devices, disk, "virtio")) {
        return kBusTypeVirtual;
    }
    if (anyParentOf(devices, disk, "scsi")) {
        return kBusTypeScsi;
    }
    return own;
}

std::string serialNumberOf(CDeviceManager& devices, const CDevice& disk) {
    std::string serial = disk.getProperty("ID_SERIAL_SHORT");
    if (serial.empty()) {
        serial = disk.getSystemAttribute("serial");
    }
    if (serial.empty()) {
        serial = disk.getSystemAttribute("device/serial");
    }
    // The nearest parent with a serial number wins, so a disk behind a USB bridge can get the
    // number of the USB device. The loop does nothing when a number was already found.
    for (P<CDevice> parent = devices.getParent(disk); serial.empty() && parent;
         parent = devices.getParent(*parent)) {
        serial = parent->getSystemAttribute("serial");
    }
    return serial;
}

std::string locationOf(CDeviceManager& devices, const CDevice& disk) {
    std::string location = disk.getProperty("ID_PATH");
    if (location.empty()) {
        // Without the device database: the place of the device the disk hangs on.
        if (const P<CDevice> parent = devices.getParent(disk)) {
            location = parent->getDevicePath();
        }
    }
    return location;
}

// "\x20" and the like in the names of /dev/disk/by-label.
std::string decodeLabelName(const std::string& name) {
    std::string label;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Both digits must be there and be hexadecimal, else the backslash is kept as an ordinary
        // character. "USB\x20Disk" becomes "USB Disk", the index skipping the three characters
        // after the backslash.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            hexDigit(name[i + 2]) >= 0 && hexDigit(name[i + 3]) >= 0) {
            label += static_cast<char>(hexDigit(name[i + 2]) * 16 + hexDigit(name[i + 3]));
            i += 3;
        } else {
            label += name[i];
        }
    }
    return label;
}

// Looks for the link whose target is the block device with these numbers. Without the folder, or
// without a matching link, the label is empty.
std::string labelFromLinks(std::uint32_t deviceMajor, std::uint32_t deviceMinor) {
    DIR* folder = ::opendir("/dev/disk/by-label");
    if (!folder) {
        return {};
    }
    std::string label;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string name = entry->d_name;
        struct stat status {};
        // stat follows the link, so st_rdev is the number of the device it points to; dangling
        // links fail here and are passed over.
        if (name == "." || name == ".." ||
            ::stat(("/dev/disk/by-label/" + name).c_str(), &status) != 0 ||
            !S_ISBLK(status.st_mode)) {
            continue;
        }
        if (major(status.st_rdev) == deviceMajor && minor(status.st_rdev) == deviceMinor) {
            label = decodeLabelName(name);
            break;
        }
    }
    ::closedir(folder);
    return label;
}

}  // namespace

// The device node named as the source goes first, because some file systems, such as btrfs, show
// an anonymous number with major 0 in the mount table although they lie on a real disk. The
// table's own number is the second choice; with major 0 there is no block device to name.
std::optional<std::pair<std::uint32_t, std::uint32_t>> blockDeviceOf(const MountEntry& mount) {
    if (mount.source.starts_with("/dev/")) {
        struct stat status {};
        if (::stat(mount.source.c_str(), &status) == 0 && S_ISBLK(status.st_mode)) {
            return std::make_pair(static_cast<std::uint32_t>(major(status.st_rdev)),
                                  static_cast<std::uint32_t>(minor(status.st_rdev)));
        }
    }
    if (mount.major != 0) {
        return std::make_pair(mount.major, mount.minor);
    }
    return std::nullopt;
}

// Spaces go first and leading control characters next, since either would spoil the groups of four
// that the hex form needs. "2020314B" decodes to two spaces and "K1"; the last trim, needed
// because a decoded byte may be a space, leaves "K1".
String decodeStorageSerialNumber(std::string_view raw) {
    std::string text = trimSpaces(raw);
    std::size_t control = 0;
    while (control < text.size() && static_cast<unsigned char>(text[control]) < 32) {
        ++control;
    }
    text.erase(0, control);
    if (text.empty()) {
        return String("");
    }
    if (std::optional<std::string> decoded = decodeSwappedHex(text)) {
        text = std::move(*decoded);
    }
    return String::fromUTF8Bytes(trimSpaces(text));
}

// A null or empty path becomes "/", and a final backslash is replaced, not followed by a slash.
// The other methods rely on this form when they compare with rootPath().
String CVolumeManager::withTrailingSeparator(const String& path) {
    std::string text = nativeOf(path);
    if (!text.empty() && text.back() == '\\') {
        text.back() = '/';
    } else if (text.empty() || text.back() != '/') {
        text += '/';
    }
    return String::fromUTF8Bytes(text);
}

// Only absolute paths have an answer. The path need not exist: its missing end is kept as written,
// so the mount that would hold a new file is found too. Links are resolved first because a link
// can lead onto another mount than the one its own folder lies on.
std::optional<MountEntry> CVolumeManager::mountOfPath(const String& path) {
    const std::string native = nativeOf(path);
    if (native.empty() || native.front() != '/') {
        return std::nullopt;
    }
    return findMountOfPath(*mountTableSnapshot(), resolvePath(native));
}

// Each output pointer may be null and is then skipped; on an error none of them is written. The
// available space is what an unprivileged user may fill, while the total free space also counts
// blocks reserved for the system.
void CVolumeManager::getDiskFreeSpace(const String& path, std::int64_t* available,
                                      std::int64_t* totalFree, std::int64_t* totalSize) {
    const std::string native = nativeOf(withTrailingSeparator(path));
    struct statvfs status {};
    if (::statvfs(native.c_str(), &status) != 0) {
        throwErrnoError(errno, String(null));
    }
    // The block counts are in units of f_frsize, not f_bsize. Widening before the multiplication
    // keeps large volumes exact: 1000 blocks of 4096 bytes give 4096000.
    const auto blockSize = static_cast<std::int64_t>(status.f_frsize);
    if (available) {
        *available = static_cast<std::int64_t>(status.f_bavail) * blockSize;
    }
    if (totalFree) {
        *totalFree = static_cast<std::int64_t>(status.f_bfree) * blockSize;
    }
    if (totalSize) {
        *totalSize = static_cast<std::int64_t>(status.f_blocks) * blockSize;
    }
}

// Null stands for a path that is not absolute or has no mount.
String CVolumeManager::getVolumePathName(const String& path) {
    const std::optional<MountEntry> mount = mountOfPath(path);
    return mount ? String::fromUTF8Bytes(mount->rootPath()) : String(null);
}

std::vector<MountEntry> CVolumeManager::getVolumeMounts() {
    return volumeMounts(readMountTable());
}

std::vector<String> CVolumeManager::getLogicalDriveRoots() {
    std::vector<String> roots;
    for (const MountEntry& mount : getVolumeMounts()) {
        roots.push_back(String::fromUTF8Bytes(mount.rootPath()));
    }
    return roots;
}

// Lists the mount points that show the same volume, the given one included. The root must be a
// mount point itself, spelled as in the mount table, since links are not resolved here; otherwise
// the list is empty.
std::vector<String> CVolumeManager::getVolumePathNames(const String& root) {
    const std::vector<MountEntry> volumes = volumeMounts(readMountTable());
    const std::string rootPath = nativeOf(withTrailingSeparator(root));
    const auto own = std::find_if(volumes.begin(), volumes.end(), [&](const MountEntry& mount) {
        return mount.rootPath() == rootPath;
    });
    std::vector<String> roots;
    if (own == volumes.end()) {
        return roots;
    }
    for (const MountEntry& mount : volumes) {
        // The mounted root must match too: a bind mount of a subfolder shares the device number
        // but shows another part of the file system, so it is not the same volume.
        if (mount.major == own->major && mount.minor == own->minor && mount.root == own->root &&
            mount.source == own->source) {
            roots.push_back(String::fromUTF8Bytes(mount.rootPath()));
        }
    }
    return roots;
}

String CVolumeManager::getVolumeLabel(const String& root) {
    const std::string rootPath = nativeOf(withTrailingSeparator(root));
    struct stat status {};
    // Asked first so that a missing path reports its own system error; the EINVAL below is then
    // left for an existing path that is not the root of a volume.
    if (::stat(rootPath.c_str(), &status) != 0) {
        throwErrnoError(errno, String(null));
    }
    const std::vector<MountEntry> volumes = volumeMounts(readMountTable());
    const auto mount = std::find_if(volumes.begin(), volumes.end(), [&](const MountEntry& entry) {
        return entry.rootPath() == rootPath;
    });
    if (mount == volumes.end()) {
        throwErrnoError(EINVAL, String(null));
    }
    const auto device = blockDeviceOf(*mount);
    // A network or memory file system has no block device, and an empty label is its normal
    // answer, not an error.
    if (!device) {
        return String("");
    }
    CDeviceManager devices;
    std::string label =
        CDeviceManager::getStringProperty(
            devices.findDeviceByNumber(device->first, device->second).get(), "ID_FS_LABEL")
            .toStdString();
    // An empty property may only mean that the device database does not know the volume, so the
    // links by label are tried before the label counts as empty.
    if (label.empty()) {
        label = labelFromLinks(device->first, device->second);
    }
    return String::fromUTF8Bytes(label);
}

// The file system type decides before any device is looked up, so network and memory mounts need
// no device tree. Whatever has a mount but no disk that can be found counts as fixed.
std::uint32_t CVolumeManager::getDriveType(const String& path) {
    const std::optional<MountEntry> mount = mountOfPath(path);
    if (!mount) {
        return kDriveNoRootDir;
    }
    if (isNetworkFileSystem(mount->fsType)) {
        return kDriveRemote;
    }
    if (isMemoryFileSystem(mount->fsType)) {
        return kDriveRamDisk;
    }
    const auto device = blockDeviceOf(*mount);
    if (!device) {
        return kDriveFixed;
    }
    CDeviceManager devices;
    const P<CDevice> volume = devices.findDeviceByNumber(device->first, device->second);
    const P<CDevice> disk = volume ? devices.getDisk(*volume) : nullptr;
    if (!disk) {
        return kDriveFixed;
    }
    // Any one of the three signs is enough. The test stands before the removable attribute because
    // optical drives usually report that as "1" too and would end as kDriveRemovable.
    if (disk->getSystemName().starts_with("sr") || disk->getProperty("ID_CDROM") == "1" ||
        disk->getSystemAttribute("device/type") == "5") {
        return kDriveCdRom;
    }
    return disk->getSystemAttribute("removable") == "1" ? kDriveRemovable : kDriveFixed;
}

bool CVolumeManager::isCdRomDrive(const String& path) {
    return getDriveType(path) == kDriveCdRom;
}

bool CVolumeManager::isRemoteDrive(const String& path) {
    return getDriveType(path) == kDriveRemote;
}

// Wider than getDriveType: a USB hard disk usually has the removable attribute "0" and is
// kDriveFixed there, yet its bus makes it removable here. The call can also throw for a bad path,
// where getDriveType returns kDriveNoRootDir.
bool CVolumeManager::isRemovableDrive(const String& path) {
    const StorageProperties properties = getStorageProperties(path);
    if (properties.removableMedia) {
        return true;
    }
    switch (properties.busType) {
        case kBusType1394:
        case kBusTypeFibre:
        case kBusTypeUsb:
        case kBusTypeSd:
        case kBusTypeMmc:
            return true;
        default:
            return getDriveType(path) == kDriveRemovable;
    }
}

// A path that is not absolute, a path without a mount and an unavailable device tree are errors. A
// mount without a block device or disk is not: it returns the properties as constructed, and
// hasDevice is set only once a disk was found.
StorageProperties CVolumeManager::getStorageProperties(const String& drive) {
    const std::string native = trimSpaces(nativeOf(drive));
    if (native.empty() || native.front() != '/') {
        throwStorageError(String::fromUTF8Bytes(native), String("Invalid drive letter"));
    }
    const std::optional<MountEntry> mount = mountOfPath(String::fromUTF8Bytes(native));
    if (!mount) {
        throwStorageError(String::fromUTF8Bytes(native), win32ErrorText(win32ErrorOfErrno(ENOENT)));
    }
    StorageProperties properties;
    const auto device = blockDeviceOf(*mount);
    if (!device) {
        return properties;
    }
    CDeviceManager devices;
    // Checked apart from the lookup below, which would otherwise make a missing device tree look
    // like a volume without a disk.
    if (!devices.isAvailable()) {
        throwStorageError(String::fromUTF8Bytes(native), win32ErrorText(win32ErrorOfErrno(ENODEV)));
    }
    const P<CDevice> volume = devices.findDeviceByNumber(device->first, device->second);
    const P<CDevice> disk = volume ? devices.getDisk(*volume) : nullptr;
    if (!disk) {
        // A mapped or virtual block device (device mapper, loop) has no disk of its own.
        return properties;
    }
    properties.hasDevice = true;
    properties.removableMedia = disk->getSystemAttribute("removable") == "1";
    properties.optical = disk->getSystemName().starts_with("sr") ||
                         disk->getProperty("ID_CDROM") == "1" ||
                         disk->getSystemAttribute("device/type") == "5";
    properties.busType = busTypeOf(devices, *disk);
    // Kept as the device reports it; getStorageSerialNumber does the decoding.
    properties.rawSerialNumber = serialNumberOf(devices, *disk);
    properties.location = locationOf(devices, *disk);
    return properties;
}

String CVolumeManager::getStorageSerialNumber(const String& drive) {
    return decodeStorageSerialNumber(getStorageProperties(drive).rawSerialNumber);
}

String CVolumeManager::getDeviceLocation(const String& path) {
    const StorageProperties properties = getStorageProperties(path);
    // A location of three characters or fewer is treated as none.
    return properties.location.size() > 3 ? String::fromUTF8Bytes(properties.location) : String("");
}

}  // namespace vanto::win32
