#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vanto::win32 {

// Facts of the mounted volume that holds a path (a file or folder that exists).

// The bytes the current user may still write to it; none when the volume cannot be asked.
std::optional<std::uint64_t> freeBytesOfVolume(const std::string& path);

// Whether it is formatted with FAT, whose files cannot reach 4 GiB. The kernel's msdos and
// vfat drivers report FAT12, FAT16 and FAT32 alike, so all three count; exFAT does not.
bool isOnFat32Volume(const std::string& path);
// The same for a file-system type as statfs reports it.
bool isFatFileSystemType(std::int64_t type);

}  // namespace vanto::win32
