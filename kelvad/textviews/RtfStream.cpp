#include "kelvad/textviews/RtfStream.h"

#include "vanto/core/CharCodecs.h"

std::string rtfStreamBytes(std::u16string_view text) {
    std::string bytes;
    // At most 9 bytes per unit: "\u65535?" and one spare.
    bytes.reserve(text.size() * 9);
    for (const char16_t unit : text) {
        const std::int32_t byte = vanto::charcodec::cp1252Encode(unit);
        if (byte >= 0) {
            bytes += static_cast<char>(byte);
        } else {
            bytes += "\\u" + std::to_string(static_cast<unsigned>(unit)) + "?";
        }
    }
    return bytes;
}
