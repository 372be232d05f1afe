/*
 * Turns a text key and its values into one collapsed, childless tree item; byte counts take the
 * same path with two placeholders filled.
 */
#include "kelvad/taskpages/DriveInfoTexts.h"

#include <cstring>

#include "kelvad/mediainfo/MediaInfoTexts.h"
#include "kelvad/util/FormatHelpers.h"

namespace kelvat {

SInfoItem infoItem(const char* key, const char16_t* english, InfoValues values) {
    std::u16string text = mediaInfoText(key, english);
    // Placeholders are filled one after another, so a later one is also replaced inside values
    // already put in.
    for (const auto& [placeholder, value] : values) {
        text = replacePlaceholder(std::move(text), placeholder, value);
    }
    return {std::move(text), false, {}};
}

SInfoItem bytesInfoItem(const char* key, const char16_t* english, std::int64_t bytes) {
    return infoItem(
        key, english,
        {{u"%CAPACITYBYTE%", formatNumber(bytes)}, {u"%CAPACITY%", formatSize(bytes, 2)}});
}

std::u16string yesNoText(bool value) {
    return value ? mediaInfoText("Global.YesNo.Yes", u"Yes")
                 : mediaInfoText("Global.YesNo.No", u"No");
}

std::u16string asciiText(const char* text) {
    // Each byte widens to one UTF-16 unit, which is right only for ASCII; strlen needs a non-null,
    // terminated text.
    return std::u16string(text, text + std::strlen(text));
}

}  // namespace kelvat
