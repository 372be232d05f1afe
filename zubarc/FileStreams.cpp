/*
 * Reads local files as item data and as archive parts. CBufferedFile makes the system calls and
 * reports failure by return value; the two stream classes lay a range over it, the whole file or
 * one part, and turn failures into CError. They cut each read and skip to what is left of the
 * range, and move their position only after the file operation has succeeded. A part stream needs
 * setPart and then beginPart for each part before its data can be read.
 */
#include "zubarc/FileStreams.h"

#include "zubarc/Error.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zubarc {

namespace {
constexpr std::size_t kReadBuffer = 256 * 1024;
}

// An object can be opened repeatedly: the old descriptor is closed and the positions are reset,
// while the buffer memory is kept for the next file.
bool CBufferedFile::open(const std::string& path) {
    close();
    m_bufferPos = m_bufferEnd = 0;
    m_filePos = 0;
    // Without O_NONBLOCK a named pipe would wait here for a writer; only regular files are
    // read, and for them the flag changes nothing.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) {
        return false;
    }
    struct stat info {};
    // The check is made on the open descriptor, so it concerns the very file that will be read. A
    // directory also opens without error and is refused here.
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = S_ISREG(info.st_mode) ? errno : EINVAL;
        close();
        // Set after close, which may change errno; beginPart puts its text into the error message.
        errno = error;
        return false;
    }
    return true;
}

void CBufferedFile::close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // With -1 a second close, such as the destructor's, does nothing.
        m_fd = -1;
    }
}

std::int64_t CBufferedFile::fileSize() const {
    struct stat info {};
    return fstat(m_fd, &info) == 0 ? info.st_size : -1;
}

// Loops until count is met, because one system call may return less. With 1000 bytes buffered and
// count 300000, those 1000 are copied first; the other 299000 exceed 262144 and are read straight
// into the caller's memory. An error gives -1 even if some bytes were already copied.
std::int64_t CBufferedFile::read(void* buffer, std::int64_t count) {
    auto* out = static_cast<std::uint8_t*>(buffer);
    std::int64_t done = 0;
    while (done < count) {
        if (m_bufferPos == m_bufferEnd) {
            // Large reads bypass the buffer.
            if (count - done >= static_cast<std::int64_t>(kReadBuffer) && out != nullptr) {
                const ssize_t got =
                    ::read(m_fd, out + done, static_cast<std::size_t>(count - done));
                if (got < 0) {
                    if (errno == EINTR) {
                        continue;
                    }
                    return -1;
                }
                if (got == 0) {
                    break;
                }
                done += got;
                m_filePos += got;
                continue;
            }
            if (m_buffer == nullptr) {
                m_buffer = std::make_unique_for_overwrite<std::uint8_t[]>(kReadBuffer);
            }
            const ssize_t got = ::read(m_fd, m_buffer.get(), kReadBuffer);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return -1;
            }
            if (got == 0) {
                break;
            }
            // Changed only after a successful read: on an error or at the end both positions stay
            // equal, so the buffer still counts as empty.
            m_bufferPos = 0;
            m_bufferEnd = static_cast<std::size_t>(got);
        }
        const auto n = static_cast<std::size_t>(std::min<std::int64_t>(
            count - done, static_cast<std::int64_t>(m_bufferEnd - m_bufferPos)));
        if (out != nullptr) {
            std::memcpy(out + done, m_buffer.get() + m_bufferPos, n);
        }
        m_bufferPos += n;
        m_filePos += static_cast<std::int64_t>(n);
        done += static_cast<std::int64_t>(n);
    }
    return done;
}

bool CBufferedFile::seek(std::int64_t offset) {
    // Stay in the buffer when the target lies inside it.
    const std::int64_t bufferStart = m_filePos - static_cast<std::int64_t>(m_bufferPos);
    if (offset >= bufferStart && offset <= bufferStart + static_cast<std::int64_t>(m_bufferEnd)) {
        m_bufferPos = static_cast<std::size_t>(offset - bufferStart);
        m_filePos = offset;
        return true;
    }
    if (lseek(m_fd, offset, SEEK_SET) < 0) {
        return false;
    }
    // The buffered bytes belong to the old offset, so they are dropped once the descriptor has
    // moved.
    m_bufferPos = m_bufferEnd = 0;
    m_filePos = offset;
    return true;
}

void CWin32FileStream::open(const std::string& path) {
    if (!m_file.open(path)) {
        throw CError(kOpenFailed, "CWin32FileStream: error opening file");
    }
    // The size is taken once. Bytes appended later are not read, and if the file shrinks, read
    // throws kReadFailed when it meets the early end.
    m_size = m_file.fileSize();
    m_position = 0;
}

std::int32_t CWin32FileStream::read(void* buffer, std::int32_t count) {
    const std::int64_t n = std::min<std::int64_t>(count, m_size - m_position);
    if (n <= 0) {
        return 0;
    }
    if (m_file.read(buffer, n) != n) {
        throw CError(kReadFailed, "CWin32FileStream: read failed");
    }
    m_position += n;
    return static_cast<std::int32_t>(n);
}

std::int32_t CWin32FileStream::skip(std::int32_t count) {
    const std::int64_t n = std::min<std::int64_t>(count, m_size - m_position);
    if (n <= 0) {
        return 0;
    }
    // Moves without reading data; n is already cut so that the target cannot pass the end.
    seek(m_position + n);
    return static_cast<std::int32_t>(n);
}

void CWin32FileStream::seek(std::int64_t position) {
    if (position < 0 || position > m_size) {
        throw CError(kBadArgument, "");
    }
    if (!m_file.seek(position)) {
        throw CError(kSeekFailed, "CWin32FileStream: seek failed");
    }
    m_position = position;
}

// Only stores the values for the next beginPart; the part being read is not affected. A negative
// length means up to the end of the file.
void CWin32MultiPartFileStream::setPart(std::string fileName, bool isLast, std::int64_t startOffset,
                                        std::int64_t length) {
    m_nextName = std::move(fileName);
    m_nextIsLast = isLast;
    m_nextStart = startOffset;
    m_nextLength = length;
}

void CWin32MultiPartFileStream::beginPart(std::int64_t maxPartLength) {
    if (m_noMoreParts) {
        throw CError(kNoMoreParts, "CWin32MultiPartFileStream: no more parts");
    }
    m_file.close();
    if (!m_file.open(m_nextName) || (m_nextStart != 0 && !m_file.seek(m_nextStart))) {
        // Saved before close can change it. The fields of the previous part and m_noMoreParts are
        // still untouched, so another setPart and beginPart may follow a failure.
        const int error = errno;
        m_file.close();
        throw CError(kOpenFailed, "CWin32MultiPartFileStream: error opening file " + m_nextName +
                                      ": " + std::strerror(error));
    }
    m_currentIsLast = m_nextIsLast;
    m_noMoreParts = m_nextIsLast;
    m_maxPartLength = maxPartLength;
    m_partStart = m_nextStart;
    // With a file of 1000 bytes, start 200 and length -1 the part has 800 bytes; a start of 1200
    // gives 0. A given length is not compared with the file, so one that is too long shows up as
    // kReadFailed in read.
    m_partLength = m_nextLength >= 0 ? m_nextLength
                                     : std::max<std::int64_t>(0, m_file.fileSize() - m_nextStart);
    // Counting starts from -1, so the first part is 0. m_totalPosition is not reset here: it runs
    // on across parts.
    ++m_partNumber;
    m_position = 0;
}

std::int32_t CWin32MultiPartFileStream::read(void* buffer, std::int32_t count) {
    const std::int64_t n = std::min<std::int64_t>(count, m_partLength - m_position);
    if (n <= 0) {
        return 0;
    }
    if (m_file.read(buffer, n) != n) {
        throw CError(kReadFailed, "CWin32MultiPartFileStream: read failed");
    }
    m_position += n;
    m_totalPosition += n;
    return static_cast<std::int32_t>(n);
}

std::int32_t CWin32MultiPartFileStream::skip(std::int32_t count) {
    const std::int64_t n = std::min<std::int64_t>(count, m_partLength - m_position);
    if (n <= 0) {
        return 0;
    }
    seek(m_position + n);
    return static_cast<std::int32_t>(n);
}

void CWin32MultiPartFileStream::seek(std::int64_t position) {
    if (position < 0 || position > m_partLength) {
        throw CError(kBadArgument, "");
    }
    if (!m_file.seek(m_partStart + position)) {
        throw CError(kSeekFailed, "CWin32MultiPartFileStream: seek failed");
    }
    // Needs the old m_position, so it comes first: going from 80 back to 50 turns a total of 1080
    // into 1050.
    m_totalPosition += position - m_position;
    m_position = position;
}

}  // namespace zubarc
