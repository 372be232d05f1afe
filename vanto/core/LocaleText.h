#pragma once

#include <string_view>

#include "vanto/core/String.h"

namespace vanto {

// Text that the C library produced in its current locale (the multibyte encoding of
// LC_CTYPE), such as numbers from printf. A byte that does not decode is taken as Latin-1.
String fromLocaleText(std::string_view text);

// The one character that a short locale text (a decimal point or a sign from localeconv)
// stands for; 0 when the text is empty or is more than one character.
char32_t localeCharacter(const char* text);

}  // namespace vanto
