#pragma once
// Printing of TinyXML trees as the run report and the error elements store them: one tab per
// level, "\n" line breaks, an element whose only child is a text on one line, an element
// without children as "<name ... />", no XML declaration.
//
// TinyXML's own printer passes a text that begins with "&#x" through unescaped up to the next
// ";", so a text such as "&#x<b>" would reach the file as markup. This printer escapes every
// text the same way: & < > " ' as entities, tab, line feed and carriage return as character
// references (so they survive reading the file back), bytes from 0x80 as they are.

#include <cstddef>
#include <functional>
#include <string>

class TiXmlNode;

// Appends the node and everything below it.
void printXml(const TiXmlNode& node, std::string& out);
// The same, handing the text to flush whenever more than chunkSize bytes are waiting (and once
// at the end); flush empties the text it gets.
void printXml(const TiXmlNode& node, std::string& out, std::size_t chunkSize,
              const std::function<void(std::string&)>& flush);
std::string printXml(const TiXmlNode& node);
// Appends the text with the escaping above.
void appendEscapedXml(const char* text, std::string& out);
