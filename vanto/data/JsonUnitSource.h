#pragma once

#include <cstdint>
#include <vector>

#include "vanto/data/Stream.h"

namespace vanto::detail {

// The UTF-16 code units of a JSON text with the scanning operations of the JSON parser and
// their errors (CParseError). The units are read in place from a buffer, or chunk by chunk
// from an input stream of little-endian units, so that scanning runs over plain memory and
// touches the stream only once per chunk.
//
// The parser may scan the current chunk directly (current, chunkEnd, advanceTo) as long as
// it does not keep pointers into a chunk across refill.
class JsonUnitSource {
public:
    // Over units that stay valid while the source is used.
    JsonUnitSource(const char16_t* begin, const char16_t* end);
    // Over the rest of the stream, from its current position. A lone last byte is a unit of
    // that byte alone.
    explicit JsonUnitSource(IInStream& stream);

    JsonUnitSource(const JsonUnitSource&) = delete;
    JsonUnitSource& operator=(const JsonUnitSource&) = delete;

    bool hasMoreChars() { return m_next < m_end || refill(); }
    // The next unit without consuming it; CParseError "unexpected end of stream" at the end.
    char16_t peekChar() {
        if (m_next == m_end && !refill()) {
            throwUnexpectedEnd();
        }
        return *m_next;
    }
    // Consumes the next unit, which must be the given one: CParseError "unexspected end of
    // stream" at the end, "Expected char '%s' not found at postion %d - found '%s'" for
    // another unit (that unit is consumed).
    char16_t expectChar(char16_t unit);
    // expectChar of the upper-case form when that comes next, else of the lower-case form
    // when that comes next, else of the unit itself.
    char16_t expectCharIgnoreCase(char16_t unit);
    // Skips tabs, line feeds, carriage returns and spaces. A unit must follow: CParseError
    // "end of stream found while advancing ignored chars" otherwise.
    void skipIgnoredChars();
    // Consumes the unit that peekChar returned.
    void skipPeeked() { ++m_next; }
    // Consumes and returns the next unit; hasMoreChars must have been true.
    char16_t readPeeked() { return *m_next++; }
    // Up to count units into the target; the number read.
    std::int32_t readChars(char16_t* target, std::int32_t count);
    bool isDigit() { return hasMoreChars() && *m_next >= u'0' && *m_next <= u'9'; }
    bool isZeroDigit() { return hasMoreChars() && *m_next == u'0'; }
    bool isNonZeroDigit() { return hasMoreChars() && *m_next >= u'1' && *m_next <= u'9'; }

    // The position in bytes after the last consumed unit: from the start of the buffer, or
    // the stream's position.
    std::int64_t getPosition() const;

    const char16_t* current() const { return m_next; }
    const char16_t* chunkEnd() const { return m_end; }
    void advanceTo(const char16_t* next) { m_next = next; }
    // Replaces the consumed chunk with the next one; false at the end of the input.
    bool refill();

    [[noreturn]] static void throwUnexpectedEnd();

private:
    const char16_t* m_chunk;
    const char16_t* m_next;
    const char16_t* m_end;
    // Bytes before the current chunk.
    std::int64_t m_chunkPosition = 0;
    IInStream* m_stream = nullptr;
    std::vector<char16_t> m_units;
    std::vector<unsigned char> m_bytes;
    std::int32_t m_pendingByte = -1;
    // Whether the last unit of the current chunk is a lone last byte of the stream.
    bool m_endsWithLoneByte = false;
};

}  // namespace vanto::detail
