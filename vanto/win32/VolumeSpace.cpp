/*
 * Asks the system about the file system that holds a path; an empty path or a failed call gives no
 * value or false.
 */
#include "vanto/win32/VolumeSpace.h"

#include <sys/statfs.h>
#include <sys/statvfs.h>

namespace vanto::win32 {
namespace {

// The msdos and vfat drivers' magic number.
constexpr std::int64_t kFatMagic = 0x4d44;

}  // namespace

std::optional<std::uint64_t> freeBytesOfVolume(const std::string& path) {
    struct statvfs volume {};
    if (path.empty() || ::statvfs(path.c_str(), &volume) != 0) {
        return std::nullopt;
    }
    // Available blocks are counted in f_frsize units: 1000 blocks of 4096 give 4,096,000 bytes.
    // The cast comes first so the product is 64 bits wide.
    return static_cast<std::uint64_t>(volume.f_bavail) * volume.f_frsize;
}

bool isFatFileSystemType(std::int64_t type) {
    return type == kFatMagic;
}

bool isOnFat32Volume(const std::string& path) {
    struct statfs volume {};
    return !path.empty() && ::statfs(path.c_str(), &volume) == 0 &&
           isFatFileSystemType(static_cast<std::int64_t>(volume.f_type));
}

}  // namespace vanto::win32
