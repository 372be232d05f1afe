#include "kelvad/backup/RestoreTargetFolders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Whether path lies strictly below base (a folder path with or without its trailing "/").
bool liesBelow(const std::string& path, const std::string& base) {
    if (base.empty()) {
        return false;
    }
    std::string prefix = base;
    if (prefix.back() != '/') {
        prefix += '/';
    }
    return path.size() > prefix.size() && path.compare(0, prefix.size(), prefix) == 0;
}

// One folder of a path: made when missing, a link replaced when replaceLink is set.
int makeOneFolder(const std::string& path, bool replaceLink, mode_t mode) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            return ENOTDIR;
        }
        if (!replaceLink) {
            // The user's link: it must lead to a folder.
            if (::stat(path.c_str(), &status) != 0) {
                return errno;
            }
            return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
        }
        if (::unlink(path.c_str()) != 0) {
            return errno;
        }
    } else if (errno != ENOENT) {
        return errno;
    }
    if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) {
        return errno;
    }
    return 0;
}

}  // namespace

int makeRestoreFolders(const std::string& folder, const std::string& base,
                       std::string& failedPath) {
    failedPath.clear();
    struct stat status {};
    if (!liesBelow(folder, base) && ::stat(folder.c_str(), &status) == 0 &&
        S_ISDIR(status.st_mode)) {
        return 0;
    }
    // Each folder from the top: "/a", "/a/b", ..., and the whole path.
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string step = folder.substr(0, slash);
        if (!step.empty() && step.back() != '/') {
            if (const int error = makeOneFolder(step, liesBelow(step, base), 0777); error != 0) {
                failedPath = step;
                return error;
            }
        }
        if (slash == std::string::npos) {
            return 0;
        }
    }
}

int makeRestoreFolder(const std::string& path, bool& created) {
    created = false;
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) {
            return 0;
        }
        if (!S_ISLNK(status.st_mode)) {
            return EEXIST;
        }
        if (::unlink(path.c_str()) != 0) {
            return errno;
        }
    } else if (errno != ENOENT) {
        return errno;
    }
    // Owner-only until the content is in: a folder archived without write access must still
    // take its files.
    if (::mkdir(path.c_str(), 0700) != 0) {
        return errno;
    }
    created = true;
    return 0;
}

int finishRestoreFolder(const std::string& path, bool created, mode_t mode,
                        const timespec times[2]) {
    const int handle = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (handle < 0) {
        return errno;
    }
    int error = 0;
    if (created && ::fchmod(handle, mode) != 0) {
        error = errno;
    }
    if (error == 0 && ::futimens(handle, times) != 0) {
        error = errno;
    }
    ::close(handle);
    return error;
}
