/*
 * Keeps bytes in arrival order across two stores: memory first, then an unlinked temporary file
 * once a write would pass the limit. A write appends at m_fileEnd and a read advances m_fileStart,
 * both by explicit offset, so the descriptor's own position plays no part. The order holds because
 * memory takes bytes only while the file has none unread, so what memory holds is older than what
 * the file holds. A read therefore empties memory before it turns to the file.
 */
#include "vanto/filesystem/wmd/win32/WMDTransferBuffer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/data/StreamErrors.h"
#include "vanto/win32/ScratchFiles.h"

namespace vanto::filesystem::wmd::win32 {

namespace {

[[noreturn]] void fileFailed(const char* what) {
    throw CError(String("transfer buffer: ") + String(what) + String(": ") +
                 String::fromUTF8Bytes(std::strerror(errno)));
}

// A new file that is gone from its folder already: it disappears with its descriptor.
int anonymousFile() {
    const int fd = vanto::win32::makeAnonymousScratchFile("tw_wmd_");
    if (fd < 0) {
        fileFailed("no temporary file");
    }
    return fd;
}

}  // namespace

CWMDTransferBuffer::CWMDTransferBuffer(std::int64_t memoryLimit)
    : m_memoryLimit(memoryLimit), m_memory(newObject<CBufferedIOStream>()) {}

CWMDTransferBuffer::~CWMDTransferBuffer() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::int64_t CWMDTransferBuffer::getSize() {
    return m_memory->getSize() + getSpilled();
}

void CWMDTransferBuffer::write(const void* buffer, std::int32_t count) {
    if (count <= 0) {
        return;
    }
    // Bytes queue behind those in the file while it holds any.
    if (getSpilled() > 0 || m_memory->getSize() + count > m_memoryLimit) {
        // With a limit of 8 and 6 bytes in memory, a write of 3 goes to the file whole. A write of
        // 1 after it follows there although 7 would fit, because a read would otherwise return it
        // before the 3.
        spill(buffer, count);
    } else {
        m_memory->write(buffer, count);
    }
}

std::int32_t CWMDTransferBuffer::writeCounted(const void* buffer, std::int32_t count) {
    write(buffer, count);
    return std::max(count, 0);
}

void CWMDTransferBuffer::spill(const void* buffer, std::int32_t count) {
    if (m_fd < 0) {
        m_fd = anonymousFile();
    }
    const auto* bytes = static_cast<const char*>(buffer);
    // pwrite may take fewer bytes than asked, so the loop goes on from what was put. m_fileEnd
    // moves with each part, which keeps the parts before a failure queued.
    for (std::int32_t done = 0; done < count;) {
        const ssize_t put = ::pwrite(m_fd, bytes + done, static_cast<std::size_t>(count - done),
                                     static_cast<off_t>(m_fileEnd));
        if (put < 0) {
            if (errno == EINTR) {
                continue;
            }
            fileFailed("could not write");
        }
        done += static_cast<std::int32_t>(put);
        m_fileEnd += put;
    }
}

std::int32_t CWMDTransferBuffer::read(void* buffer, std::int32_t count) {
    if (count <= 0) {
        return 0;
    }
    auto* bytes = static_cast<char*>(buffer);
    std::int32_t total = buffer ? m_memory->read(bytes, count) : m_memory->skip(count);
    std::vector<char> scratch;
    while (total < count && getSpilled() > 0) {
        auto part = static_cast<std::size_t>(std::min<std::int64_t>(count - total, getSpilled()));
        char* into = nullptr;
        if (bytes) {
            into = bytes + total;
        } else {
            // Skipped bytes are read and dropped in pieces of at most 1048576, so a long skip
            // needs no buffer of its full length.
            part = std::min<std::size_t>(part, 1 << 20);
            scratch.resize(part);
            into = scratch.data();
        }
        const ssize_t got = ::pread(m_fd, into, part, static_cast<off_t>(m_fileStart));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            fileFailed("could not read");
        }
        total += static_cast<std::int32_t>(got);
        m_fileStart += got;
    }
    // The test of m_fileEnd spares a file that is already empty another ftruncate on later reads.
    if (m_fd >= 0 && getSpilled() == 0 && m_fileEnd > 0) {
        // Drained: the file starts over, and later bytes go to memory again.
        m_fileStart = m_fileEnd = 0;
        if (::ftruncate(m_fd, 0) != 0) {
            fileFailed("could not empty");
        }
    }
    return total;
}

void CWMDTransferBuffer::readFully(void* buffer, std::int32_t count) {
    if (count > getSize()) {
        throw CEndOfStreamError();
    }
    read(buffer, count);
}

void CWMDTransferBuffer::skipFully(std::int32_t count) {
    readFully(nullptr, count);
}

}  // namespace vanto::filesystem::wmd::win32
