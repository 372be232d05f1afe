#include "kelvad/backup/RestoreTargetFile.h"

#include "kelvad/backup/RestoreMetadata.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <random>
#include <utility>

namespace {

constexpr int kNameAttempts = 100;

std::string randomLetters() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    std::string letters(10, 'a');
    for (char& c : letters) {
        c = kLetters[random() % (sizeof kLetters - 1)];
    }
    return letters;
}

}  // namespace

CRestoreTargetFile::~CRestoreTargetFile() {
    Discard();
}

CRestoreTargetFile::CRestoreTargetFile(CRestoreTargetFile&& other) noexcept {
    *this = std::move(other);
}

CRestoreTargetFile& CRestoreTargetFile::operator=(CRestoreTargetFile&& other) noexcept {
    if (this != &other) {
        Discard();
        m_target = std::move(other.m_target);
        m_temporary = std::move(other.m_temporary);
        m_name = std::move(other.m_name);
        m_prefix = std::move(other.m_prefix);
        m_folder = std::exchange(other.m_folder, AT_FDCWD);
        m_linkText = std::move(other.m_linkText);
        m_handle = std::exchange(other.m_handle, -1);
        m_open = std::exchange(other.m_open, false);
        m_link = std::exchange(other.m_link, false);
        m_replacing = std::exchange(other.m_replacing, false);
        m_createdMode = std::exchange(other.m_createdMode, 0);
        m_written = std::exchange(other.m_written, 0);
    }
    return *this;
}

int CRestoreTargetFile::Open(const std::string& target, bool link, mode_t mode, int folder) {
    Discard();
    const std::size_t slash = target.rfind('/');
    if (slash == std::string::npos) {
        return EINVAL;
    }
    const std::string folderPath = slash == 0 ? std::string("/") : target.substr(0, slash);
    if (folder >= 0) {
        m_folder = folder;
        m_name = target.substr(slash + 1);
        m_prefix.clear();
    } else {
        m_folder = AT_FDCWD;
        m_name = target;
        m_prefix = folderPath == "/" ? folderPath : folderPath + "/";
    }
    // A folder in the target's place could never be replaced: that is known before any data.
    struct stat existing {};
    if (::fstatat(m_folder, m_name.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) {
        if (S_ISDIR(existing.st_mode)) {
            Reset();
            return EISDIR;
        }
        m_replacing = true;
    }
    m_target = target;
    m_link = link;
    if (link) {
        m_open = true;
        return 0;
    }
    // The file is made with its permission bits as the umask leaves them; Commit sets the rest.
    m_createdMode = mode & 0777 & ~processUmask();
    // An unnamed file in the target's folder: it gets its name only when it is complete, and
    // nothing of it is left when the program dies on the way.
    const int unnamed = ::openat(m_folder, folder >= 0 ? "." : folderPath.c_str(),
                                 O_TMPFILE | O_WRONLY | O_CLOEXEC, mode & 0777);
    if (unnamed >= 0) {
        m_handle = unnamed;
        m_open = true;
        return 0;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
        const int error = errno;
        Reset();
        return error;
    }
    // A file system without unnamed files: a hidden name beside the target.
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName();
        const int handle =
            ::openat(m_folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                     mode & 0777);
        if (handle >= 0) {
            m_handle = handle;
            m_temporary = std::move(name);
            m_open = true;
            return 0;
        }
        if (errno != EEXIST) {
            const int error = errno;
            Reset();
            return error;
        }
    }
    Reset();
    return EEXIST;
}

std::string CRestoreTargetFile::TemporaryName() const {
    return m_prefix + ".twrestore-" + randomLetters();
}

int CRestoreTargetFile::Write(const void* data, std::size_t length) {
    if (!m_open) {
        return EBADF;
    }
    if (m_link) {
        if (m_linkText.size() + length > kMaxLinkLength) {
            return ENAMETOOLONG;
        }
        m_linkText.append(static_cast<const char*>(data), length);
        m_written += static_cast<std::int64_t>(length);
        return 0;
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < length) {
        const ssize_t wrote = ::write(m_handle, bytes + done, length - done);
        if (wrote > 0) {
            done += static_cast<std::size_t>(wrote);
            continue;
        }
        if (wrote < 0 && errno == EINTR) {
            continue;
        }
        // A full disk writes less than asked, or nothing. What this call wrote goes again, so
        // that writing the same data again after a retry continues where the file stood.
        const int error = wrote < 0 ? errno : ENOSPC;
        if (::ftruncate(m_handle, m_written) != 0 || ::lseek(m_handle, m_written, SEEK_SET) < 0) {
            return errno;
        }
        return error;
    }
    m_written += static_cast<std::int64_t>(length);
    return 0;
}

int CRestoreTargetFile::MakeTemporaryLink() {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::string name = TemporaryName();
        if (::symlinkat(m_linkText.c_str(), m_folder, name.c_str()) == 0) {
            m_temporary = std::move(name);
            return 0;
        }
        if (errno != EEXIST) {
            return errno;
        }
    }
    return EEXIST;
}

int CRestoreTargetFile::NameUnnamedFile(const std::string& name) {
    // The file itself, where the process may name it so (it needs the right to find files by
    // their handles), else through its handle's entry in /proc.
    static std::atomic<bool> emptyPathRefused{false};
    bool named = false;
    if (!emptyPathRefused.load(std::memory_order_relaxed)) {
        named = ::linkat(m_handle, "", m_folder, name.c_str(), AT_EMPTY_PATH) == 0;
        if (!named && errno != ENOENT && errno != EPERM) {
            return errno;
        }
    }
    if (!named) {
        const std::string self = "/proc/self/fd/" + std::to_string(m_handle);
        if (::linkat(AT_FDCWD, self.c_str(), m_folder, name.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            return errno;
        }
        emptyPathRefused.store(true, std::memory_order_relaxed);
    }
    if (name != m_name) {
        m_temporary = name;
    }
    return 0;
}

int CRestoreTargetFile::Commit(mode_t mode, const timespec times[2]) {
    if (!m_open) {
        return EBADF;
    }
    if (m_link) {
        if (m_temporary.empty()) {
            if (const int error = MakeTemporaryLink(); error != 0) {
                return error;
            }
        }
        if (::utimensat(m_folder, m_temporary.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno;
        }
    } else if (m_handle >= 0) {
        if ((mode & 07777) != m_createdMode && ::fchmod(m_handle, mode) != 0) {
            return errno;
        }
        if (::futimens(m_handle, times) != 0) {
            return errno;
        }
        if (m_temporary.empty() && !m_replacing) {
            // Nothing stood at the target: the file takes its name directly.
            const int error = NameUnnamedFile(m_name);
            if (error == 0) {
                ::close(std::exchange(m_handle, -1));
                Reset();
                return 0;
            }
            if (error != EEXIST) {
                return error;
            }
            m_replacing = true;
        }
        // A file that replaces another one is on the disk before it does, so that a crash
        // never leaves an empty file where a good one stood.
        if (m_replacing && ::fdatasync(m_handle) != 0) {
            return errno;
        }
        for (int attempt = 0; m_temporary.empty() && attempt < kNameAttempts; ++attempt) {
            const int error = NameUnnamedFile(TemporaryName());
            if (error != 0 && error != EEXIST) {
                return error;
            }
        }
        if (m_temporary.empty()) {
            return EEXIST;
        }
        if (::close(std::exchange(m_handle, -1)) != 0) {
            return errno;
        }
    }
    if (::renameat(m_folder, m_temporary.c_str(), m_folder, m_name.c_str()) != 0) {
        return errno;
    }
    m_temporary.clear();
    Reset();
    return 0;
}

void CRestoreTargetFile::Discard() {
    if (!m_temporary.empty()) {
        ::unlinkat(m_folder, m_temporary.c_str(), 0);
    }
    Reset();
}

void CRestoreTargetFile::Reset() {
    if (m_handle >= 0) {
        ::close(m_handle);
    }
    m_handle = -1;
    m_temporary.clear();
    m_linkText.clear();
    m_name.clear();
    m_prefix.clear();
    m_folder = AT_FDCWD;
    m_open = false;
    m_link = false;
    m_replacing = false;
    m_createdMode = 0;
    m_written = 0;
}
