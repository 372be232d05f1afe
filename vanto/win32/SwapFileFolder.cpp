#include "vanto/win32/SwapFileFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "vanto/core/Exception.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/String.h"
#include "vanto/win32/CacheFolder.h"
#include "vanto/win32/Win32Error.h"

namespace vanto {

void TGlobalObjectCreator<ISwapFileFolder>::create(P<ISwapFileFolder>& out) {
    out = newObject<win32::CSwapFileFolder>(win32::cacheDirectory());
}

}  // namespace vanto

namespace vanto::win32 {
namespace {

constexpr std::string_view kPrefix = "zubswap_";
constexpr std::string_view kSwapSuffix = ".swp";
constexpr std::string_view kLockSuffix = ".lock";
constexpr std::size_t kDigits = 8;

std::string hex8(std::uint32_t value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text(kDigits, '0');
    for (std::size_t i = kDigits; i-- > 0; value >>= 4) {
        text[i] = kHex[value & 0xF];
    }
    return text;
}

bool isTag(std::string_view text) {
    if (text.size() != kDigits) {
        return false;
    }
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

// The tag of "zubswap_<tag>.lock"; empty for other names.
std::string tagOfLockName(std::string_view name) {
    if (name.size() != kPrefix.size() + kDigits + kLockSuffix.size() ||
        !name.starts_with(kPrefix) || !name.ends_with(kLockSuffix)) {
        return {};
    }
    const std::string_view tag = name.substr(kPrefix.size(), kDigits);
    return isTag(tag) ? std::string(tag) : std::string();
}

// The tag of "zubswap_<tag>_<digits>.swp"; empty for other names.
std::string tagOfSwapName(std::string_view name) {
    if (name.size() != kPrefix.size() + kDigits + 1 + kDigits + kSwapSuffix.size() ||
        !name.starts_with(kPrefix) || !name.ends_with(kSwapSuffix) ||
        name[kPrefix.size() + kDigits] != '_') {
        return {};
    }
    const std::string_view tag = name.substr(kPrefix.size(), kDigits);
    if (!isTag(tag) || !isTag(name.substr(kPrefix.size() + kDigits + 1, kDigits))) {
        return {};
    }
    return std::string(tag);
}

std::string lockName(const std::string& tag) {
    return std::string(kPrefix) + tag + std::string(kLockSuffix);
}

bool sameFile(int fd, const std::string& path) {
    struct stat open {};
    struct stat named {};
    return ::fstat(fd, &open) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

int lockWithoutWaiting(int fd) {
    int result = -1;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    return result;
}

// The swap folders alive in the process, whose files the exit of the process removes. Never
// destroyed, so that it outlasts every static object that may still hold a folder at exit.
struct LiveFolders {
    std::mutex mutex;
    std::set<CSwapFileFolder*> folders;
};

LiveFolders& liveFolders() {
    static LiveFolders* const folders = new LiveFolders;
    return *folders;
}

}  // namespace

CSwapFileFolder::CSwapFileFolder(const std::string& folder)
    : m_folder(folder), m_random(std::random_device{}() ^ static_cast<std::uint32_t>(::getpid())) {
    takeTag();
    {
        LiveFolders& live = liveFolders();
        const std::lock_guard<std::mutex> lock(live.mutex);
        static const bool registered = [] {
            return std::atexit(&CSwapFileFolder::removeFilesOfLiveFolders) == 0;
        }();
        (void)registered;
        live.folders.insert(this);
    }
    removeStaleFiles();
}

CSwapFileFolder::~CSwapFileFolder() {
    {
        LiveFolders& live = liveFolders();
        const std::lock_guard<std::mutex> lock(live.mutex);
        live.folders.erase(this);
    }
    removeOwnFiles();
}

void CSwapFileFolder::removeFilesOfLiveFolders() noexcept {
    LiveFolders& live = liveFolders();
    const std::lock_guard<std::mutex> lock(live.mutex);
    for (CSwapFileFolder* const folder : live.folders) {
        folder->removeOwnFiles();
    }
}

std::uint32_t CSwapFileFolder::nextRandom() {
    return static_cast<std::uint32_t>(m_random());
}

void CSwapFileFolder::takeTag() {
    // A cleaner of another process may hold the lock of a lock file just made (it takes the
    // file for a stale one and removes it): such a tag is given up for another.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string tag = hex8(nextRandom());
        const std::string path = m_folder + "/" + lockName(tag);
        const int fd =
            ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR) {
                continue;
            }
            throw std::runtime_error("cannot create " + path + ": " + std::strerror(errno));
        }
        if (lockWithoutWaiting(fd) == 0 && sameFile(fd, path)) {
            m_tag = tag;
            m_lockFd = fd;
            return;
        }
        ::close(fd);
    }
    throw std::runtime_error("no swap file tag could be taken in " + m_folder);
}

void CSwapFileFolder::removeOwnFiles() noexcept {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lockFd < 0) {
        return;
    }
    for (const std::string& name : m_files) {
        ::unlink((m_folder + "/" + name).c_str());
    }
    m_files.clear();
    // Removed while the lock is held: no cleaner takes the name for a stale one meanwhile.
    ::unlink((m_folder + "/" + lockName(m_tag)).c_str());
    ::close(m_lockFd);
    m_lockFd = -1;
}

std::string CSwapFileFolder::pathOf(const IURI& uri) const {
    return globalObject<IPathes>()->uriToPath(uri, false).toStdString();
}

P<IURI> CSwapFileFolder::createSwapFile() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_lockFd < 0) {
        throw CError(String("The swap folder has been closed."));
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name =
            std::string(kPrefix) + m_tag + "_" + hex8(nextRandom()) + std::string(kSwapSuffix);
        const std::string path = m_folder + "/" + name;
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST || errno == EINTR) {
                continue;
            }
            throwErrnoError(errno, String(null));
        }
        // The mode asked for may have lost bits to the umask; it never gains any.
        const int changed = ::fchmod(fd, 0600);
        const int error = errno;
        ::close(fd);
        if (changed != 0) {
            ::unlink(path.c_str());
            throwErrnoError(error, String(null));
        }
        m_files.insert(name);
        return globalObject<IPathes>()->pathToUri(String::fromUTF8Bytes(path));
    }
    throwWin32Error(kErrorFileExists, String(null));
}

bool CSwapFileFolder::fileExists(const IURI& uri) {
    return globalObject<IPathes>()->fileExists(uri);
}

void CSwapFileFolder::deleteFile(const IURI& uri) {
    const std::string path = pathOf(uri);
    const std::string folder = m_folder + "/";
    if (!path.starts_with(folder)) {
        return;
    }
    const std::string name = path.substr(folder.size());
    const std::lock_guard<std::mutex> lock(m_mutex);
    if (m_files.erase(name) == 0) {
        return;
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        throwErrnoError(errno, String(null));
    }
}

std::int32_t CSwapFileFolder::removeStaleFiles() {
    DIR* const dir = ::opendir(m_folder.c_str());
    if (dir == nullptr) {
        throw std::runtime_error("cannot read " + m_folder + ": " + std::strerror(errno));
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);

    // Per tag of another owner: -1 while it runs, else the locked descriptor of its lock file
    // (or -2 when it has none), kept until the tag's files are gone.
    std::map<std::string, int> owners;
    const auto ownerGone = [&](const std::string& tag) {
        const auto known = owners.find(tag);
        if (known != owners.end()) {
            return known->second != -1;
        }
        const std::string path = m_folder + "/" + lockName(tag);
        int state = -1;
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) {
            // Without a lock file no process owns the tag; an unreadable one may be in use.
            state = errno == ENOENT ? -2 : -1;
        } else if (lockWithoutWaiting(fd) == 0 && sameFile(fd, path)) {
            state = fd;
        } else {
            ::close(fd);
        }
        owners.emplace(tag, state);
        return state != -1;
    };

    std::int32_t removed = 0;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::string& name : names) {
            const std::string tag = tagOfSwapName(name);
            if (tag.empty()) {
                continue;
            }
            const bool stale = tag == m_tag ? m_files.count(name) == 0 : ownerGone(tag);
            if (stale && ::unlink((m_folder + "/" + name).c_str()) == 0) {
                ++removed;
            }
        }
    }
    for (const std::string& name : names) {
        const std::string tag = tagOfLockName(name);
        if (!tag.empty() && tag != m_tag) {
            ownerGone(tag);
        }
    }
    // The lock files of the owners that are gone, removed while their lock is held.
    for (const auto& [tag, state] : owners) {
        if (state >= 0) {
            ::unlink((m_folder + "/" + lockName(tag)).c_str());
            ::close(state);
        }
    }
    return removed;
}

}  // namespace vanto::win32
