/*
 * Translates what stat, fstat and statx report into flags, file times and identities. The identity
 * functions and readFilesystemFacts pack device numbers in the same way, so an identity taken from
 * a listing can be compared with one taken from an open handle.
 */
#include "bckprj/FileStatus.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cerrno>

namespace bckprj {

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochInFileTimeSeconds = 11'644'473'600;
constexpr std::uint64_t kFileTimeStepsPerSecond = 10'000'000;

std::uint64_t fileTimeOfStamp(const struct statx_timestamp& time) noexcept {
    return bckprj::fileTimeOf(time.tv_sec, time.tv_nsec);
}

FileIdentity identityOf(const struct stat& info) noexcept {
    // The major number goes into the upper 32 bits, the minor into the lower: device 8:1 becomes
    // 0x800000001.
    return FileIdentity{(std::uint64_t{major(info.st_dev)} << 32) | minor(info.st_dev),
                        info.st_ino};
}

}  // namespace

FileIdentity folderIdentityOf(const std::string& path) noexcept {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return {};
    }
    return identityOf(info);
}

FileIdentity identityOfHandle(int handle) noexcept {
    struct stat info {};
    if (::fstat(handle, &info) != 0) {
        return {};
    }
    return identityOf(info);
}

std::uint64_t fileTimeOf(std::int64_t seconds, std::uint32_t nanoseconds) noexcept {
    // An earlier time would make the sum below negative, and the cast would turn it into a huge
    // unsigned value.
    if (seconds < -kUnixEpochInFileTimeSeconds) {
        return 0;
    }
    // One second and 250 ns after the 1970 epoch give 11644473601 * 10000000 + 2; the rest below
    // 100 ns is dropped.
    return static_cast<std::uint64_t>(seconds + kUnixEpochInFileTimeSeconds) *
               kFileTimeStepsPerSecond +
           nanoseconds / 100;
}

int readFilesystemFacts(int folderHandle, const char* name, std::string_view displayName,
                        FilesystemFacts& facts) noexcept {
    struct statx info {};
    if (::statx(folderHandle, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
                STATX_BASIC_STATS | STATX_BTIME, &info) != 0) {
        return errno;
    }
    // Clears what a previous entry left in the record; after a failure above, the record is
    // untouched.
    facts = FilesystemFacts{};
    const mode_t mode = info.stx_mode;
    if (S_ISDIR(mode)) {
        facts.flags |= FilesystemFacts::kFolder;
    } else if (S_ISLNK(mode)) {
        facts.flags |= FilesystemFacts::kSymlink | FilesystemFacts::kReparsePoint;
    } else if (S_ISREG(mode)) {
        facts.flags |= FilesystemFacts::kArchive;
        facts.size = info.stx_size;
    }
    if (displayName.starts_with('.')) {
        facts.flags |= FilesystemFacts::kHidden;
    }
    if ((mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        facts.flags |= FilesystemFacts::kReadOnly;
    }
    if ((info.stx_attributes & STATX_ATTR_COMPRESSED) != 0) {
        facts.flags |= FilesystemFacts::kCompressed;
    }
    // Not every file system records a creation time; the mask tells whether one came back, and
    // otherwise the time of the last status change is used.
    facts.creationTime =
        fileTimeOfStamp((info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime : info.stx_ctime);
    facts.modificationTime = fileTimeOfStamp(info.stx_mtime);
    facts.accessTime = fileTimeOfStamp(info.stx_atime);
    facts.identity =
        FileIdentity{(std::uint64_t{info.stx_dev_major} << 32) | info.stx_dev_minor, info.stx_ino};
    return 0;
}

}  // namespace bckprj
