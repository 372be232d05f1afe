#pragma once
// Small text helpers of the main program: the UTC time text of the run report, UTF-8 and
// UTF-16 conversions, XML text and name cleaning, the percent escaping of error texts and the
// file URL of a path.

#include <string>
#include <string_view>

// The current time in UTC as "%04d-%02d-%02d %02d:%02d:%02d".
std::string utcTimestampText();

// UTF-8 from UTF-16; an unpaired surrogate is skipped.
std::string wstringToUtf8(std::u16string_view text);
// UTF-16 from UTF-8; bytes that start no well-formed sequence are skipped.
std::u16string utf8ToWstring(std::string_view text);

// The text with every invalid UTF-8 sequence (one byte) and every character that XML 1.0 does
// not allow (allowed: tab, LF, CR, U+0020-U+D7FF, U+E000-U+FFFD, U+10000-U+10FFFF) replaced by
// the replacement byte, or removed when it is 0. changed (may be null) tells whether anything
// was replaced or removed.
std::string sanitizeXmlText(std::string_view text, char replacement, bool* changed = nullptr);

// A valid XML name made of the text: sanitized as above, then every character that may not
// stand at its place in a name becomes "_"; an empty text gives "_". One colon is kept (it
// separates a namespace prefix) when a name part stands on both sides of it.
std::string sanitizeXmlName(std::string_view text, bool* changed = nullptr);

// Backslashes become "/"; ASCII letters, digits and - _ . ! ~ * ' ( ) blank / : stay; every
// other UTF-16 unit becomes "%" and at least two upper-case hexadecimal digits of its value.
std::u16string percentEscapeText(std::u16string_view text);

// A path as "file:" URL text: texts of fewer than two characters stay as they are; "\\server\x"
// gives "file:/" and the path without its first character, a drive path "file:///" and the
// path; then every backslash becomes "/". An absolute POSIX path gives "file://" and the path
// as it is ("/a\b" gives "file:///a\b": a backslash is a character of POSIX names).
std::u16string pathToFileUrl(std::u16string_view path);
