/*
 * Works out the per-user cache folder, creates it where needed and returns its path. The parent
 * comes from the environment or the home folder and is built level by level; the last folder is
 * then examined before its path is handed out. A step that fails throws std::runtime_error.
 */
#include "vanto/win32/CacheFolder.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace vanto::win32 {
namespace {

// Reads errno, so it must be called straight after the failed system call.
[[noreturn]] void raise(const std::string& what, const std::string& path) {
    throw std::runtime_error(what + " " + path + ": " + std::strerror(errno));
}

// The user's home folder: $HOME, else the password database's entry.
std::string homeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home == '/') {
        return home;
    }
    // sysconf gives -1 when the system names no size; 16384 bytes are used then.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(static_cast<std::size_t>(size > 0 ? size : 16384));
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A user without an entry gives result 0 with a null found, so both are tested. pw_dir points
    // into buffer, which lives until the return has copied the text.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || *found->pw_dir != '/') {
        throw std::runtime_error("the home folder of the user is unknown");
    }
    return found->pw_dir;
}

// Creates every missing folder of an absolute path (mode 0700 for new ones).
void createFolders(const std::string& path) {
    // For "/a/b" this makes "/a", then "/a/b": the search starts after the root slash, and npos
    // makes substr take the whole path.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            raise("cannot create", part);
        }
        if (slash == std::string::npos) {
            return;
        }
    }
}

}  // namespace

std::string cacheDirectory() {
    const char* base = std::getenv("XDG_CACHE_HOME");
    std::string parent = (base != nullptr && *base == '/') ? base : homeDirectory() + "/.cache";
    while (parent.size() > 1 && parent.back() == '/') {
        parent.pop_back();
    }
    createFolders(parent);
    const std::string path = parent + "/tarnwell";
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        raise("cannot create", path);
    }
    // lstat examines a symbolic link itself, so a link to a folder fails the S_ISDIR test below.
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        raise("cannot examine", path);
    }
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) {
        throw std::runtime_error(path + " is not a private folder of this user");
    }
    if ((info.st_mode & 0077) != 0 && ::chmod(path.c_str(), 0700) != 0) {
        raise("cannot make private", path);
    }
    return path;
}

}  // namespace vanto::win32
