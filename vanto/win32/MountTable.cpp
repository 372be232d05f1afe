/*
 * Parses the text of the process's mount table into entries and answers questions about them, such
 * as which mounts are volumes and which mount holds a path. The text goes from readWhole through
 * parseMountInfo and parseLine into a constant vector that callers share. mountTableSnapshot keeps
 * one open descriptor and the last parsed table behind a mutex, and parses again when poll reports
 * a change. The query functions work on whatever table they are given and rely on its mounting
 * order, because a later entry hides an earlier one at the same place.
 */
#include "vanto/win32/MountTable.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <mutex>
#include <sstream>

namespace vanto::win32 {
namespace {

// Kernel interfaces and helper file systems that hold no files of the user.
constexpr std::array<std::string_view, 24> kPseudoFileSystems = {
    "autofs",    "binfmt_misc", "bpf",      "cgroup",   "cgroup2",         "configfs",
    "debugfs",   "devpts",      "devtmpfs", "efivarfs", "fusectl",         "hugetlbfs",
    "mqueue",    "nsfs",        "proc",     "pstore",   "rpc_pipefs",      "securityfs",
    "selinuxfs", "sysfs",       "tracefs",  "nfsd",     "fuse.gvfsd-fuse", "fuse.portal"};

// Names are compared whole, so a user-space driver has to be listed with its subtype, as
// fuse.sshfs is.
constexpr std::array<std::string_view, 12> kNetworkFileSystems = {
    "nfs", "nfs4", "cifs", "smb3",      "smbfs",      "ncpfs",
    "afs", "9p",   "ceph", "glusterfs", "fuse.sshfs", "davfs"};

constexpr std::array<std::string_view, 2> kMemoryFileSystems = {"tmpfs", "ramfs"};

template <std::size_t N>
bool contains(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Undoes the octal escapes (\040 for a space and the like) of a mountinfo field.
std::string unescape(std::string_view field) {
    std::string text;
    text.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        // All three digits must lie inside the field; a backslash with a shorter or non-octal tail
        // is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
            if (isOctal(field[i + 1]) && isOctal(field[i + 2]) && isOctal(field[i + 3])) {
                // For \040 this gives 0 * 64 + 4 * 8 + 0 = 32, the space.
                text += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                          (field[i + 3] - '0'));
                i += 3;
                continue;
            }
        }
        text += field[i];
    }
    return text;
}

// Accepts decimal digits only, with no sign or blanks, and leaves out untouched on failure.
bool parseNumber(std::string_view text, std::uint32_t& out) {
    if (text.empty()) {
        return false;
    }
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checking after each digit keeps the 64-bit value from wrapping: it is at most 4294967295
        // before the next multiplication by ten.
        if (value > 0xffffffffu) {
            return false;
        }
    }
    out = static_cast<std::uint32_t>(value);
    return true;
}

// A run of spaces counts as one separator, so no field is empty. The views point into the line's
// text, which must outlive them.
std::vector<std::string_view> fieldsOf(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        while (start < line.size() && line[start] == ' ') {
            ++start;
        }
        if (start >= line.size()) {
            break;
        }
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos) {
            end = line.size();
        }
        fields.push_back(line.substr(start, end - start));
        start = end;
    }
    return fields;
}

// One line: id parent major:minor root mount-point options [optional fields...] - type source
// super-options.
std::optional<MountEntry> parseLine(std::string_view line) {
    const std::vector<std::string_view> fields = fieldsOf(line);
    if (fields.size() < 10) {
        return std::nullopt;
    }
    // The number of optional fields varies, so the "-" is searched for from the seventh field on.
    // At least the type and the source must follow it.
    const auto separator = std::find(fields.begin() + 6, fields.end(), std::string_view("-"));
    if (separator == fields.end() || std::distance(separator, fields.end()) < 3) {
        return std::nullopt;
    }
    MountEntry entry;
    std::uint32_t id = 0;
    std::uint32_t parent = 0;
    const std::size_t colon = fields[2].find(':');
    // The device field "8:1" is split at the colon into major 8 and minor 1. One unreadable number
    // rejects the whole line.
    if (!parseNumber(fields[0], id) || !parseNumber(fields[1], parent) ||
        colon == std::string_view::npos || !parseNumber(fields[2].substr(0, colon), entry.major) ||
        !parseNumber(fields[2].substr(colon + 1), entry.minor)) {
        return std::nullopt;
    }
    entry.id = static_cast<std::int32_t>(id);
    entry.parentId = static_cast<std::int32_t>(parent);
    entry.root = unescape(fields[3]);
    entry.mountPoint = unescape(fields[4]);
    if (entry.mountPoint.empty() || entry.mountPoint.front() != '/') {
        return std::nullopt;
    }
    // isAtOrBelow expects a "/" in the path right after the mount point, so a trailing one must
    // go. The size test keeps "/" itself from becoming empty.
    while (entry.mountPoint.size() > 1 && entry.mountPoint.back() == '/') {
        entry.mountPoint.pop_back();
    }
    entry.options = std::string(fields[5]);
    entry.fsType = unescape(*(separator + 1));
    entry.source = unescape(*(separator + 2));
    // A line with an optional field can reach ten fields without having super-options, so their
    // presence is tested separately.
    if (std::distance(separator, fields.end()) > 3) {
        entry.superOptions = std::string(*(separator + 3));
    }
    return entry;
}

// Compares whole comma-separated items, so "ro" is not found inside "errors=remount-ro".
bool hasOption(const std::string& options, std::string_view option) {
    std::size_t start = 0;
    while (start <= options.size()) {
        std::size_t end = options.find(',', start);
        if (end == std::string::npos) {
            end = options.size();
        }
        if (std::string_view(options).substr(start, end - start) == option) {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Whether the path is the mount point or lies below it.
bool isAtOrBelow(std::string_view path, std::string_view mountPoint) {
    // The root needs its own case: for "/home" the character after the "/" is "h", which the
    // general test below would reject. That test in turn keeps "/mnt/usb2" from counting as below
    // "/mnt/usb".
    if (mountPoint == "/") {
        return true;
    }
    return path.starts_with(mountPoint) &&
           (path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
}

}  // namespace

std::string MountEntry::rootPath() const {
    return mountPoint == "/" ? mountPoint : mountPoint + "/";
}

bool MountEntry::isReadOnly() const {
    // The first list belongs to this mount and the second to the file system behind it; either one
    // can forbid writing, as with a read-only bind mount of a writable disk.
    return hasOption(options, "ro") || hasOption(superOptions, "ro");
}

std::vector<MountEntry> parseMountInfo(std::string_view text) {
    std::vector<MountEntry> entries;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // A last line without a newline is still parsed.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        if (std::optional<MountEntry> entry = parseLine(text.substr(start, end - start))) {
            entries.push_back(std::move(*entry));
        }
        start = end + 1;
    }
    return entries;
}

namespace {

// The text of the open mount table from its start; false when it cannot be read.
bool readWhole(int fd, std::string& text) {
    text.clear();
    // The cached descriptor is read many times, so each reading has to go back to the start.
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        return false;
    }
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return false;
        }
        // Only a read of zero bytes marks the end; a shorter read than the buffer may still be
        // followed by more text.
        if (got == 0) {
            return true;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

constexpr const char* kMountTablePath = "/proc/self/mountinfo";

// The mount table kept open: the kernel's table marks itself for poll with POLLPRI and POLLERR
// when the process's mounts change after it was opened or last reported.
struct SMountTableCache {
    // Guards all the members below, and the file offset of the descriptor with them.
    std::mutex lock;
    int fd = -1;
    // Whether the open file really lies on procfs; poll's answer is relied on only then.
    bool kernelTable = false;
    // Replaced as a whole and never edited, so a caller can go on using an older snapshot after a
    // new one is stored.
    std::shared_ptr<const std::vector<MountEntry>> table;
};

bool changedSinceLastRead(int fd) {
    // A timeout of zero makes this a query that does not wait. Reporting a change also resets the
    // mark, so the caller has to read the table after a true result.
    pollfd watch{fd, POLLPRI | POLLERR, 0};
    const int ready = ::poll(&watch, 1, 0);
    // Where the change cannot be told, the table is read every time.
    return ready < 0 || (watch.revents & (POLLPRI | POLLERR | POLLNVAL)) != 0;
}

// Gives an empty table for a bad descriptor or a failed read, never a null pointer, which lets
// readMountTable dereference the result unchecked.
std::shared_ptr<const std::vector<MountEntry>> readTableAt(int fd) {
    std::string text;
    if (fd < 0 || !readWhole(fd, text)) {
        return std::make_shared<const std::vector<MountEntry>>();
    }
    return std::make_shared<const std::vector<MountEntry>>(parseMountInfo(text));
}

// A device test bed (umockdev's preload) puts a table file of its own at the path while it
// lives: there the table is opened and read afresh every time.
bool tableOfATestBed() {
    return std::getenv("UMOCKDEV_DIR") != nullptr;
}

}  // namespace

std::shared_ptr<const std::vector<MountEntry>> mountTableSnapshot() {
    if (tableOfATestBed()) {
        const int fd = ::open(kMountTablePath, O_RDONLY | O_CLOEXEC);
        auto table = readTableAt(fd);
        if (fd >= 0) {
            ::close(fd);
        }
        return table;
    }
    static SMountTableCache cache;
    // Held through the poll and the reading, since two threads reading through one descriptor
    // would move each other's offset.
    std::lock_guard guard(cache.lock);
    // The descriptor stays open between calls because the change mark belongs to it. After a
    // failed open it is still negative, so the next call tries again.
    if (cache.fd < 0) {
        cache.fd = ::open(kMountTablePath, O_RDONLY | O_CLOEXEC);
        if (cache.fd < 0) {
            return std::make_shared<const std::vector<MountEntry>>();
        }
        struct statfs kind {};
        cache.kernelTable = ::fstatfs(cache.fd, &kind) == 0 && kind.f_type == PROC_SUPER_MAGIC;
        cache.table = nullptr;
    }
    // The poll comes before the reading, so a mount made while the table is being read is reported
    // on the next call instead of being lost.
    if (cache.table && cache.kernelTable && !changedSinceLastRead(cache.fd)) {
        return cache.table;
    }
    cache.table = readTableAt(cache.fd);
    return cache.table;
}

std::vector<MountEntry> readMountTable() {
    // Copies the whole vector, so the caller may change the result.
    return *mountTableSnapshot();
}

bool isVolumeMount(const MountEntry& entry) {
    // Whatever is mounted inside the kernel's own trees belongs to them (the cgroup tmpfs
    // below /sys, /dev/shm).
    for (const std::string_view kernelTree : {"/proc", "/sys", "/dev"}) {
        if (isAtOrBelow(entry.mountPoint, kernelTree)) {
            return false;
        }
    }
    // Only listed types are ruled out; a type that is not in the list counts as a volume.
    return !contains(kPseudoFileSystems, entry.fsType);
}

std::vector<MountEntry> volumeMounts(const std::vector<MountEntry>& table) {
    std::vector<MountEntry> volumes;
    for (const MountEntry& entry : table) {
        // With ext4 on /data and later nfs on /data, the nfs entry takes over the slot of the ext4
        // one, so the order of the volumes stays as it was.
        const auto sameMountPoint = std::find_if(
            volumes.begin(), volumes.end(),
            [&entry](const MountEntry& other) { return other.mountPoint == entry.mountPoint; });
        if (!isVolumeMount(entry)) {
            // A kernel file system mounted over a volume hides it.
            if (sameMountPoint != volumes.end()) {
                volumes.erase(sameMountPoint);
            }
            continue;
        }
        if (sameMountPoint != volumes.end()) {
            *sameMountPoint = entry;
        } else {
            volumes.push_back(entry);
        }
    }
    return volumes;
}

std::optional<MountEntry> findMountOfPath(const std::vector<MountEntry>& table,
                                          std::string_view path) {
    if (path.empty() || path.front() != '/') {
        return std::nullopt;
    }
    // For "/home/ann" with mounts on "/" and "/home", both match and the longer "/home" wins, 5
    // characters against 1.
    const MountEntry* best = nullptr;
    for (const MountEntry& entry : table) {
        // A later mount on the same or a longer mount point hides the earlier one.
        if (isAtOrBelow(path, entry.mountPoint) &&
            (!best || entry.mountPoint.size() >= best->mountPoint.size())) {
            best = &entry;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    // Returns a copy, so the result stays valid after the table is gone.
    return *best;
}

bool isNetworkFileSystem(std::string_view fsType) {
    return contains(kNetworkFileSystems, fsType);
}

bool isMemoryFileSystem(std::string_view fsType) {
    return contains(kMemoryFileSystems, fsType);
}

}  // namespace vanto::win32
