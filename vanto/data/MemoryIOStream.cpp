/*
 * Implements reading, writing and seeking as moves of one position over a memory block. read and
 * skip take their count from available, write grows the block before it copies, and the other seek
 * forms and resetToMarker end in seek, which checks the range. The immediate, full and counted
 * variants are thin wrappers over read, skip and write. Methods that hold the lock call others
 * that take it again, so the lock has to be re-entrant.
 */
#include "vanto/data/MemoryIOStream.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {
namespace {

// write keeps its end position at or below this limit, which makes its narrowing casts to 32 bits
// lossless.
constexpr std::int64_t kMaxBlockSize = std::numeric_limits<std::int32_t>::max();

void checkCount(std::int32_t count, const char* method) {
    if (count < 0) {
        throw CInvalidArgError(String("count"), String(method));
    }
}

// base + offset; an offset that overflows gives -1, which every seek refuses.
std::int64_t offsetPosition(std::int64_t base, std::int64_t offset) {
    std::int64_t result = 0;
    return __builtin_add_overflow(base, offset, &result) ? -1 : result;
}

}  // namespace

// A null block is replaced here because the other methods use m_block without testing it.
CMemoryIOStream::CMemoryIOStream(const P<IMemoryBlock>& block, const P<IURI>& uri)
    : m_lock(createMutex()),
      m_block(block ? block : P<IMemoryBlock>(newObject<CMemoryBlock>())),
      m_uri(uri ? uri->clone() : nullptr) {}

CMemoryIOStream::~CMemoryIOStream() = default;

void CMemoryIOStream::checkOpen() const {
    if (m_closed) {
        throw CStreamClosedError();
    }
}

// With size 10 and position 7, a count of 5 gives 3. With position 12 after an outside shrink,
// left is -2 and the result 0. count must not be negative, as clamp needs its lower bound at or
// below the upper one; read and skip check that first.
std::int32_t CMemoryIOStream::available(std::int32_t count) const {
    const std::int64_t left = m_block->getSize() - m_position;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, count));
}

void CMemoryIOStream::clear() {
    CScopedLock lock(m_lock);
    m_block->setSize(0);
    m_position = 0;
}

P<IMemoryBlock> CMemoryIOStream::getMemoryBlock() {
    CScopedLock lock(m_lock);
    return m_block;
}

std::int64_t CMemoryIOStream::getPosition() {
    CScopedLock lock(m_lock);
    return m_position;
}

std::int64_t CMemoryIOStream::getSize() {
    CScopedLock lock(m_lock);
    return m_block->getSize();
}

bool CMemoryIOStream::isClosed() {
    CScopedLock lock(m_lock);
    return m_closed;
}

void CMemoryIOStream::close() {
    CScopedLock lock(m_lock);
    m_closed = true;
}

P<IURI> CMemoryIOStream::getURI() {
    CScopedLock lock(m_lock);
    return m_uri;
}

std::int32_t CMemoryIOStream::read(void* buffer, std::int32_t count) {
    CScopedLock lock(m_lock);
    checkOpen();
    checkCount(count, "CMemoryIOStream::read");
    const std::int32_t n = available(count);
    if (n > 0) {
        std::memcpy(buffer, m_block->getData() + m_position, static_cast<std::size_t>(n));
        m_position += n;
    }
    return n;
}

std::int32_t CMemoryIOStream::readImmediate(void* buffer, std::int32_t count) {
    return read(buffer, count);
}

void CMemoryIOStream::readFully(void* buffer, std::int32_t count) {
    // On a shortage the bytes that were left have already been copied and the position stands at
    // the end when the error is raised; nothing is rolled back.
    if (read(buffer, count) != count) {
        throw CEndOfStreamError();
    }
}

std::int32_t CMemoryIOStream::skip(std::int32_t count) {
    CScopedLock lock(m_lock);
    checkOpen();
    checkCount(count, "CMemoryIOStream::skip");
    const std::int32_t n = available(count);
    m_position += n;
    return n;
}

std::int32_t CMemoryIOStream::skipImmediate(std::int32_t count) {
    return skip(count);
}

void CMemoryIOStream::skipFully(std::int32_t count) {
    if (skip(count) != count) {
        throw CEndOfStreamError();
    }
}

bool CMemoryIOStream::isEndOfStream() {
    CScopedLock lock(m_lock);
    return m_position >= m_block->getSize();
}

void CMemoryIOStream::write(const void* buffer, std::int32_t count) {
    CScopedLock lock(m_lock);
    checkOpen();
    checkCount(count, "CMemoryIOStream::write");
    const std::int64_t end = m_position + count;
    if (end > kMaxBlockSize) {
        throw CStreamError(String("The memory stream cannot grow beyond 2147483647 bytes."),
                           m_uri.get());
    }
    if (count == 0) {
        return;
    }
    // The bytes may come from this very block, whose buffer a reallocation replaces.
    const std::uint8_t* source = static_cast<const std::uint8_t*>(buffer);
    const std::uint8_t* data = m_block->getData();
    const std::int64_t capacity = m_block->getCapacity();
    // std::less and std::less_equal give a total order even for pointers into unrelated buffers,
    // where the built-in operators promise none. The range runs to the capacity and not to the
    // size, since a source past the size still lies in the buffer that may be replaced.
    const bool fromBlock = data != nullptr && std::less_equal<>()(data, source) &&
                           std::less<>()(source, data + capacity);
    const std::int64_t sourceOffset = fromBlock ? source - data : 0;

    const std::int64_t oldSize = m_block->getSize();
    // Asking for twice the old size first keeps many small appends from reallocating each time.
    // The second request covers writes that doubling does not: with size 10, position 10 and count
    // 50, the first asks for 20 and the second for 60.
    if (end >= capacity) {
        m_block->ensureCapacity(static_cast<std::int32_t>(std::min(2 * oldSize, kMaxBlockSize)));
    }
    m_block->ensureCapacity(static_cast<std::int32_t>(end));
    std::uint8_t* target = m_block->getData();
    if (fromBlock) {
        source = target + sourceOffset;
    }
    if (m_position > oldSize) {
        // The block was made smaller from outside: the gap reads as zero bytes.
        std::memset(target + oldSize, 0, static_cast<std::size_t>(m_position - oldSize));
    }
    // Source and target may overlap when the bytes come from this block, for example 8 bytes from
    // offset 0 written at position 4, so memcpy would not do.
    std::memmove(target + m_position, source, static_cast<std::size_t>(count));
    m_position = end;
    // Overwriting inside the block leaves its size alone: with size 100, 20 bytes written at
    // position 10 move the position to 30 and the size stays 100.
    if (m_position > m_block->getSize()) {
        m_block->setSize(static_cast<std::int32_t>(m_position));
    }
}

std::int32_t CMemoryIOStream::writeCounted(const void* buffer, std::int32_t count) {
    write(buffer, count);
    return count;
}

void CMemoryIOStream::flush() {
    CScopedLock lock(m_lock);
    checkOpen();
}

P<IStreamMarker> CMemoryIOStream::createMarker() {
    CScopedLock lock(m_lock);
    checkOpen();
    return newObject<CMarker>(m_position);
}

void CMemoryIOStream::resetToMarker(IStreamMarker* marker) {
    CScopedLock lock(m_lock);
    checkOpen();
    auto* own = interfaceCast<IMarker>(marker);
    if (own == nullptr) {
        throw CCastError(marker, typeid(IMarker));
    }
    // seek checks the remembered position against the present size, so a marker taken before the
    // block shrank, or from a longer stream, can be refused with CInvalidArgError.
    seek(own->getPosition());
}

void CMemoryIOStream::seek(std::int64_t position) {
    CScopedLock lock(m_lock);
    checkOpen();
    // A position equal to the size is allowed: a read there returns 0 and a write appends.
    if (position < 0 || position > m_block->getSize()) {
        throw CInvalidArgError(String(""), String(""));
    }
    m_position = position;
}

void CMemoryIOStream::seekFromEnd(std::int64_t offset) {
    // Under the lock, so that the size and the seek belong together.
    CScopedLock lock(m_lock);
    // The offset is added to the size, so going back takes a negative one: size 100 and offset -10
    // give position 90, while an offset above 0 is refused.
    seek(offsetPosition(m_block->getSize(), offset));
}

void CMemoryIOStream::seekRelative(std::int64_t offset) {
    CScopedLock lock(m_lock);
    seek(offsetPosition(m_position, offset));
}

}  // namespace vanto
