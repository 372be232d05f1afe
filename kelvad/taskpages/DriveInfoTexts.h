#pragma once
// The lines of the drive and medium information tree as texts: a key's text in the current
// language (English by default) with its placeholders filled in, yes and no, byte counts.
// GUI thread (the localizer and the application's number format).

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "kelvad/taskpages/DriveInfoItems.h"

namespace kelvat {

using InfoValues = std::initializer_list<std::pair<std::u16string_view, std::u16string>>;

// The key's text with every occurrence of each placeholder replaced by its value.
SInfoItem infoItem(const char* key, const char16_t* english, InfoValues values = {});
// An item of a byte count: the count through the number format in %CAPACITYBYTE%, its size
// with two decimals and its unit in %CAPACITY%.
SInfoItem bytesInfoItem(const char* key, const char16_t* english, std::int64_t bytes);
// "Yes" or "No" in the current language.
std::u16string yesNoText(bool value);
// A text of ASCII characters.
std::u16string asciiText(const char* text);

}  // namespace kelvat
