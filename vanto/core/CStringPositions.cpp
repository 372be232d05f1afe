// Position arithmetic, single characters and the hash of string objects.
#include "vanto/core/CString.h"
#include "vanto/core/CharCursor.h"
#include "vanto/core/Exception.h"

namespace vanto {

StringPosition CString::positionAt(std::int32_t index) const {
    if (index == -1) {
        return StringPosition::end();
    }
    return {index, m_encoding->getOffsetOfChar(m_data, m_byteLength, index)};
}

StringPosition CString::offsetPosition(StringPosition pos, std::int32_t count) const {
    if (count < 0) {
        return positionAt(pos.charIndex + count);
    }
    if (count == 0) {
        return pos;
    }
    const std::int32_t distance =
        m_encoding->getOffsetOfChar(m_data + pos.byteOffset, m_byteLength - pos.byteOffset, count);
    return {pos.charIndex + count, pos.byteOffset + distance};
}

bool CString::canMoveBackward() const {
    return m_encoding->canReadBackward();
}

std::uint32_t CString::nextChar(StringPosition& pos) const {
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
    if (m_encoding->readNext(codePoint, m_data, m_byteLength, pos.byteOffset) < 0) {
        return 0;
    }
    return static_cast<std::uint32_t>(codePoint);
}

std::uint32_t CString::charAtChecked(std::int32_t index) const {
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

std::int32_t CString::hashCode() const {
    std::uint32_t h = 0;
    CharCursor cursor = CharCursor::over(*this);
    while (cursor.read()) {
        h = ((h >> 2) ^ cursor.current() ^ (h << 3)) & 0x7FFFFFFF;
    }
    return static_cast<std::int32_t>(h);
}

}  // namespace vanto
