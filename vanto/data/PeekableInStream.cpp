/*
 * Puts a look-ahead buffer in front of a source stream, with one mark for the buffer position
 * where a pending peek began. Peeking reads on through the buffer and appends what it has to fetch
 * from the source; consuming seeks back to the mark, empties the buffer first and asks the source
 * only for the rest. The unread buffer bytes are taken to be those directly before the source's
 * position, so nothing else may move the source meanwhile.
 */
#include "vanto/data/PeekableInStream.h"

#include <algorithm>
#include <cstring>

#include "vanto/core/IURI.h"
#include "vanto/core/Signal.h"
#include "vanto/data/MemoryManager.h"

namespace vanto {

CPeekableInStream::CPeekableInStream(const P<IInStream>& source)
    : m_source(source),
      m_memoryManager(newObject<CMemoryManager>(CMemoryManager::kDefaultClassCount)) {}

CPeekableInStream::~CPeekableInStream() = default;

// A mark of -1 means that no peek is pending, so calling this again changes nothing.
void CPeekableInStream::endPeek() {
    if (m_peekMark >= 0) {
        if (m_buffer) {
            m_buffer->seek(m_peekMark);
        }
        m_peekMark = -1;
    }
}

// The mark is set only by the first peek of a series; later ones keep it, so that ending the
// series rewinds over all of them. The hint matters only when the buffer is created.
void CPeekableInStream::beginPeek(std::int32_t sizeHint) {
    if (!m_buffer) {
        const P<IMemoryBlock> block = m_memoryManager->getMemoryBlock(std::max(sizeHint, 0));
        // The stream has to start empty, because its size minus its position counts as unread
        // bytes.
        block->setSize(0);
        m_buffer = newObject<CMemoryIOStream>(block);
    }
    if (m_peekMark < 0) {
        m_peekMark = m_buffer->getPosition();
    }
}

std::int32_t CPeekableInStream::peek(void* buffer, std::int32_t count) {
    beginPeek(count);
    auto* to = static_cast<std::uint8_t*>(buffer);
    std::int32_t got = 0;
    if (!m_buffer->isEndOfStream()) {
        got = m_buffer->read(to, count);
        to += got;
        count -= got;
    }
    if (count > 0) {
        const std::int32_t fromSource = m_source->read(to, count);
        // Appended at the buffer's end, which the read above has reached. With 3 bytes left and 5
        // wanted, 2 come from the source and are kept for the later read.
        m_buffer->write(to, fromSource);
        return got + fromSource;
    }
    return got;
}

std::int64_t CPeekableInStream::getPeekPosition() {
    std::int64_t position = m_source->getPosition();
    if (m_buffer) {
        // Subtracts the bytes fetched but not yet passed: source at 100, buffer size 20, buffer
        // position 5 gives 85.
        position += m_buffer->getPosition() - m_buffer->getSize();
    }
    return position;
}

std::int64_t CPeekableInStream::find(const IMemoryBlock& pattern, std::int32_t window,
                                     ISignal* cancel) {
    beginPeek(window);
    const std::uint8_t* wanted = pattern.getData();
    const std::int32_t patternSize = pattern.getSize();
    const P<IMemoryBlock> peeked = m_memoryManager->getMemoryBlock(std::max(window, 0));
    const std::int32_t length = window > 0 ? peek(peeked->getData(), window) : 0;
    endPeek();
    if (patternSize <= 0) {
        return 0;
    }
    const std::uint8_t* data = peeked->getData();
    for (std::int32_t at = 0;; ++at) {
        // Polled between candidates, so a long search can stop early.
        if (at > 0 && cancel != nullptr && cancel->isSet()) {
            return -1;
        }
        if (length - at < patternSize) {
            return -1;
        }
        const auto* candidate =
            static_cast<const std::uint8_t*>(std::memchr(data + at, wanted[0], length - at));
        if (candidate == nullptr) {
            return -1;
        }
        // Jumps to the next occurrence of the first byte; after a mismatch the loop goes on one
        // byte further. Searching "ab" in "aab" fails at 0 and returns 1.
        at = static_cast<std::int32_t>(candidate - data);
        // The jump may have left fewer bytes than the pattern needs, and the comparison must not
        // run past the window.
        if (length - at >= patternSize &&
            std::memcmp(candidate, wanted, static_cast<std::size_t>(patternSize)) == 0) {
            return at;
        }
    }
}

void CPeekableInStream::resetPeek() {
    endPeek();
}

void CPeekableInStream::dropBuffer() {
    // Ended before the buffer goes, so that no old mark is applied to a later buffer.
    endPeek();
    m_buffer = nullptr;
}

// The kind only selects how the source is asked for what the buffer could not supply.
std::int32_t CPeekableInStream::readFromBoth(void* buffer, std::int32_t count, ReadKind kind) {
    endPeek();
    auto* to = static_cast<std::uint8_t*>(buffer);
    std::int32_t got = 0;
    if (m_buffer && !m_buffer->isEndOfStream()) {
        got = m_buffer->read(to, count);
        to += got;
        count -= got;
    }
    std::int32_t fromSource = 0;
    if (count > 0) {
        switch (kind) {
            case ReadKind::plain:
                fromSource = m_source->read(to, count);
                break;
            case ReadKind::immediate:
                fromSource = m_source->readImmediate(to, count);
                break;
            case ReadKind::fully:
                m_source->readFully(to, count);
                // readFully reports no count, so the whole remainder is taken as delivered.
                fromSource = count;
                break;
        }
    }
    // Once read out, the buffer is released; the next peek creates a new one.
    if (m_buffer && m_buffer->isEndOfStream()) {
        m_buffer = nullptr;
    }
    return got + fromSource;
}

void CPeekableInStream::readFully(void* buffer, std::int32_t count) {
    readFromBoth(buffer, count, ReadKind::fully);
}

std::int32_t CPeekableInStream::read(void* buffer, std::int32_t count) {
    return readFromBoth(buffer, count, ReadKind::plain);
}

std::int32_t CPeekableInStream::readImmediate(void* buffer, std::int32_t count) {
    return readFromBoth(buffer, count, ReadKind::immediate);
}

// A buffer skipped to its end stays until a later read or dropBuffer releases it; being at its
// end, it adds nothing to the position.
std::int32_t CPeekableInStream::skipInBoth(std::int32_t count, SkipKind kind) {
    endPeek();
    const std::int32_t got = m_buffer ? m_buffer->skip(count) : 0;
    const std::int32_t rest = count - got;
    if (rest <= 0) {
        return got;
    }
    switch (kind) {
        case SkipKind::plain:
            return got + m_source->skip(rest);
        case SkipKind::immediate:
            return got + m_source->skipImmediate(rest);
        case SkipKind::fully:
            m_source->skipFully(rest);
            return count;
    }
    return got;
}

void CPeekableInStream::skipFully(std::int32_t count) {
    skipInBoth(count, SkipKind::fully);
}

std::int32_t CPeekableInStream::skip(std::int32_t count) {
    return skipInBoth(count, SkipKind::plain);
}

std::int32_t CPeekableInStream::skipImmediate(std::int32_t count) {
    return skipInBoth(count, SkipKind::immediate);
}

bool CPeekableInStream::isEndOfStream() {
    endPeek();
    // The source can be at its end while peeked bytes still wait in the buffer.
    return m_source->isEndOfStream() && (!m_buffer || m_buffer->isEndOfStream());
}

std::int64_t CPeekableInStream::getPosition() {
    endPeek();
    return getPeekPosition();
}

std::int64_t CPeekableInStream::getSize() {
    return m_source->getSize();
}

bool CPeekableInStream::isClosed() {
    return m_source->isClosed();
}

void CPeekableInStream::close() {
    m_source->close();
}

P<IURI> CPeekableInStream::getURI() {
    return m_source->getURI();
}

}  // namespace vanto
