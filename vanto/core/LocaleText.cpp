/*
 * Decodes multibyte text one character at a time with mbrtowc, collecting UTF-32 units from which
 * the String is built.
 */
#include "vanto/core/LocaleText.h"

#include <cstring>
#include <cwchar>
#include <string>

namespace vanto {

String fromLocaleText(std::string_view text) {
    std::u32string decoded;
    std::mbstate_t state{};
    std::size_t at = 0;
    while (at < text.size()) {
        wchar_t c = 0;
        const std::size_t used = std::mbrtowc(&c, text.data() + at, text.size() - at, &state);
        // mbrtowc reports errors as -1 and -2 cast to size_t, which exceed the remaining length,
        // so one comparison catches both.
        if (used == 0 || used > text.size() - at) {
            // A zero byte, an invalid or a truncated sequence: one byte as Latin-1.
            decoded.push_back(static_cast<unsigned char>(text[at]));
            // The conversion state is unspecified after an invalid sequence and must be reset
            // before decoding goes on.
            state = std::mbstate_t{};
            ++at;
            continue;
        }
        decoded.push_back(static_cast<char32_t>(c));
        at += used;
    }
    return String::fromUTF32(reinterpret_cast<const std::uint32_t*>(decoded.data()),
                             static_cast<std::int32_t>(decoded.size()));
}

char32_t localeCharacter(const char* text) {
    if (!text || !*text) {
        return 0;
    }
    const String decoded = fromLocaleText(text);
    if (decoded.getLength() != 1) {
        return 0;
    }
    return decoded->charAt(0);
}

}  // namespace vanto
