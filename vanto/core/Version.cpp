#include "vanto/core/Version.h"

#include <cstdio>
#include <string>

#include "vanto/core/CharCursor.h"
#include "vanto/core/Exception.h"

namespace vanto {

CVersion::CVersion(std::int32_t first, std::int32_t second, std::int32_t third, std::int32_t fourth)
    : m_numbers{first, second, third, fourth} {}

CVersion::CVersion(const String& text) {
    parse(text);
}

CVersion::CVersion(const String& text, const CVersion& fallback) {
    try {
        parse(text);
    } catch (const CException&) {
        m_numbers = fallback.m_numbers;
    }
}

void CVersion::parse(const String& text) {
    std::array<std::int32_t, 4> numbers{};
    std::size_t count = 0;
    std::u32string part;
    const auto addPart = [&] {
        if (count == numbers.size()) {
            throw CParseError(String("Error parsing version."));
        }
        // An empty part is no number: parseInt raises the parse error for it.
        numbers[count++] =
            String::parseInt(String::fromUTF32(reinterpret_cast<const std::uint32_t*>(part.data()),
                                               static_cast<std::int32_t>(part.size())),
                             10);
        part.clear();
    };
    CharCursor cursor = CharCursor::over(*text);
    bool pending = false;  // characters since the last dot, or the start
    while (cursor.read()) {
        const std::uint32_t c = cursor.current();
        if (c == '.') {
            addPart();
            pending = false;
        } else {
            part.push_back(static_cast<char32_t>(c));
            pending = true;
        }
    }
    if (pending) {
        addPart();
    }
    m_numbers = numbers;
}

String CVersion::toString() const {
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%d.%d.%d.%d", m_numbers[0], m_numbers[1],
                                     m_numbers[2], m_numbers[3]);
    return String::fromLatin1(text, length);
}

std::int32_t CVersion::compare(const CVersion& other) const {
    const auto order = *this <=> other;
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

COSVersionInfo::COSVersionInfo(const String& displayText, std::int32_t major, std::int32_t minor,
                               std::int32_t third, std::int32_t build)
    : CVersion(major, minor, third, build), m_displayText(displayText) {}

}  // namespace vanto
