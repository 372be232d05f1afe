/*
 * Moves files and folders by renaming them, and reports failures as errno values. moveFilePath
 * falls back to a copy when a regular file has to go to another file system; moveFolderPath has no
 * such fallback and answers the rename's error. To replace a folder it first tries to exchange the
 * two trees and otherwise parks the old one under a name from siblingTemporaryPath. The old tree
 * is deleted only after the new one stands at the target.
 */
#include "vanto/win32/FileMoves.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <system_error>

#include "vanto/win32/LocalFileCopy.h"
#include "vanto/win32/LocalFolderTree.h"

namespace vanto::win32 {
namespace {

// The kernel checks the target and renames in one step, so a target that appears at the last
// moment is kept and EEXIST is returned.
int renameNoReplace(const std::string& source, const std::string& target) {
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    return errno;
}

// The entry itself, not what a link points to.
bool entryStatus(const std::string& path, struct stat& status) {
    return ::lstat(path.c_str(), &status) == 0;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// With a trailing slash nameOf would answer an empty name, and lstat would follow a link to a
// folder instead of describing the link.
std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The outcome is not passed on: callers have already put the new folder in place, so remains of
// the old tree do not make the move fail.
void removeTree(const std::string& path) {
    std::string failedPath;
    bool failedOnFolder = false;
    removeLocalFolderTree(path, failedPath, failedOnFolder);
}

int moveFileAcrossFileSystems(const std::string& source, const std::string& target,
                              bool overwrite) {
    // The copy takes the target's name only once it is complete.
    const std::atomic<bool> noStop{false};
    const std::error_code copied = copyFileIntoPlace(source, target, overwrite, nullptr, noStop);
    if (copied) {
        return copied.value();
    }
    return ::unlink(source.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::string siblingTemporaryPath(const std::string& givenPath, const char* suffix) {
    const std::string path = withoutTrailingSlashes(givenPath);
    static thread_local std::mt19937 random{std::random_device{}()};
    std::string name = nameOf(path);
    // Leaves room for the dots, the number and the suffix within the name length a file system
    // allows, commonly 255 bytes.
    if (name.size() > 64) {
        name.resize(64);
    }
    for (;;) {
        const std::string candidate =
            folderOf(path) + "." + name + "." + std::to_string(random() % 1000000000u) + suffix;
        struct stat status {};
        // The name is only looked up, not reserved. moveFolderPath therefore takes it with
        // renameNoReplace, which fails if someone else was faster.
        if (!entryStatus(candidate, status)) {
            return candidate;
        }
    }
}

int moveFilePath(const std::string& source, const std::string& target, bool overwrite) {
    struct stat sourceStatus {};
    if (!entryStatus(source, sourceStatus)) {
        return errno;
    }
    // rename would move a folder too, so folders are refused explicitly.
    if (S_ISDIR(sourceStatus.st_mode)) {
        return EISDIR;
    }
    struct stat targetStatus {};
    const bool targetExists = entryStatus(target, targetStatus);
    if (targetExists && S_ISDIR(targetStatus.st_mode)) {
        return EISDIR;
    }
    int error = 0;
    if (overwrite) {
        // rename puts the source in place of an existing file in one step.
        error = ::rename(source.c_str(), target.c_str()) == 0 ? 0 : errno;
    } else {
        error = renameNoReplace(source, target);
    }
    // rename cannot cross file systems and reports EXDEV. Only a regular file is copied; for a
    // symbolic link the caller gets EXDEV.
    if (error == EXDEV && S_ISREG(sourceStatus.st_mode)) {
        error = moveFileAcrossFileSystems(source, target, overwrite);
    }
    return error;
}

int moveFolderPath(const std::string& givenSource, const std::string& givenTarget, bool overwrite) {
    const std::string source = withoutTrailingSlashes(givenSource);
    const std::string target = withoutTrailingSlashes(givenTarget);
    struct stat sourceStatus {};
    if (!entryStatus(source, sourceStatus)) {
        return errno;
    }
    if (!S_ISDIR(sourceStatus.st_mode)) {
        return ENOTDIR;
    }
    // Tried first even with overwrite, since a free target needs no exchange. Only EEXIST together
    // with overwrite leads on to the steps below.
    const int error = renameNoReplace(source, target);
    if (error != EEXIST || !overwrite) {
        return error;
    }
    struct stat targetStatus {};
    if (!entryStatus(target, targetStatus)) {
        return errno;
    }
    if (!S_ISDIR(targetStatus.st_mode)) {
        return ENOTDIR;
    }
    // The new tree takes the target's place in one step; the old tree is then at the
    // source's path and goes last.
    if (::renameat2(AT_FDCWD, source.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        removeTree(source);
        return 0;
    }
    const int exchangeError = errno;
    // These three codes can mean that the exchange is not supported, so the two-step way is tried;
    // other errors are answered with both trees still in place.
    if (exchangeError != EINVAL && exchangeError != ENOSYS && exchangeError != EOPNOTSUPP) {
        return exchangeError;
    }
    // Without an exchange: the old tree is put aside and comes back when the move fails.
    const std::string aside = siblingTemporaryPath(target, ".old");
    if (const int asideError = renameNoReplace(target, aside)) {
        return asideError;
    }
    if (const int moveError = renameNoReplace(source, target)) {
        renameNoReplace(aside, target);
        return moveError;
    }
    removeTree(aside);
    return 0;
}

}  // namespace vanto::win32
