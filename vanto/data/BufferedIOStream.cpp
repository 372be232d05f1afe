/*
 * Queues bytes as a list of memory blocks and hands them out again in order. Writes add a block at
 * the back; the reads and skips all end in take, which eats into the front block and drops it once
 * it is used up. m_total must equal the sizes of the queued blocks less m_frontOffset, since the
 * callers rely on it to keep take within the data.
 */
#include "vanto/data/BufferedIOStream.h"

#include <algorithm>
#include <cstring>

#include "vanto/core/IURI.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/data/StreamErrors.h"

namespace vanto {

CBufferedIOStream::CBufferedIOStream()
    : CBufferedIOStream(newObject<CMemoryManager>(CMemoryManager::kDefaultClassCount)) {}

CBufferedIOStream::CBufferedIOStream(const P<IMemoryManager>& memoryManager)
    : m_memoryManager(memoryManager) {}

CBufferedIOStream::~CBufferedIOStream() = default;

void CBufferedIOStream::appendBlock(const P<IMemoryBlock>& block) {
    // An empty chunk would add nothing to m_total, yet could remain in the list as its front after
    // all bytes are taken.
    if (!block || block->getSize() == 0) {
        return;
    }
    m_chunks.push_back(block);
    m_total += block->getSize();
}

void CBufferedIOStream::clear() {
    m_chunks.clear();
    m_total = 0;
    // A leftover offset would make the next chunk queued start in its middle.
    m_frontOffset = 0;
}

void CBufferedIOStream::write(const void* buffer, std::int32_t count) {
    if (count <= 0) {
        return;
    }
    P<IMemoryBlock> chunk;
    if (m_memoryManager) {
        chunk = m_memoryManager->getMemoryBlock(count);
    } else {
        newMemoryBlock(count, chunk);
    }
    std::memcpy(chunk->getData(), buffer, static_cast<std::size_t>(count));
    m_chunks.push_back(chunk);
    m_total += count;
}

std::int32_t CBufferedIOStream::writeCounted(const void* buffer, std::int32_t count) {
    write(buffer, count);
    return count;
}

void CBufferedIOStream::flush() {}

// With chunks of 5 and 4 bytes, taking 7 copies 5 and drops the first chunk, then copies 2 and
// leaves m_frontOffset at 2 and m_total at 2. A null buffer moves through the chunks in the same
// way without copying.
void CBufferedIOStream::take(void* buffer, std::int32_t count) {
    auto* to = static_cast<std::uint8_t*>(buffer);
    while (count > 0) {
        // front() on an empty list is undefined, hence the rule that count must not exceed
        // m_total.
        IMemoryBlock& front = *m_chunks.front();
        const std::int32_t m = std::min(count, front.getSize() - m_frontOffset);
        if (to != nullptr) {
            std::memcpy(to, front.getData() + m_frontOffset, static_cast<std::size_t>(m));
            to += m;
        }
        m_frontOffset += m;
        if (m_frontOffset == front.getSize()) {
            m_chunks.pop_front();
            m_frontOffset = 0;
        }
        m_total -= m;
        count -= m;
    }
}

void CBufferedIOStream::readFully(void* buffer, std::int32_t count) {
    if (count > m_total) {
        throw CEndOfStreamError();
    }
    take(buffer, count);
}

std::int32_t CBufferedIOStream::read(void* buffer, std::int32_t count) {
    // A negative count becomes 0, and a count above the queued bytes is cut to them: asking for 10
    // with 4 queued returns 4.
    const std::int32_t m = std::clamp(count, 0, m_total);
    take(buffer, m);
    return m;
}

std::int32_t CBufferedIOStream::readImmediate(void* buffer, std::int32_t count) {
    return read(buffer, count);
}

void CBufferedIOStream::skipFully(std::int32_t count) {
    if (count > m_total) {
        throw CEndOfStreamError();
    }
    take(nullptr, count);
}

std::int32_t CBufferedIOStream::skip(std::int32_t count) {
    const std::int32_t m = std::clamp(count, 0, m_total);
    take(nullptr, m);
    return m;
}

std::int32_t CBufferedIOStream::skipImmediate(std::int32_t count) {
    return skip(count);
}

bool CBufferedIOStream::isEndOfStream() {
    return !m_open;
}

std::int64_t CBufferedIOStream::getPosition() {
    return 0;
}

std::int64_t CBufferedIOStream::getSize() {
    return m_total;
}

bool CBufferedIOStream::isClosed() {
    return !m_open;
}

void CBufferedIOStream::close() {
    m_open = false;
}

P<IURI> CBufferedIOStream::getURI() {
    return nullptr;
}

}  // namespace vanto
