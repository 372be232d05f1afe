#include "vanto/win32/DiskStream.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileErrors.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/win32/Win32Error.h"

namespace vanto::win32 {
namespace {

[[noreturn]] void invalidArgument() {
    throw CInvalidArgError(String(""), String(""));
}

// The flock operation of a share mode.
int lockOfShareMode(std::int32_t shareMode) {
    switch (shareMode) {
        case 0:
            return LOCK_EX;
        case 1:
        case 2:
            return LOCK_SH;
        default:
            invalidArgument();
    }
}

int flagsOfCreationMode(std::int32_t creationMode) {
    switch (creationMode) {
        case 1:
            return 0;
        case 2:
        case 3:
            return O_CREAT;  // mode 2 empties the file once the lock is held
        default:
            invalidArgument();
    }
}

int flagsOfAccess(std::int32_t access) {
    switch (access) {
        case 0:  // for size and position queries; reads are refused by the stream itself
        case CDiskIOStream::kAccessRead:
            return O_RDONLY;
        case CDiskIOStream::kAccessWrite:
            return O_WRONLY;
        case CDiskIOStream::kAccessRead | CDiskIOStream::kAccessWrite:
            return O_RDWR;
        default:
            invalidArgument();
    }
}

[[noreturn]] void raiseOpenError(int errorNumber, const IURI& uri) {
    switch (errorNumber) {
        case ENOENT:
        case ENOTDIR:
            throw CFileNotFoundError(&uri);
        case EACCES:
        case EPERM:
        case EISDIR:
            throw CFileAccessDeniedError(&uri);
        default:
            throwErrnoError(errorNumber, String(null));
    }
}

[[noreturn]] void raiseLastError() {
    throwErrnoError(errno, String(null));
}

// Closes a descriptor unless it is handed on.
class DescriptorGuard {
public:
    explicit DescriptorGuard(int fd) noexcept : m_fd(fd) {}
    ~DescriptorGuard() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    int release() noexcept { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

}  // namespace

CDiskIOStream::CDiskIOStream(const IURI& uri, std::int32_t shareMode, std::int32_t creationMode,
                             std::int32_t access, bool deleteOnClose)
    : m_uri(uri.clone()), m_access(access), m_deleteOnClose(deleteOnClose) {
    const bool local = isLocalFileURI(uri);
    if (!local || !uri.hasPath() || uri.getPath().isEmpty()) {
        throw CFileNotFoundError(&uri);
    }
    const int lock = lockOfShareMode(shareMode);
    const int flags = flagsOfCreationMode(creationMode) | flagsOfAccess(access) | O_CLOEXEC;
    m_path = globalObject<IPathes>()->uriToPath(uri, true).toStdString();

    int fd = -1;
    do {
        fd = ::open(m_path.c_str(), flags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        raiseOpenError(errno, uri);
    }
    DescriptorGuard guard(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        raiseLastError();
    }
    if (S_ISDIR(info.st_mode)) {
        raiseOpenError(EISDIR, uri);
    }
    int locked = -1;
    do {
        locked = ::flock(fd, lock | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        if (errno == EWOULDBLOCK) {
            throwWin32Error(kErrorSharingViolation, String(null));
        }
        raiseLastError();
    }
    if (creationMode == 2) {
        const int emptied =
            (access & kAccessWrite) != 0 ? ::ftruncate(fd, 0) : ::truncate(m_path.c_str(), 0);
        if (emptied != 0) {
            raiseLastError();
        }
    }
    m_lock = createMutex();
    m_fd = guard.release();
}

CDiskIOStream::~CDiskIOStream() {
    if (m_fd >= 0) {
        closeFile();
    }
}

void CDiskIOStream::checkOpen() const {
    if (m_fd < 0) {
        throw CStreamClosedError();
    }
}

void CDiskIOStream::closeFile() {
    const int fd = m_fd.exchange(-1);
    if (m_deleteOnClose) {
        // Removed while the lock is still held, and only when the name still means this file.
        struct stat open {};
        struct stat named {};
        if (::fstat(fd, &open) == 0 && ::stat(m_path.c_str(), &named) == 0 &&
            open.st_dev == named.st_dev && open.st_ino == named.st_ino) {
            ::unlink(m_path.c_str());
        }
    }
    ::close(fd);
}

std::int64_t CDiskIOStream::getPosition() {
    CScopedLock lock(m_lock);
    checkOpen();
    return moveTo(0, SEEK_CUR);
}

std::int64_t CDiskIOStream::getSize() {
    CScopedLock lock(m_lock);
    checkOpen();
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        raiseLastError();
    }
    return info.st_size;
}

bool CDiskIOStream::isClosed() {
    return m_fd < 0;
}

void CDiskIOStream::close() {
    CScopedLock lock(m_lock);
    if (m_fd >= 0) {
        closeFile();
    }
}

P<IURI> CDiskIOStream::getURI() {
    return m_uri;
}

std::int32_t CDiskIOStream::read(void* buffer, std::int32_t count) {
    CScopedLock lock(m_lock);
    checkOpen();
    if (count < 0) {
        throw CInvalidArgError(String("count"), String("CDiskIOStream::read"));
    }
    if ((m_access & kAccessRead) == 0) {
        throwWin32Error(kErrorAccessDenied, String(null));
    }
    ssize_t n = 0;
    do {
        n = ::read(m_fd, buffer, static_cast<std::size_t>(count));
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        raiseLastError();
    }
    return static_cast<std::int32_t>(n);
}

std::int32_t CDiskIOStream::readImmediate(void* buffer, std::int32_t count) {
    return read(buffer, count);
}

void CDiskIOStream::readFully(void* buffer, std::int32_t count) {
    if (read(buffer, count) < count) {
        throw CEndOfStreamError();
    }
}

void CDiskIOStream::skipFully(std::int32_t count) {
    if (count < 0) {
        throw CInvalidArgError(String("count"), String("CDiskIOStream::skipFully"));
    }
    seekRelative(count);
}

std::int32_t CDiskIOStream::skip(std::int32_t count) {
    if (count < 0) {
        throw CInvalidArgError(String("count"), String("CDiskIOStream::skip"));
    }
    const std::int64_t position = getPosition();
    const std::int64_t size = getSize();
    // From a position beyond the end nothing is passed over (never a step back).
    const auto n = static_cast<std::int32_t>(std::clamp<std::int64_t>(size - position, 0, count));
    seekRelative(n);
    return n;
}

std::int32_t CDiskIOStream::skipImmediate(std::int32_t count) {
    return skip(count);
}

bool CDiskIOStream::isEndOfStream() {
    return getPosition() >= getSize();
}

void CDiskIOStream::write(const void* buffer, std::int32_t count) {
    CScopedLock lock(m_lock);
    checkOpen();
    if (count < 0) {
        throw CInvalidArgError(String("count"), String("CDiskIOStream::write"));
    }
    if ((m_access & kAccessWrite) == 0) {
        throwWin32Error(kErrorAccessDenied, String(null));
    }
    // A write may take fewer bytes (a full disk, a signal): the rest follows or the error is
    // raised, so that no byte is lost silently.
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    std::size_t left = static_cast<std::size_t>(count);
    while (left > 0) {
        const ssize_t n = ::write(m_fd, bytes, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            raiseLastError();
        }
        bytes += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::int32_t CDiskIOStream::writeCounted(const void* buffer, std::int32_t count) {
    write(buffer, count);
    return count;
}

void CDiskIOStream::flush() {
    CScopedLock lock(m_lock);
    checkOpen();
    // Files that cannot be synchronised (devices, pipes) have nothing to force.
    if (::fsync(m_fd) != 0 && errno != EINVAL && errno != EROFS) {
        raiseLastError();
    }
}

P<IStreamMarker> CDiskIOStream::createMarker() {
    return newObject<CMarker>(getPosition());
}

void CDiskIOStream::resetToMarker(IStreamMarker* marker) {
    auto* own = interfaceCast<IMarker>(marker);
    if (own == nullptr) {
        throw CCastError(marker, typeid(IMarker));
    }
    seek(own->getPosition());
}

std::int64_t CDiskIOStream::moveTo(std::int64_t offset, int whence) {
    const off_t position = ::lseek(m_fd, static_cast<off_t>(offset), whence);
    if (position < 0) {
        raiseLastError();
    }
    return position;
}

void CDiskIOStream::seek(std::int64_t position) {
    CScopedLock lock(m_lock);
    checkOpen();
    moveTo(position, SEEK_SET);
}

void CDiskIOStream::seekFromEnd(std::int64_t offset) {
    CScopedLock lock(m_lock);
    checkOpen();
    moveTo(offset, SEEK_END);
}

void CDiskIOStream::seekRelative(std::int64_t offset) {
    CScopedLock lock(m_lock);
    checkOpen();
    moveTo(offset, SEEK_CUR);
}

CDiskInStream::CDiskInStream(const IURI& uri, std::int32_t shareMode)
    : m_stream(newObject<CDiskIOStream>(uri, shareMode, 1, CDiskIOStream::kAccessRead, false)) {}

CDiskOutStream::CDiskOutStream(const IURI& uri, std::int32_t shareMode, std::int32_t creationMode,
                               bool deleteOnClose)
    : m_stream(newObject<CDiskIOStream>(uri, shareMode, creationMode, CDiskIOStream::kAccessWrite,
                                        deleteOnClose)) {}

}  // namespace vanto::win32
