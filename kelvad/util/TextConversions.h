#pragma once
// Conversions between the text types of the main program (CString and the wide standard
// string are UTF-16, the narrow standard string UTF-8, and the framework's vanto::String),
// locale comparison, GUID texts and the archive times of the backups. The UTF-8 and UTF-16
// conversions, the XML cleaning, the percent escaping and the UTC time text come with
// kelvad/support/TextHelpers.h. Stateless; any thread.

#include <cstdint>
#include <string>

#include "kelvad/support/TextHelpers.h"
#include "kelvad/util/FormatHelpers.h"
#include "vanto/core/String.h"

// The framework text as UTF-16.
std::u16string cstringFromString(const vanto::String& text);
// Every code point through the simple lower-case mapping of the character table; unpaired
// surrogates are dropped.
std::u16string toLowerUnicode(const std::u16string& text);
// -1, 0 or 1 by the user locale's collation (LC_COLLATE), ignoring case unless caseSensitive.
int compareTextLocale(const std::u16string& a, const std::u16string& b, bool caseSensitive);
// A new random GUID as 36 lower-case hexadecimal characters with dashes, no braces; empty when
// none can be made.
std::u16string createGuidString();
// Nanoseconds since 1900-01-01 UTC of a FILETIME: 0 before 1900, clamped to the largest count
// whose product with 100 fits 64 bits.
std::int64_t fileTimeToNs1900(FileTimeValue fileTime);
// The FILETIME of nanoseconds since 1900.
FileTimeValue ns1900ToFileTime(std::int64_t nanoseconds);
