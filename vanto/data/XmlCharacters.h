#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vanto {

// The character classes of XML 1.0 (fifth edition) that reading and writing documents share.

// Whether the code point may stand in an XML document at all, raw or as a character
// reference: tab, line feed, carriage return and U+0020..U+10FFFF without the surrogates and
// U+FFFE, U+FFFF.
constexpr bool isXmlChar(std::uint32_t codePoint) {
    return codePoint == 0x9 || codePoint == 0xA || codePoint == 0xD ||
           (codePoint >= 0x20 && codePoint <= 0xD7FF) ||
           (codePoint >= 0xE000 && codePoint <= 0xFFFD) ||
           (codePoint >= 0x10000 && codePoint <= 0x10FFFF);
}

constexpr bool isXmlSpace(std::uint32_t codePoint) {
    return codePoint == 0x20 || codePoint == 0x9 || codePoint == 0xA || codePoint == 0xD;
}

// Whether the code point may begin, or stand within, an element, attribute or target name.
bool isXmlNameStartChar(std::uint32_t codePoint);
bool isXmlNameChar(std::uint32_t codePoint);

// Whether the UTF-8 text is an XML name.
bool isXmlName(std::string_view utf8);

// The code point of the well-formed UTF-8 sequence at index, which then moves past it; empty
// for a malformed, overlong or truncated sequence or an encoded surrogate (index unchanged).
std::optional<std::uint32_t> decodeUTF8(std::string_view text, std::size_t& index);

// The first character of the UTF-16 text that XML cannot carry: a unit of an unpaired
// surrogate as it is, any other code point that isXmlChar refuses; empty when there is none.
std::optional<std::uint32_t> findNonXmlChar(std::u16string_view text);

}  // namespace vanto
