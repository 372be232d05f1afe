#pragma once
// What the restore takes from an archive item for the file or folder it makes: the Windows
// block's attributes ("Stnd"/"Wind": attributes, then a security descriptor text, which is
// checked for its length and otherwise ignored: this system has no such descriptors), the
// POSIX mode of the "Stnd"/"Posx" block (its owner and group are never applied), and the
// times. Window-free; plain values.

#include <sys/types.h>

#include <cstdint>
#include <ctime>

namespace zubarc {
class IArchiveItemInfo;
}  // namespace zubarc

struct SRestoreMetadata {
    static constexpr std::uint32_t kAttributeMask = 0x31A7;
    static constexpr std::uint32_t kNormal = 0x80;
    static constexpr std::uint32_t kReadOnly = 0x01;
    static constexpr std::uint32_t kLink = 0x400;

    // The Windows attributes the restore keeps (kAttributeMask); kNormal without a block.
    std::uint32_t attributes = kNormal;
    // The item is a symbolic link whose data is its target (a file item with the link bit).
    bool link = false;
    bool hasMode = false;
    std::uint32_t mode = 0;           // permission bits and setuid, setgid, sticky as archived
    std::uint64_t lastWriteTime = 0;  // ns since 1900-01-01 UTC
    std::uint64_t lastAccessTime = 0;
};

// The item's facts. A Windows block shorter than 8 bytes, or whose descriptor length runs
// past its end, and a POSIX block shorter than 12 bytes raise zubarc::CError code 5.
SRestoreMetadata readRestoreMetadata(const zubarc::IArchiveItemInfo& item);

// The permission bits of what the restore makes: the archived mode without setuid, setgid
// and sticky, or, for an item without one, what a new object gets under the process's umask;
// a file with the Windows read-only bit loses its write bits.
mode_t restoreFileMode(const SRestoreMetadata& metadata);
mode_t restoreFolderMode(const SRestoreMetadata& metadata);

// The process's umask, read once without changing it.
mode_t processUmask();

// An archive time as a POSIX time to the nanosecond; 0 (not set) leaves the time as it is
// (UTIME_OMIT).
timespec restoreTimespec(std::uint64_t archiveTime);
