#include "bckprj/Paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "bckprj/Errors.h"

namespace bckprj {

namespace {

constexpr std::string_view kFileScheme = "file:";
constexpr std::string_view kLocalHost = "//localhost/";

}  // namespace

std::string pathFromUriText(std::string_view text) {
    if (!text.starts_with(kFileScheme)) {
        return std::string(text);
    }
    text.remove_prefix(kFileScheme.size());
    if (text.starts_with("///")) {
        text.remove_prefix(2);
    } else if (text.starts_with(kLocalHost)) {
        text.remove_prefix(kLocalHost.size() - 1);
    }
    return std::string(text);
}

std::string pathFromUri(const IURI& uri) {
    return pathFromUriText(uri.toString());
}

vanto::P<IURI> uriFromPath(std::string_view path) {
    std::string text(kFileScheme);
    if (path.starts_with('/') && !path.starts_with("//")) {
        text += "//";
    }
    text += path;
    return createUri(text);
}

namespace {

// The real path of the folder resolved last on this thread, with the folder's identity: a walk
// asks for the entries of one folder one after the other, and each would otherwise resolve
// every component of its path again. The identity is checked on every use, so a folder that
// was replaced (by a link or another folder) is resolved anew.
struct SResolvedFolder {
    std::string path;
    std::string real;
    dev_t device = 0;
    ino_t inode = 0;
};

thread_local SResolvedFolder t_lastFolder;

std::optional<std::string> realPathOf(const std::string& path) {
    const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                           &std::free);
    if (!real) {
        return std::nullopt;
    }
    return std::string(real.get());
}

// The real path of the folder, from this thread's last folder when it is the same one.
std::optional<std::string> realFolderPath(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    SResolvedFolder& last = t_lastFolder;
    if (last.path == folder && last.device == status.st_dev && last.inode == status.st_ino) {
        return last.real;
    }
    std::optional<std::string> real = realPathOf(folder);
    if (real) {
        last = {folder, *real, status.st_dev, status.st_ino};
    }
    return real;
}

// The real path of an absolute path whose last component is no link: its folder's real path
// and its name. None when the path does not qualify (the caller resolves it whole).
std::optional<std::string> realPathByFolder(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const std::size_t slash = path.rfind('/');
    if (!path.starts_with('/') || slash == std::string::npos || slash + 1 >= path.size()) {
        return std::nullopt;
    }
    const std::string name = path.substr(slash + 1);
    if (name == "." || name == "..") {
        return std::nullopt;
    }
    struct stat entry {};
    if (::lstat(path.c_str(), &entry) != 0 || S_ISLNK(entry.st_mode)) {
        return std::nullopt;
    }
    const std::optional<std::string> folder =
        realFolderPath(slash == 0 ? "/" : path.substr(0, slash));
    if (!folder) {
        return std::nullopt;
    }
    return (*folder == "/" ? std::string() : *folder) + "/" + name;
}

}  // namespace

vanto::P<IURI> finalUri(const IURI& uri) {
    const std::string path = pathFromUri(uri);
    std::optional<std::string> finalPath = realPathByFolder(path);
    if (!finalPath) {
        const int handle = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        if (handle < 0) {
            return vanto::P<IURI>(const_cast<IURI*>(&uri));
        }
        ::close(handle);
        finalPath = realPathOf(path);
        if (!finalPath) {
            raiseFilesystemError(&uri);
        }
    }
    if (path.ends_with('/') && !finalPath->ends_with('/')) {
        *finalPath += '/';
    }
    return uriFromPath(*finalPath);
}

}  // namespace bckprj
