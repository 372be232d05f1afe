#pragma once
// The medium panel's texts: looked up by key with the English default, placeholders filled.

#include <string>
#include <string_view>

#include "vorx/Text.h"

namespace kelvat {

// The key's text in the current language, english when the language has none.
std::u16string mediaInfoText(const char* key, const char16_t* english);
// text with every placeholder replaced by value.
std::u16string replacePlaceholder(std::u16string text, std::u16string_view placeholder,
                                  const std::u16string& value);
// The UTF-16 text of an engine text object, empty for none.
std::u16string engineText(vorx::IString* object);

}  // namespace kelvat
