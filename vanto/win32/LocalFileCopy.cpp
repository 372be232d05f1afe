#include "vanto/win32/LocalFileCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace vanto::win32 {
namespace {

// Bytes copied between two progress reports and checks of the stop flag.
constexpr std::size_t kPieceSize = 4 * 1024 * 1024;
// The part of the destination's name that the temporary name keeps.
constexpr std::size_t kNameKept = 64;

std::error_code errorOf(int errorNumber) {
    return {errorNumber, std::generic_category()};
}

// Closes a descriptor when it goes out of scope.
class CDescriptor {
public:
    explicit CDescriptor(int fd = -1) noexcept : m_fd(fd) {}
    ~CDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    CDescriptor(const CDescriptor&) = delete;
    CDescriptor& operator=(const CDescriptor&) = delete;

    int get() const noexcept { return m_fd; }
    // Closes now; the error of close, 0 when it succeeded.
    int close() noexcept {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// The name of the temporary file: ".", the start of the destination's name (never cut
// inside a UTF-8 sequence), six random characters and ".part".
std::string temporaryTemplate(const std::string& destination) {
    const std::size_t slash = destination.rfind('/');
    const std::string folder =
        slash == std::string::npos ? std::string() : destination.substr(0, slash + 1);
    std::string name = destination.substr(slash == std::string::npos ? 0 : slash + 1);
    if (name.size() > kNameKept) {
        std::size_t end = kNameKept;
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
            --end;
        }
        name.resize(end);
    }
    return folder + "." + name + ".XXXXXX.part";
}

// Copies the data; 0, or the error. Falls back from copy_file_range to read and write where
// the two files do not allow it. A source with a size ends once that many bytes are copied (no
// further call only to read its end); a shorter one, and one whose size the system does not
// tell (0, as pseudo files give), is read to its end.
int copyData(int input, int output, std::int64_t total, const LocalCopyProgress& progress,
             const std::atomic<bool>& stop) {
    std::int64_t copied = 0;
    bool inKernel = true;
    std::vector<char> buffer;
    for (;;) {
        if (stop.load()) {
            return ECANCELED;
        }
        ssize_t moved = 0;
        if (inKernel) {
            moved = ::copy_file_range(input, nullptr, output, nullptr, kPieceSize, 0);
            if (moved < 0 && copied == 0 &&
                (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                inKernel = false;
                continue;
            }
        } else {
            if (buffer.empty()) {
                buffer.resize(1024 * 1024);
            }
            moved = 0;
            std::size_t filled = 0;
            while (filled < kPieceSize) {
                const ssize_t got = ::read(input, buffer.data(), buffer.size());
                if (got < 0 && errno == EINTR) {
                    continue;
                }
                if (got <= 0) {
                    moved = got < 0 ? -1 : static_cast<ssize_t>(filled);
                    break;
                }
                for (ssize_t written = 0; written < got;) {
                    const ssize_t put = ::write(output, buffer.data() + written, got - written);
                    if (put < 0 && errno == EINTR) {
                        continue;
                    }
                    if (put < 0) {
                        return errno;
                    }
                    written += put;
                }
                filled += static_cast<std::size_t>(got);
                moved = static_cast<ssize_t>(filled);
            }
        }
        if (moved < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (moved == 0) {
            return 0;
        }
        copied += moved;
        if (progress && !progress(copied, total > copied ? total : copied)) {
            return ECANCELED;
        }
        if (total > 0 && copied >= total) {
            return 0;
        }
    }
}

// Why an existing destination is not replaced: EISDIR for a folder, EACCES for a read-only
// file; 0 when it may be replaced or is not there.
int refusalOf(const std::string& destination) {
    struct stat existing {};
    if (::stat(destination.c_str(), &existing) != 0) {
        return 0;
    }
    if (S_ISDIR(existing.st_mode)) {
        return EISDIR;
    }
    return (existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ? EACCES : 0;
}

// Gives the complete temporary file the destination's name; 0, or the error. With overwrite
// the name is taken without replacing first, which is all a new destination needs; only a
// destination that is there is looked at (a folder or a read-only file stays) and replaced.
int place(const std::string& temporary, const std::string& destination, bool overwrite) {
    if (overwrite) {
        if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, destination.c_str(),
                        RENAME_NOREPLACE) == 0) {
            return 0;
        }
        if (errno != EEXIST && errno != EINVAL && errno != ENOSYS) {
            return errno;
        }
        if (const int refusal = refusalOf(destination); refusal != 0) {
            return refusal;
        }
        return ::rename(temporary.c_str(), destination.c_str()) == 0 ? 0 : errno;
    }
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) ==
        0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    // The file system cannot refuse to replace in one step: a new link refuses an existing
    // name as well.
    if (::link(temporary.c_str(), destination.c_str()) == 0) {
        ::unlink(temporary.c_str());
        return 0;
    }
    if (errno == EEXIST) {
        return EEXIST;
    }
    struct stat existing {};
    if (::lstat(destination.c_str(), &existing) == 0) {
        return EEXIST;
    }
    return ::rename(temporary.c_str(), destination.c_str()) == 0 ? 0 : errno;
}

}  // namespace

std::error_code copyFileIntoPlace(const std::string& source, const std::string& destination,
                                  bool overwrite, const LocalCopyProgress& progress,
                                  const std::atomic<bool>& stop) {
    const CDescriptor input(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat sourceInfo {};
    if (input.get() < 0 || ::fstat(input.get(), &sourceInfo) != 0) {
        return errorOf(errno);
    }
    if (S_ISDIR(sourceInfo.st_mode)) {
        return errorOf(EISDIR);
    }
    // Without overwrite an existing destination is refused before any data is copied; with
    // it, the destination is looked at only when it is there at the rename.
    if (struct stat existing{}; !overwrite && ::stat(destination.c_str(), &existing) == 0) {
        return errorOf(EEXIST);
    }

    std::string temporary = temporaryTemplate(destination);
    CDescriptor output(::mkostemps(temporary.data(), 5, O_CLOEXEC));
    if (output.get() < 0) {
        return errorOf(errno);
    }
    int error = copyData(input.get(), output.get(), sourceInfo.st_size, progress, stop);
    if (error == 0 && ::fchmod(output.get(), sourceInfo.st_mode & 07777) != 0) {
        error = errno;
    }
    if (error == 0) {
        const struct timespec times[2] = {sourceInfo.st_atim, sourceInfo.st_mtim};
        if (::futimens(output.get(), times) != 0) {
            error = errno;
        }
    }
    const int closeError = output.close();
    if (error == 0) {
        error = closeError;
    }
    if (error == 0) {
        error = place(temporary, destination, overwrite);
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return errorOf(error);
    }
    return {};
}

}  // namespace vanto::win32
