#include "vanto/data/XmlStoreNames.h"

#include <cstdint>
#include <string>

#include "vanto/data/XmlCharacters.h"

namespace vanto {
namespace {

bool isAsciiLetter(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}
bool isDigit(char32_t c) {
    return c >= U'0' && c <= U'9';
}

// The non-ASCII characters that may start an XML name.
bool isNonAsciiNameStart(char32_t c) {
    return c >= 0x80 && isXmlNameStartChar(c);
}

// The characters that may follow the first one but never start a name (besides "-" and the
// digits, which the prefix takes care of).
bool isNameOnlyAfterStart(char32_t c) {
    return c == U'.' || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

// Characters written as they are, anywhere in a name: ":" is left out, because it would make
// a name with a namespace prefix.
bool isPlainAnywhere(char32_t c) {
    return isAsciiLetter(c) || c == U'_' || isNonAsciiNameStart(c);
}

bool isPlainAfterStart(char32_t c) {
    return isPlainAnywhere(c) || isDigit(c) || c == U'-' || isNameOnlyAfterStart(c);
}

// The code points that the encoding may write as "__<n>__".
bool isEncodedCodePoint(std::uint32_t c) {
    return c == U' ' || !isPlainAfterStart(c) || isNameOnlyAfterStart(c);
}

std::u32string codePoints(const String& text) {
    const std::u16string units = text.toStdU16String();
    std::u32string result;
    result.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char32_t unit = units[i];
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            result.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            result.push_back(unit);  // a lone surrogate is kept as its own code point
        }
    }
    return result;
}

String textOf(const std::u32string& codes) {
    std::u16string units;
    units.reserve(codes.size());
    for (const char32_t c : codes) {
        if (c >= 0x10000 && c <= 0x10FFFF) {
            units.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return String(units.data(), static_cast<std::int32_t>(units.size()));
}

void appendAscii(std::u32string& out, const std::string& text) {
    for (const char c : text) {
        out.push_back(static_cast<char32_t>(c));
    }
}

}  // namespace

String encodeXmlStoreKey(const String& key) {
    const std::u32string codes = codePoints(key);
    std::u32string name;
    if (codes.empty() || codes[0] == U'-' || isDigit(codes[0])) {
        appendAscii(name, "__L__");
    }
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const char32_t c = codes[i];
        const bool plain = name.empty() ? isPlainAnywhere(c) : isPlainAfterStart(c);
        if (plain) {
            name.push_back(c);
        } else {
            appendAscii(name, "__" + std::to_string(static_cast<std::uint32_t>(c)) + "__");
        }
    }
    return textOf(name);
}

String decodeXmlStoreName(const String& name) {
    const std::u32string codes = codePoints(name);
    std::u32string key;
    std::size_t i = 0;
    while (i < codes.size()) {
        if (codes.compare(i, 5, U"__L__") == 0) {
            i += 5;
            continue;
        }
        if (codes.compare(i, 2, U"__") == 0) {
            std::size_t end = i + 2;
            std::uint64_t value = 0;
            while (end < codes.size() && isDigit(codes[end]) && end - i < 12) {
                value = value * 10 + (codes[end] - U'0');
                ++end;
            }
            if (end > i + 2 && codes.compare(end, 2, U"__") == 0 && value <= 0x10FFFF &&
                isEncodedCodePoint(static_cast<std::uint32_t>(value))) {
                key.push_back(static_cast<char32_t>(value));
                i = end + 2;
                continue;
            }
        }
        key.push_back(codes[i]);
        ++i;
    }
    return textOf(key);
}

}  // namespace vanto
