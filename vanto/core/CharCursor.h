#pragma once

#include <cstdint>
#include <string>

#include "vanto/core/CharEncoding.h"
#include "vanto/core/IString.h"
#include "vanto/core/StringTypes.h"

namespace vanto {

namespace detail {

// The encoding objects that argument texts are read with, kept alive for the process.
const ICharEncoding* latin1Encoding();
const ICharEncoding* utf16Encoding();
const ICharEncoding* utf32Encoding();

}  // namespace detail

// Reads a text as code points, in batches of up to 16 decoded by the text's encoding, so that
// the per-character cost is an array read. A plain value on the stack: it borrows the bytes
// and the encoding and must not outlive them. Reads forward, or backward for the backward
// searches.
class CharCursor {
public:
    using Byte = ICharEncoding::Byte;
    static constexpr std::int32_t kBatch = 16;

    // totalLength: number of characters of the whole text, -1 when unknown.
    CharCursor(const Byte* data, std::int32_t byteLength, const ICharEncoding* encoding,
               std::int32_t totalLength, StringPosition start = {}, bool forward = true)
        : m_data(data),
          m_byteLength(byteLength),
          m_encoding(encoding),
          m_start(start),
          m_totalLength(totalLength),
          m_forward(forward) {
        seek(start);
        m_start = m_forward ? StringPosition{m_nextCharIndex, m_nextByteOffset} : m_start;
    }

    // Cursors over the argument kinds of the text operations.
    static CharCursor over(const IString& text, StringPosition start = {}, bool forward = true) {
        return CharCursor(static_cast<const Byte*>(text.getData()), text.getByteLength(),
                          text.getEncoding().get(), text.getLength(), start, forward);
    }
    static CharCursor over(const char* latin1) {
        const auto n = latin1 ? static_cast<std::int32_t>(std::strlen(latin1)) : 0;
        return CharCursor(reinterpret_cast<const Byte*>(latin1), n, detail::latin1Encoding(), n);
    }
    static CharCursor over(const char16_t* utf16) {
        const auto n =
            utf16 ? static_cast<std::int32_t>(std::char_traits<char16_t>::length(utf16)) : 0;
        return CharCursor(reinterpret_cast<const Byte*>(utf16), 2 * n, detail::utf16Encoding(),
                          n == 0 ? 0 : -1);
    }
    static CharCursor over(const TCharList<char>& set) {
        const std::int32_t n = set.getCount();
        return CharCursor(reinterpret_cast<const Byte*>(set.chars), n, detail::latin1Encoding(), n);
    }
    static CharCursor over(const TCharList<char16_t>& set) {
        const std::int32_t n = set.getCount();
        return CharCursor(reinterpret_cast<const Byte*>(set.chars), 2 * n, detail::utf16Encoding(),
                          n == 0 ? 0 : -1);
    }
    static CharCursor over(const TCharList<std::uint32_t>& set) {
        const std::int32_t n = set.getCount();
        return CharCursor(reinterpret_cast<const Byte*>(set.chars), 4 * n, detail::utf32Encoding(),
                          n);
    }

    // Moves to the next character; false at the end of the text.
    bool read() {
        if (++m_index >= m_batchSize) {
            if (!refill()) {
                m_index = m_batchSize;
                return false;
            }
            m_index = 0;
        }
        return true;
    }

    std::uint32_t current() const { return static_cast<std::uint32_t>(m_codePoints[m_index]); }

    // The position of the current character; the end marker past the end.
    StringPosition currentPosition() const {
        if (m_index < 0 || m_index >= m_batchSize) {
            return StringPosition::end();
        }
        const std::int32_t charIndex = m_forward ? m_nextCharIndex - m_batchSize + m_index
                                                 : m_nextCharIndex + m_batchSize - m_index - 1;
        return {charIndex, m_byteOffsets[m_index]};
    }

    // The next read delivers the character at pos (forward) or the one before pos (backward).
    // The end marker stands for the end of the text.
    void seek(StringPosition pos) {
        if (pos.isEnd()) {
            pos = {totalLength(), m_byteLength};
        }
        if (m_forward) {
            for (std::int32_t i = 0; i < m_batchSize; ++i) {
                if (m_byteOffsets[i] == pos.byteOffset) {
                    m_index = i - 1;
                    return;
                }
            }
        }
        m_batchSize = 0;
        m_index = -1;
        m_nextCharIndex = pos.charIndex;
        m_nextByteOffset = pos.byteOffset;
        if (m_forward) {
            m_remaining = m_totalLength < 0 ? -1 : m_totalLength - pos.charIndex;
        } else {
            m_remaining = pos.charIndex;
        }
    }

    // Back to where the cursor started.
    void rewind() { seek(m_start); }

    // How many characters the cursor delivers from its start.
    std::int32_t length() {
        if (m_forward) {
            return totalLength() - m_start.charIndex;
        }
        return m_start.isEnd() ? totalLength() : m_start.charIndex;
    }

    // The number of characters of the whole text, counted when unknown.
    std::int32_t totalLength() {
        if (m_totalLength < 0) {
            const std::int32_t from = m_start.isEnd() ? 0 : m_start.byteOffset;
            const std::int32_t before = m_start.isEnd() ? 0 : m_start.charIndex;
            m_totalLength = m_encoding->countChars(m_data, m_byteLength, from) + before;
        }
        return m_totalLength;
    }

    // Whether the number of characters is known without decoding.
    bool knowsLength() const { return m_totalLength >= 0; }

private:
    bool refill() {
        m_batchSize = 0;
        m_index = 0;
        std::int32_t n = kBatch;
        if (m_remaining >= 0 && m_remaining < kBatch) {
            n = m_remaining;
            if (n <= 0) {
                return false;
            }
        }
        std::int32_t count = 0;
        std::int32_t after;
        if (m_forward) {
            if (m_nextByteOffset >= m_byteLength) {
                return false;
            }
            after = m_encoding->readChars(m_codePoints, n, count, m_data, m_byteLength,
                                          m_nextByteOffset, m_byteOffsets);
            m_nextCharIndex += count;
        } else {
            if (m_nextByteOffset <= 0) {
                return false;
            }
            after = m_encoding->readCharsBackward(m_codePoints, n, count, m_data, m_byteLength,
                                                  m_nextByteOffset, m_byteOffsets);
            m_nextCharIndex -= count;
        }
        if (count <= 0) {
            return false;
        }
        m_nextByteOffset = after;
        if (m_remaining >= 0) {
            m_remaining -= count;
        }
        m_byteOffsets[count] = m_nextByteOffset;
        m_batchSize = count;
        return true;
    }

    const Byte* m_data;
    std::int32_t m_byteLength;
    const ICharEncoding* m_encoding;
    StringPosition m_start;
    std::int32_t m_totalLength;
    std::int32_t m_remaining = -1;
    bool m_forward;
    std::int32_t m_index = -1;
    std::int32_t m_batchSize = 0;
    std::int32_t m_codePoints[kBatch] = {};
    std::int32_t m_byteOffsets[kBatch + 1] = {};
    std::int32_t m_nextCharIndex = 0;
    std::int32_t m_nextByteOffset = 0;
};

}  // namespace vanto
