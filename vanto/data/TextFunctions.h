#pragma once

#include <cstddef>
#include <cstdint>

#include "vanto/core/String.h"

namespace vanto {

// The text for a URL: its UTF-8 bytes, ASCII letters, digits and "-._~" as they are, every
// other byte as "%" and two upper-case hex digits.
String percentEncode(const String& text);

// Comparisons of zero-terminated texts without regard to case; -1, 0 or 1. A text that ends
// where the other goes on is the smaller.
//
// Units are lower-cased with the C library's tolower (units above 0xFF stay as they are) and
// ordered by their low bytes read as signed bytes; units whose low bytes agree are ordered by
// their whole values, so that texts that differ never compare equal.
int compareTextNoCaseWide(const char16_t* a, const char16_t* b);
// The same on bytes. A limit of 0 or more compares at most that many bytes; a negative limit
// (the usual -1) compares the whole texts.
int compareTextNoCase(const char* a, const char* b, std::int32_t limit = -1);
// Units folded through the character table's lower-case mapping and compared as unsigned
// 16-bit numbers.
int compareTextFolded(const char16_t* a, const char16_t* b);

// The number of bytes before the terminating zero.
std::size_t textLength(const char* text);

}  // namespace vanto
