/*
 * Lists folders and describes single items through directory descriptors rather than whole paths,
 * so that path length does not limit them. openFolder tries one plain open and falls back to
 * walking the components; list and describe then look items up relative to the opened folder with
 * describeAt.
 */
#include "kelvad/engine/volumes/FolderReader.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <algorithm>
#include <cerrno>

namespace {

// Closes a descriptor at the end of its scope.
class CFd {
public:
    explicit CFd(int fd = -1) : m_fd(fd) {}
    // A copy would close the same descriptor a second time.
    CFd(const CFd&) = delete;
    CFd& operator=(const CFd&) = delete;
    ~CFd() { reset(-1); }
    void reset(int fd) {
        if (m_fd >= 0) {
            // close may change errno, and callers rely on the value left by the open that failed.
            const int saved = errno;
            ::close(m_fd);
            errno = saved;
        }
        m_fd = fd;
    }
    int get() const { return m_fd; }
    int release() {
        const int fd = m_fd;
        m_fd = -1;
        return fd;
    }

private:
    int m_fd;
};

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// Opens a folder of a path too long for one open call: component by component from the root.
int openByComponents(const std::string& path) {
    CFd at(::open("/", kDirectoryFlags));
    size_t pos = 0;
    while (at.get() >= 0 && pos < path.size()) {
        const size_t start = path.find_first_not_of('/', pos);
        if (start == std::string::npos) {
            break;
        }
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string component = path.substr(start, end - start);
        // openat runs with the old descriptor before reset closes it. For "/a/b/" this opens "/",
        // then "a", then "b"; a failure stores -1 and ends the loop.
        at.reset(::openat(at.get(), component.c_str(), kDirectoryFlags));
        pos = end;
    }
    return at.release();
}

int openFolder(const std::string& path) {
    const int fd = ::open(path.c_str(), kDirectoryFlags);
    if (fd >= 0 || errno != ENAMETOOLONG) {
        return fd;
    }
    return openByComponents(path);
}

SFileStamp stampOf(const struct statx_timestamp& t) {
    return SFileStamp{t.tv_sec, t.tv_nsec};
}

bool describeAt(int folder, const char* name, SFolderItem& item) {
    struct statx info {};
    // Links are followed because no flag forbids it, so a link to a folder is reported as a
    // folder. A dangling link fails here and becomes Other.
    if (::statx(folder, name, AT_STATX_SYNC_AS_STAT,
                STATX_TYPE | STATX_INO | STATX_ATIME | STATX_MTIME | STATX_BTIME, &info) != 0) {
        item.kind = ItemKind::Other;
        return false;
    }
    if (S_ISDIR(info.stx_mode)) {
        item.kind = ItemKind::Folder;
    } else if (S_ISREG(info.stx_mode)) {
        item.kind = ItemKind::File;
    } else {
        item.kind = ItemKind::Other;
    }
    item.identity = SFolderIdentity{makedev(info.stx_dev_major, info.stx_dev_minor),
                                    static_cast<ino_t>(info.stx_ino)};
    item.written = stampOf(info.stx_mtime);
    item.accessed = stampOf(info.stx_atime);
    item.created = (info.stx_mask & STATX_BTIME) ? stampOf(info.stx_btime) : item.written;
    return true;
}

}  // namespace

namespace FolderReader {

bool list(const std::string& folder, std::vector<SFolderItem>& items) {
    items.clear();
    CFd fd(openFolder(folder));
    if (fd.get() < 0) {
        return false;
    }
    // The stream takes the descriptor over; a second one stays for the item look-ups.
    CFd lookup(::dup(fd.get()));
    // release runs only when the duplicate exists; otherwise fd still owns its descriptor and
    // closes it on return.
    DIR* dir = lookup.get() >= 0 ? ::fdopendir(fd.release()) : nullptr;
    if (!dir) {
        return false;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        SFolderItem item;
        item.name = name;
        // An item whose look-up fails is still listed, with kind Other.
        describeAt(lookup.get(), entry->d_name, item);
        items.push_back(std::move(item));
    }
    ::closedir(dir);
    return true;
}

bool describe(const std::string& path, SFolderItem& item) {
    // The search skips the final character so that a trailing slash is not taken as the separator:
    // "/a/b/" starts at index 3, finds the slash at 2 and splits into "/a/" and "b/".
    const size_t slash = path.find_last_of('/', path.size() > 1 ? path.size() - 2 : 0);
    if (slash == std::string::npos) {
        return describeAt(AT_FDCWD, path.c_str(), item);
    }
    // Open the parent (any length) and look at the last component from there.
    CFd parent(openFolder(path.substr(0, slash + 1)));
    if (parent.get() < 0) {
        return false;
    }
    std::string last = path.substr(slash + 1);
    while (!last.empty() && last.back() == '/') {
        last.pop_back();
    }
    // For "/" no name is left, and "." describes the root itself.
    return describeAt(parent.get(), last.empty() ? "." : last.c_str(), item);
}

}  // namespace FolderReader
