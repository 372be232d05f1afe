// Position arithmetic, single characters and the hash of string objects.
#include "vanto/core/CString.h"
#include "vanto/core/CharCodecs.h"
#include "vanto/core/CharCursor.h"
#include "vanto/core/Exception.h"

namespace vanto {

// An index of -1 stands for the end and is answered without asking the encoding. Other indexes are
// passed on with no range check; charAtChecked does that check before it calls here.
StringPosition CString::positionAt(std::int32_t index) const {
    if (index == -1) {
        return StringPosition::end();
    }
    return {index, m_encoding->getOffsetOfChar(m_data, m_byteLength, index)};
}

// A backward move is worked out again from the start of the string, so it also serves encodings
// that cannot be read backward: index 5 with count -2 becomes positionAt(3).
StringPosition CString::offsetPosition(StringPosition pos, std::int32_t count) const {
    if (count < 0) {
        return positionAt(pos.charIndex + count);
    }
    if (count == 0) {
        return pos;
    }
    // The scan starts at pos, so its result is a distance to add to pos. In UTF-16 without
    // surrogates, {2, 4} moved by 3 gives a distance of 6 and the position {5, 10}.
    const std::int32_t distance =
        m_encoding->getOffsetOfChar(m_data + pos.byteOffset, m_byteLength - pos.byteOffset, count);
    return {pos.charIndex + count, pos.byteOffset + distance};
}

bool CString::canMoveBackward() const {
    return m_encoding->canReadBackward();
}

std::uint32_t CString::nextChar(StringPosition& pos) const {
    // At the end pos stays where it is. A U+0000 inside the text also returns 0, but moves pos.
    if (pos.charIndex >= charLength()) {
        return 0;
    }
    std::int32_t codePoint = 0;
    const std::int32_t after =
        m_encoding->readNext(codePoint, m_data, m_byteLength, pos.byteOffset);
    pos = {pos.charIndex + 1, after};
    return static_cast<std::uint32_t>(codePoint);
}

std::uint32_t CString::previousChar(StringPosition& pos) const {
    // This test comes before the encoding test, so a call at the start returns 0 even where
    // reading backward would throw. canMoveBackward tells beforehand.
    if (pos.charIndex == 0) {
        return 0;
    }
    if (!m_encoding->canReadBackward()) {
        throw CMethodNotImplementedError(String());
    }
    std::int32_t codePoint = 0;
    const std::int32_t start =
        m_encoding->readPrevious(codePoint, m_data, m_byteLength, pos.byteOffset);
    pos = start < 0 ? StringPosition{0, 0} : StringPosition{pos.charIndex - 1, start};
    return static_cast<std::uint32_t>(codePoint);
}

std::uint32_t CString::charAt(std::int32_t index) const {
    return charAt(positionAt(index));
}

std::uint32_t CString::charAt(StringPosition pos) const {
    std::int32_t codePoint = 0;
    // The byte offset alone selects the character; charIndex is not looked at.
    if (m_encoding->readNext(codePoint, m_data, m_byteLength, pos.byteOffset) < 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(codePoint);
}

std::uint32_t CString::charAtChecked(std::int32_t index) const {
    // The check precedes positionAt, which would turn -1 into the end marker.
    if (index < 0 || index >= charLength()) {
        return 0;
    }
    return charAt(positionAt(index));
}

std::uint32_t CString::charAtChecked(StringPosition pos) const {
    if (pos.charIndex < 0 || pos.charIndex >= charLength()) {
        return 0;
    }
    return charAt(pos);
}

namespace {

// The mask keeps 31 bits, so the value stays non-negative as an int32_t. For "AB": 0x41 first,
// then 0x10 ^ 0x42 ^ 0x208 = 0x25A.
std::uint32_t hashStep(std::uint32_t h, std::uint32_t codePoint) {
    return ((h >> 2) ^ codePoint ^ (h << 3)) & 0x7FFFFFFF;
}

// The hash of UTF-16 text without surrogates, whose units are its code points; false for
// any other, which is decoded.
bool hashPlainUTF16(const unsigned char* data, std::int32_t byteLength, std::uint32_t& h) {
    if (byteLength % 2 != 0) {
        return false;
    }
    std::uint32_t hash = 0;
    for (std::int32_t pos = 0; pos < byteLength; pos += 2) {
        const std::int32_t unit = charcodec::unit16At(data, pos);
        if (charcodec::isSurrogate(unit)) {
            return false;
        }
        hash = hashStep(hash, static_cast<std::uint32_t>(unit));
    }
    // Written on success alone, so a caller that falls back to decoding still starts from 0.
    h = hash;
    return true;
}

}  // namespace

// Both paths feed code points to hashStep in the same order and must go on giving equal results,
// so that the hash depends on the text and not on which path was taken.
std::int32_t CString::hashCode() const {
    std::uint32_t h = 0;
    if (m_encoding->getTag() == kTagUTF16 && hashPlainUTF16(m_data, m_byteLength, h)) {
        return static_cast<std::int32_t>(h);
    }
    CharCursor cursor = CharCursor::over(*this);
    while (cursor.read()) {
        h = hashStep(h, cursor.current());
    }
    return static_cast<std::int32_t>(h);
}

}  // namespace vanto
