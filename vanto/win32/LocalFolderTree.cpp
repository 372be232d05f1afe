#include "vanto/win32/LocalFolderTree.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace vanto::win32 {
namespace {

struct Failure {
    std::string path;
    bool folder = false;
};

std::error_code errorOf(int errorNumber) {
    return {errorNumber, std::generic_category()};
}

// The names in the open folder, "." and ".." left out; the folder's descriptor stays open.
int listNames(int folder, std::vector<std::string>& names) {
    const int copy = ::dup(folder);
    if (copy < 0) {
        return errno;
    }
    DIR* const listing = ::fdopendir(copy);
    if (listing == nullptr) {
        const int error = errno;
        ::close(copy);
        return error;
    }
    errno = 0;
    while (const struct dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    const int error = errno;
    ::closedir(listing);
    return error;
}

// Removes the folder "name" of the parent folder with its contents; 0 or the error, the
// failing entry in failure.
int removeTree(int parent, const std::string& name, const std::string& path, Failure& failure) {
    const int folder =
        ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        failure = {path, true};
        return errno;
    }
    struct stat info {};
    if (::fstat(folder, &info) == 0 && (info.st_mode & S_IWUSR) == 0) {
        ::fchmod(folder, (info.st_mode & 07777) | S_IWUSR);
    }
    std::vector<std::string> names;
    int error = listNames(folder, names);
    if (error != 0) {
        failure = {path, true};
    }
    for (const std::string& child : names) {
        if (error != 0) {
            break;
        }
        const std::string childPath = path + "/" + child;
        struct stat childInfo {};
        if (::fstatat(folder, child.c_str(), &childInfo, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) {
                error = errno;
                failure = {childPath, false};
            }
            continue;
        }
        if (S_ISDIR(childInfo.st_mode)) {
            error = removeTree(folder, child, childPath, failure);
            if (error == ENOENT) {
                error = 0;
            }
        } else if (::unlinkat(folder, child.c_str(), 0) != 0 && errno != ENOENT) {
            error = errno;
            failure = {childPath, false};
        }
    }
    ::close(folder);
    if (error != 0) {
        return error;
    }
    if (::unlinkat(parent, name.c_str(), AT_REMOVEDIR) != 0) {
        failure = {path, true};
        return errno;
    }
    return 0;
}

}  // namespace

std::error_code removeLocalFolderTree(const std::string& given, std::string& failedPath,
                                      bool& failedOnFolder) {
    std::string path = given;
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    failedPath = path;
    failedOnFolder = true;
    struct stat info {};
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) {
        return errorOf(path.empty() ? ENOENT : errno);
    }
    if (S_ISLNK(info.st_mode)) {
        return ::unlink(path.c_str()) == 0 ? std::error_code() : errorOf(errno);
    }
    Failure failure;
    const int error = removeTree(AT_FDCWD, path, path, failure);
    if (error != 0) {
        failedPath = failure.path;
        failedOnFolder = failure.folder;
        return errorOf(error);
    }
    return {};
}

}  // namespace vanto::win32
