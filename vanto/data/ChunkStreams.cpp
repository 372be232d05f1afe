/*
 * Implements inserting and removing bytes in the middle of a stream by moving the tail in blocks,
 * using the seek, read, write, extend and truncate that each derived stream supplies. The
 * in-memory stream supplies them over a byte vector. Both moves leave the position where it was,
 * and they check their arguments before they change anything.
 */
#include "vanto/data/ChunkStreams.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace chf {

namespace {
constexpr std::int64_t kScratchSize = 64 * 1024;
}

void CBaseStream::addRef() {
    ++m_refCount;
}

void CBaseStream::release() {
    if (--m_refCount == 0) {
        delete this;
    }
}

void CBaseStream::raise(int code) {
    throw CChunkFileError(code);
}

// The buffer is allocated on first use and then kept, so streams that never move bytes don't pay
// for it.
std::vector<std::uint8_t>& CBaseStream::scratch() {
    if (m_scratch.empty()) {
        try {
            m_scratch.resize(kScratchSize);
        } catch (const std::bad_alloc&) {
            raise(CChunkFileError::kOutOfMemory);
        }
    }
    return m_scratch;
}

void CBaseStream::insertSpace(std::int64_t count) {
    const std::int64_t p = getPosition();
    const std::int64_t s = getSize();
    if (count < 0) {
        raise(CChunkFileError::kNotPossible);
    }
    if (p > s) {
        raise(CChunkFileError::kSeekBeyondEnd);
    }
    if (count == 0) {
        return;
    }
    // The buffer is obtained before the stream grows, so running out of memory for it leaves the
    // stream unchanged.
    std::vector<std::uint8_t>& buffer = scratch();
    extend(s + count);
    // From the end towards p, so that no byte is overwritten before it was read.
    std::int64_t remaining = s - p;
    // With a tail of 100000 bytes, the last 65536 move first, from p + 34464, and then the 34464
    // at p.
    while (remaining > 0) {
        const std::int64_t block = std::min(remaining, kScratchSize);
        const std::int64_t from = p + remaining - block;
        seek(from);
        read(buffer.data(), static_cast<int>(block));
        seek(from + count);
        write(buffer.data(), static_cast<int>(block));
        remaining -= block;
    }
    // The gap keeps no stale copy of the moved bytes.
    std::fill(buffer.begin(), buffer.end(), 0);
    for (std::int64_t done = 0; done < count;) {
        const std::int64_t block = std::min(count - done, kScratchSize);
        seek(p + done);
        write(buffer.data(), static_cast<int>(block));
        done += block;
    }
    seek(p);
}

void CBaseStream::removeSpace(std::int64_t count) {
    const std::int64_t p = getPosition();
    const std::int64_t s = getSize();
    if (count < 0 || p > s || count > s - p) {
        raise(CChunkFileError::kReadBeyondEnd);
    }
    if (count == 0) {
        return;
    }
    // The test must precede the copying: a stream that cannot shrink would otherwise end up with
    // its tail moved and its old length.
    if (!canTruncate()) {
        raise(CChunkFileError::kNotPossible);
    }
    std::vector<std::uint8_t>& buffer = scratch();
    const std::int64_t tail = s - p - count;
    // Moving towards the front, the blocks go in ascending order. With size 100, p 20 and count
    // 30, bytes 50 to 99 move to 20 to 69, and the stream is cut to 70.
    for (std::int64_t done = 0; done < tail;) {
        const std::int64_t block = std::min(tail - done, kScratchSize);
        seek(p + count + done);
        read(buffer.data(), static_cast<int>(block));
        seek(p + done);
        write(buffer.data(), static_cast<int>(block));
        done += block;
    }
    truncate(s - count);
    seek(p);
}

void CMemStream::seek(std::int64_t position) {
    if (position < 0 || position > getSize()) {
        raise(CChunkFileError::kSeekBeyondEnd);
    }
    m_position = position;
}

void CMemStream::read(void* buffer, int n) {
    if (n < 0 || n > getSize() - m_position) {
        raise(CChunkFileError::kReadBeyondEnd);
    }
    // The data pointer of an empty vector may be null, which memcpy must not be given even for
    // zero bytes.
    if (n > 0) {
        std::memcpy(buffer, m_bytes.data() + m_position, static_cast<std::size_t>(n));
    }
    m_position += n;
}

void CMemStream::write(const void* buffer, int n) {
    if (n < 0) {
        raise(CChunkFileError::kNotPossible);
    }
    if (m_position + n > getSize()) {
        resize(m_position + n);
    }
    if (n > 0) {
        std::memcpy(m_bytes.data() + m_position, buffer, static_cast<std::size_t>(n));
    }
    m_position += n;
}

void CMemStream::resize(std::int64_t newSize) {
    if (newSize < 0) {
        raise(CChunkFileError::kNotPossible);
    }
    // The vector can throw bad_alloc or length_error; both become the stream's own error. Bytes
    // added by growing are zero.
    try {
        m_bytes.resize(static_cast<std::size_t>(newSize));
    } catch (const std::exception&) {
        raise(CChunkFileError::kOutOfMemory);
    }
    // Keeps the position within the bytes after shrinking; read() relies on that.
    m_position = std::min(m_position, newSize);
}

void CMemStream::truncate(std::int64_t newSize) {
    resize(newSize);
}

void CMemStream::extend(std::int64_t newSize) {
    resize(newSize);
}

}  // namespace chf
