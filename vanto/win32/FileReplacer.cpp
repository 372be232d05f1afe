/*
 * Replaces a file by way of a temporary sibling that is renamed over it. createSibling makes the
 * empty sibling, the caller fills it, and then either replace puts it in place or discard deletes
 * it. createSibling and replace both resolve symbolic links in the target, so a link stays and the
 * file behind it is exchanged. The process id in a sibling's name lets a later createSibling for
 * the same file remove what ended processes left behind.
 */
#include "vanto/win32/FileReplacer.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

bool isLocal(const IURI& uri) {
    return !uri.hasScheme() || uri.isScheme("file");
}

std::string localPath(const IURI& uri) {
    return nativePathOfURI(uri, false).toStdString();
}

// The file the path stands for: symbolic links followed when the file exists.
std::string realFile(const std::string& path) {
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    return path;
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void syncPath(const std::string& path, int flags, const IURI* uri) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) {
        throwErrnoError(errno, String(null), uri);
    }
    const int result = ::fsync(fd);
    // Kept before close, which may change errno.
    const int error = errno;
    ::close(fd);
    // EINVAL and EROFS are what fsync reports where syncing is not supported, so they do not count
    // as failures.
    if (result != 0 && error != EINVAL && error != EROFS) {
        throwErrnoError(error, String(null), uri);
    }
}

// Removes the siblings of the file that processes which no longer run left behind (a process
// killed while it wrote).
void removeAbandonedSiblings(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const std::string prefix = "." + name + ".";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string candidate = entry->d_name;
        if (candidate.size() <= prefix.size() + 4 ||
            candidate.compare(0, prefix.size(), prefix) != 0 ||
            candidate.compare(candidate.size() - 4, 4, ".tmp") != 0) {
            continue;
        }
        // For "song.mp3" the entry ".song.mp3.812-0.tmp" leaves "812-0.tmp"; strtol reads 812 and
        // stops at "-". A rest of another form belongs to something else and is kept.
        const std::string rest = candidate.substr(prefix.size());
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        if (pid <= 0 || end == nullptr || *end != '-') {
            continue;
        }
        // Signal 0 only asks whether the process exists. EPERM means it runs under another user,
        // so only ESRCH lets the file be deleted.
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

}  // namespace

// Answers null for a URI that is not local. The sibling is made in the folder of the real file,
// because rename works only within one file system.
P<IURI> CFileReplacer::createSibling(const IURI& target) {
    if (!isLocal(target)) {
        return nullptr;
    }
    const std::string file = realFile(localPath(target));
    mode_t mode = 0666;
    struct stat status {};
    if (::stat(file.c_str(), &status) == 0) {
        // rename needs write permission on the folder, not on the file, so a write-protected file
        // has to be refused here.
        if (::access(file.c_str(), W_OK) != 0) {
            throw CFileAccessDeniedError(&target);
        }
        mode = status.st_mode & 07777;
    }
    removeAbandonedSiblings(folderOf(file), nameOf(file));
    // Shared by all threads of the process, so that two calls for the same target get different
    // names.
    static std::atomic<unsigned> counter{0};
    const std::string stem =
        folderOf(file) + "/." + nameOf(file) + "." + std::to_string(::getpid()) + "-";
    for (;;) {
        const std::string candidate = stem + std::to_string(counter++) + ".tmp";
        // O_EXCL makes the check and the creation one step; if the name is taken, the loop goes on
        // with the next number.
        const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            // The mode of an existing file is kept exactly, whatever the umask says.
            if (mode != 0666) {
                ::fchmod(fd, mode);
            }
            ::close(fd);
            return uriOfNativePath(String::fromUTF8Bytes(candidate));
        }
        if (errno != EEXIST) {
            if (errno == EACCES || errno == EPERM) {
                throw CFileAccessDeniedError(&target);
            }
            throwErrnoError(errno, String(null), &target);
        }
    }
}

// The order protects the content: the sibling is synced before the rename, so that after a crash
// the target's name does not lead to data that was never written.
void CFileReplacer::replace(const IURI& sibling, const IURI& target) {
    const std::string from = localPath(sibling);
    const std::string to = realFile(localPath(target));
    syncPath(from, O_RDONLY, &sibling);
    if (::rename(from.c_str(), to.c_str()) != 0) {
        throwErrnoError(errno, String(null), &target);
    }
    // Syncing the folder makes the rename itself lasting. An error here is raised although the new
    // file already stands at the target.
    syncPath(folderOf(to), O_RDONLY | O_DIRECTORY, &target);
}

// The result of unlink is ignored, so a sibling that is already gone raises nothing.
void CFileReplacer::discard(const IURI& sibling) {
    ::unlink(localPath(sibling).c_str());
}

}  // namespace vanto::win32

namespace vanto {

void TGlobalObjectCreator<IFileReplacer>::create(P<IFileReplacer>& out) {
    out = newObject<win32::CFileReplacer>();
}

}  // namespace vanto
