#pragma once

#include <string>
#include <string_view>

namespace bckprj {

// UTF-8 bytes as UTF-16 text, through the framework's converter.
std::u16string utf8ToWide(std::string_view utf8);
// UTF-16 text as UTF-8 bytes, through the framework's converter.
std::string wideToUtf8(std::u16string_view utf16);
// Text of the system code page (Windows-1252) as UTF-8, and back; characters the code page
// lacks become "?".
std::string ansiToUtf8(std::string_view ansi);
std::string utf8ToAnsi(std::string_view utf8);
// A copy of the text with every occurrence of one byte replaced by another.
std::string replaceChar(std::string_view text, char find, char replacement);

}  // namespace bckprj
