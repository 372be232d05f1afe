/*
 * Converts hardware addresses between text and bytes. The parser chooses the form by length alone,
 * reduces both forms to twelve characters, checks that these are hex digits and only then packs
 * them into the first six bytes; the other two stay zero.
 */
#include "vanto/core/MacAddress.h"

#include <string>

#include "vanto/core/Exception.h"

namespace vanto {
namespace {

// The value of a hex digit.
std::uint8_t hexValue(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return static_cast<std::uint8_t>(c - u'0');
    }
    if (c >= u'a' && c <= u'f') {
        return static_cast<std::uint8_t>(c - u'a' + 10);
    }
    if (c >= u'A' && c <= u'F') {
        return static_cast<std::uint8_t>(c - u'A' + 10);
    }
    // The constructor checks with isHexDigit first, since a wrong character would otherwise pass
    // as 0 here.
    return 0;
}

bool isHexDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

[[noreturn]] void rejectText(const String& text) {
    throw CException(String("Could not parse mac address '") + text + "'", String(null));
}

}  // namespace

CMacAddress::CMacAddress(const String& text) {
    const std::u16string source = text.toStdU16String();
    std::u16string digits;
    if (source.size() == 17) {
        char16_t separator = 0;
        // One dash anywhere makes the dash the separator. Mixed text such as "00-1A:2B" then
        // yields the part "1A:2B", which fails the length check below.
        if (source.find(u'-') != std::u16string::npos) {
            separator = u'-';
        } else if (source.find(u':') != std::u16string::npos) {
            separator = u':';
        } else {
            rejectText(text);
        }
        std::size_t start = 0;
        for (int part = 0; part < 6; ++part) {
            const std::size_t end = source.find(separator, start);
            const std::size_t length = (end == std::u16string::npos ? source.size() : end) - start;
            // The first five parts must end at a separator and the sixth at the end of the text.
            if (length != 2 || (part < 5) != (end != std::u16string::npos)) {
                rejectText(text);
            }
            digits += source.substr(start, 2);
            // After the sixth part end is npos and start wraps to 0, but the loop is over by then.
            start = end + 1;
        }
    } else if (source.size() == 12) {
        digits = source;
    } else {
        rejectText(text);
    }
    for (const char16_t c : digits) {
        if (!isHexDigit(c)) {
            rejectText(text);
        }
    }
    for (std::size_t i = 0; i < 6; ++i) {
        // The first digit of a pair is the high half: "1A" gives 1 << 4 | 10, which is 26.
        m_bytes[i] =
            static_cast<std::uint8_t>((hexValue(digits[2 * i]) << 4) | hexValue(digits[2 * i + 1]));
    }
}

String CMacAddress::toString() const {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (std::size_t i = 0; i < 6; ++i) {
        if (i > 0) {
            text += '-';
        }
        text += kHex[m_bytes[i] >> 4];
        text += kHex[m_bytes[i] & 0xF];
    }
    return String::copyOf(text.c_str());
}

}  // namespace vanto
