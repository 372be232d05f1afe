#include "vanto/win32/LocalFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "vanto/core/URI.h"
#include "vanto/data/FileSystem.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

constexpr mode_t kWriteBits = S_IWUSR | S_IWGRP | S_IWOTH;

std::int64_t microsOf(const struct statx_timestamp& time) {
    return microsOfUnixTime(time.tv_sec, time.tv_nsec);
}

bool statEntry(int folder, const char* path, int flags, struct statx& info) {
    return ::statx(folder, path, flags,
                   STATX_TYPE | STATX_MODE | STATX_SIZE | STATX_BTIME | STATX_ATIME | STATX_MTIME |
                       STATX_CTIME,
                   &info) == 0;
}

// The path of the URI, or the file-not-found error naming it.
std::string existingPathOf(const IURI& uri) {
    const String path = localPathOf(uri);
    if (path.isNull() || path.isEmpty()) {
        throwWin32Error(kErrorFileNotFound, String(null), &uri);
    }
    return path.toStdString();
}

void fillEntry(const struct statx& info, const String& name, LocalFileEntry& entry) {
    entry.name = name;
    entry.folder = S_ISDIR(info.stx_mode);
    entry.mode = info.stx_mode;
    // A folder has no size of its own.
    entry.size = entry.folder ? 0 : static_cast<std::int64_t>(info.stx_size);
    entry.createdMicros =
        microsOf((info.stx_mask & STATX_BTIME) != 0 ? info.stx_btime : info.stx_ctime);
    entry.accessMicros = microsOf(info.stx_atime);
    entry.modifiedMicros = microsOf(info.stx_mtime);
}

}  // namespace

std::uint32_t LocalFileEntry::attributes() const {
    std::uint32_t word = 0;
    if (name.toStdU16String().starts_with(u'.')) {
        word |= IFileObject::kAttributeHidden;
    }
    if ((mode & kWriteBits) == 0) {
        word |= IFileObject::kAttributeReadOnly;
    }
    return word;
}

bool readLocalFileEntry(const std::string& path, const String& name, LocalFileEntry& entry) {
    return readLocalFileEntryAt(AT_FDCWD, path, name, entry);
}

bool readLocalFileEntryAt(int folder, const std::string& entryName, const String& name,
                          LocalFileEntry& entry) {
    struct statx info {};
    if (!statEntry(folder, entryName.c_str(), 0, info)) {
        const int followError = errno;
        // A link whose target is gone is still an entry of its folder.
        if (followError != ENOENT ||
            !statEntry(folder, entryName.c_str(), AT_SYMLINK_NOFOLLOW, info)) {
            errno = followError;
            return false;
        }
    }
    fillEntry(info, name, entry);
    return true;
}

bool readOpenFileEntry(int fd, const String& name, LocalFileEntry& entry) {
    struct statx info {};
    if (!statEntry(fd, "", AT_EMPTY_PATH, info)) {
        return false;
    }
    fillEntry(info, name, entry);
    return true;
}

namespace {
// Whether the local folder of the URI exists and the process has the access the mode asks.
bool isLocalFolderAccessible(const IURI& folder, int mode) {
    const String path = localPathOf(folder);
    if (path.isNull() || path.isEmpty()) {
        return false;
    }
    const std::string native = path.toStdString();
    struct stat info {};
    return ::stat(native.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::access(native.c_str(), mode) == 0;
}
}  // namespace

bool isLocalFolderWritable(const IURI& folder) {
    return isLocalFolderAccessible(folder, W_OK | X_OK);
}

bool isLocalFolderReadable(const IURI& folder) {
    return isLocalFolderAccessible(folder, R_OK | X_OK);
}

String localPathOf(const IURI& uri) {
    if (!isLocalFileURI(uri)) {
        return String(null);
    }
    return nativePathOfURI(uri, false);
}

mode_t setLocalFileAttributes(const IURI& uri, std::uint32_t attributes) {
    const std::string path = existingPathOf(uri);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throwErrnoError(errno, String(null), &uri);
    }
    mode_t mode = info.st_mode & 07777;
    if ((attributes & IFileObject::kAttributeReadOnly) != 0) {
        mode &= ~kWriteBits;
    } else if ((mode & kWriteBits) == 0) {
        mode |= S_IWUSR;
    }
    if (mode != (info.st_mode & 07777) && ::chmod(path.c_str(), mode) != 0) {
        throwErrnoError(errno, String(null), &uri);
    }
    return (info.st_mode & ~static_cast<mode_t>(07777)) | mode;
}

void setLocalFileCreatedTime(const IURI& uri, std::int64_t micros) {
    const std::string path = existingPathOf(uri);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throwErrnoError(errno, String(null), &uri);
    }
}

}  // namespace vanto::win32
