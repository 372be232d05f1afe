/*
 * Converts text between TagLib strings and framework strings, by single bytes when each character
 * fits in one and through UTF-8 otherwise.
 */
#include "filetag/TagLibText.h"

#include <algorithm>

namespace filetag::taglib {

vanto::String fromTagLibString(const TagLib::String& text) {
    if (text.isEmpty()) {
        return vanto::String();
    }
    // wchar_t is signed on some platforms, so the lower bound is tested as well.
    const bool eightBit =
        std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= 0 && c < 256; });
    if (eightBit) {
        const std::string bytes = text.to8Bit(false);
        return vanto::String(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    }
    const std::string utf8 = text.to8Bit(true);
    return vanto::String::fromUTF8Bytes(utf8);
}

TagLib::String toTagLibString(const vanto::String& text) {
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

}  // namespace filetag::taglib
