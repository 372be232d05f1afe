/*
 * Hands a parser UTF-16 units out of one contiguous chunk at a time, bounded by m_chunk, m_next
 * and m_end. Scanning moves m_next and turns to refill when it meets m_end. For a buffer the only
 * chunk is the whole text; for a stream, refill reads bytes, pairs them into units and re-aims the
 * three pointers.
 */
#include "vanto/data/JsonUnitSource.h"

#include <cwctype>

#include "vanto/core/Exception.h"
#include "vanto/core/StringFormat.h"

namespace vanto::detail {

namespace {

constexpr std::int32_t kChunkBytes = 64 * 1024;

}  // namespace

JsonUnitSource::JsonUnitSource(const char16_t* begin, const char16_t* end)
    : m_chunk(begin), m_next(begin), m_end(end) {}

// The null pointers form an empty chunk, so the first look at a unit calls refill; nothing is read
// here.
JsonUnitSource::JsonUnitSource(IInStream& stream)
    : m_chunk(nullptr), m_next(nullptr), m_end(nullptr), m_stream(&stream) {
    m_chunkPosition = stream.getPosition();
}

void JsonUnitSource::throwUnexpectedEnd() {
    throw CParseError(String("unexpected end of stream"));
}

bool JsonUnitSource::refill() {
    if (m_next < m_end) {
        return true;
    }
    if (!m_stream) {
        return false;
    }
    // Must come before the pointers move, while they still measure the old chunk. A held-back byte
    // is not counted, since it opens the next chunk.
    m_chunkPosition += 2 * (m_end - m_chunk);
    m_bytes.resize(kChunkBytes);
    std::int32_t filled = 0;
    if (m_pendingByte >= 0) {
        m_bytes[0] = static_cast<unsigned char>(m_pendingByte);
        m_pendingByte = -1;
        filled = 1;
    }
    // A unit needs two bytes, so a read that yields a single byte is followed by another. Of 5
    // bytes read, four make two units and the fifth waits in m_pendingByte.
    while (filled < 2) {
        const std::int32_t got = m_stream->read(m_bytes.data() + filled, kChunkBytes - filled);
        if (got <= 0) {
            m_stream = nullptr;  // at the end: never read again
            break;
        }
        filled += got;
    }
    std::int32_t units = filled / 2;
    const bool oddByte = filled % 2 != 0;
    if (oddByte && m_stream) {
        m_pendingByte = m_bytes[static_cast<std::size_t>(filled - 1)];
    }
    m_units.resize(static_cast<std::size_t>(units) + 1);
    for (std::int32_t i = 0; i < units; ++i) {
        m_units[static_cast<std::size_t>(i)] =
            static_cast<char16_t>(m_bytes[static_cast<std::size_t>(2 * i)] |
                                  (m_bytes[static_cast<std::size_t>(2 * i + 1)] << 8));
    }
    if (oddByte && !m_stream) {
        // A lone last byte is a unit of that byte alone.
        m_units[static_cast<std::size_t>(units++)] = m_bytes[static_cast<std::size_t>(filled - 1)];
        m_endsWithLoneByte = true;
    }
    m_chunk = m_units.data();
    m_next = m_chunk;
    m_end = m_chunk + units;
    return units > 0;
}

std::int64_t JsonUnitSource::getPosition() const {
    const std::int64_t position = m_chunkPosition + 2 * (m_next - m_chunk);
    // The lone byte was counted as two: a 3-byte stream ends at 2 + 2 - 1 = 3.
    return m_endsWithLoneByte && m_next == m_end ? position - 1 : position;
}

char16_t JsonUnitSource::expectChar(char16_t unit) {
    if (!hasMoreChars()) {
        throw CParseError(String("unexspected end of stream"));
    }
    const char16_t found = *m_next++;
    if (found != unit) {
        CStringFormat message(String("Expected char '%s' not found at postion %d - found '%s'"));
        message.doString(String(&unit, 1));
        // The position lies behind the consumed unit: a mismatch on the first unit of a buffer
        // reports 2.
        message.doInt(getPosition(), true);
        message.doString(String(&found, 1));
        throw CParseError(message.toString());
    }
    return found;
}

char16_t JsonUnitSource::expectCharIgnoreCase(char16_t unit) {
    const char16_t next = peekChar();
    const auto upper = static_cast<char16_t>(std::towupper(unit));
    const auto lower = static_cast<char16_t>(std::towlower(unit));
    if (next == upper) {
        return expectChar(upper);
    }
    if (next == lower) {
        return expectChar(lower);
    }
    return expectChar(unit);
}

void JsonUnitSource::skipIgnoredChars() {
    for (;;) {
        while (m_next < m_end &&
               (*m_next == u' ' || *m_next == u'\n' || *m_next == u'\r' || *m_next == u'\t')) {
            ++m_next;
        }
        if (m_next < m_end) {
            return;
        }
        if (!refill()) {
            throw CParseError(String("end of stream found while advancing ignored chars"));
        }
    }
}

std::int32_t JsonUnitSource::readChars(char16_t* target, std::int32_t count) {
    std::int32_t got = 0;
    while (got < count && hasMoreChars()) {
        target[got++] = *m_next++;
    }
    return got;
}

}  // namespace vanto::detail
