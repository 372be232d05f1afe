#include "vanto/gui/Color.h"

#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"

namespace vanto {

std::uint32_t CColor::parse(const String& text) {
    const std::u16string units = text.isNull() ? std::u16string() : text.toStdU16String();
    std::uint32_t n = 0;
    bool valid = units.size() == 7 && units[0] == u'#';
    for (std::size_t i = 1; valid && i < units.size(); ++i) {
        const char16_t c = units[i];
        std::uint32_t digit = 0;
        if (c >= u'0' && c <= u'9') {
            digit = c - u'0';
        } else if (c >= u'a' && c <= u'f') {
            digit = c - u'a' + 10;
        } else if (c >= u'A' && c <= u'F') {
            digit = c - u'A' + 10;
        } else {
            valid = false;
        }
        n = n << 4 | digit;
    }
    if (!valid) {
        throw CParseError(lookupText("vanto.CColor.parseError", "Error parsing color value."));
    }
    return (n & 0xFF) << 16 | (n & 0xFF00) | n >> 16;
}

}  // namespace vanto
