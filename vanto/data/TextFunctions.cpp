#include "vanto/data/TextFunctions.h"

#include <cctype>
#include <cstring>
#include <string>

#include "vanto/core/UnicodeTable.h"

namespace vanto {
namespace {

bool copiedAsIs(unsigned char byte) {
    return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

// A unit lower-cased by the C library; tolower is only defined for byte values, so larger
// units are left alone.
std::uint32_t lowered(std::uint32_t unit) {
    return unit <= 0xFF ? static_cast<std::uint32_t>(std::tolower(static_cast<int>(unit))) : unit;
}

// -1, 0 or 1 for two lowered units: first by their low bytes as signed bytes, then by value.
int compareLowered(std::uint32_t x, std::uint32_t y) {
    const auto lowX = static_cast<std::int8_t>(x & 0xFF);
    const auto lowY = static_cast<std::int8_t>(y & 0xFF);
    if (lowX != lowY) {
        return lowX < lowY ? -1 : 1;
    }
    if (x != y) {
        return x < y ? -1 : 1;
    }
    return 0;
}

template <class Unit>
int compareNoCase(const Unit* a, const Unit* b, std::int64_t limit) {
    for (std::int64_t i = 0; limit < 0 || i < limit; ++i) {
        const auto x = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Unit>>(a[i]));
        const auto y = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<Unit>>(b[i]));
        if (x == 0) {
            return y == 0 ? 0 : -1;
        }
        if (y == 0) {
            return 1;
        }
        if (const int order = compareLowered(lowered(x), lowered(y)); order != 0) {
            return order;
        }
    }
    return 0;
}

std::uint16_t folded(char16_t unit) {
    return static_cast<std::uint16_t>(unicodeTable.toLower(static_cast<std::int32_t>(unit)));
}

}  // namespace

String percentEncode(const String& text) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    const std::string bytes = text.toStdString();
    std::string encoded;
    encoded.reserve(bytes.size() * 3);
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (copiedAsIs(byte)) {
            encoded += c;
        } else {
            encoded += '%';
            encoded += kHexDigits[byte >> 4];
            encoded += kHexDigits[byte & 0x0F];
        }
    }
    return String::fromUTF8Bytes(encoded);
}

int compareTextNoCaseWide(const char16_t* a, const char16_t* b) {
    return compareNoCase(a, b, -1);
}

int compareTextNoCase(const char* a, const char* b, std::int32_t limit) {
    return compareNoCase(a, b, limit);
}

int compareTextFolded(const char16_t* a, const char16_t* b) {
    for (std::size_t i = 0;; ++i) {
        if (a[i] == 0) {
            return b[i] == 0 ? 0 : -1;
        }
        if (b[i] == 0) {
            return 1;
        }
        const std::uint16_t x = folded(a[i]);
        const std::uint16_t y = folded(b[i]);
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
}

std::size_t textLength(const char* text) {
    return std::strlen(text);
}

}  // namespace vanto
