#pragma once

#include <string>
#include <string_view>

class TiXmlElement;

namespace vanto {

// The text of an element and everything inside it in the layout of TinyXML's printer (one tab
// per level, a line feed after each line, "<name />" for an empty element, a lone text child
// on the line of its element), in UTF-8. Unlike that printer, attribute values and texts are
// always escaped completely ("&", "<", ">", quotes, and tab, line feed and carriage return as
// character references) and characters that XML 1.0 cannot hold are left out, so the text is
// always well-formed.
std::string printXmlElement(const TiXmlElement& element);

// The UTF-8 text without the characters that XML 1.0 cannot hold (control characters other
// than tab, line feed and carriage return, U+FFFE and U+FFFF, malformed sequences).
std::string keepXmlCharacters(std::string_view utf8);

}  // namespace vanto
