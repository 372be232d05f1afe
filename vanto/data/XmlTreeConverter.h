#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vanto/core/String.h"
#include "vanto/data/XmlNode.h"

namespace vanto {

// Turns a tree of nodes into the TinyXML tree that the document's printer writes, refusing
// with CError whatever would not read back as the same tree:
// - node kinds without a text form (document, unknown markup, declaration):
//   "unknown CxmlNode Type";
// - element and attribute names that are no XML names;
// - comments that hold "--" or end in "-", CDATA that holds "]]>";
// - characters that XML cannot carry at all, raw or as references (controls other than tab,
//   line feed and carriage return, U+FFFE, U+FFFF, unpaired surrogates), and carriage returns
//   in comments and CDATA, where no reference can stand and a reader turns them into line
//   feeds: the message names the node by its path, such as "/settings/group/@name" or
//   "/settings/value/text()";
// - elements nested deeper than the loader reads.
// One converter per save; not shared between threads.
class CXmlTreeConverter {
public:
    std::unique_ptr<TiXmlNode> convert(const CXmlNode& node);

private:
    // The text as UTF-8 after checking its characters; what names it in messages. Verbatim
    // texts (comments, CDATA) cannot hold references, so a carriage return cannot be kept.
    std::string checkedUTF8(const String& text, const std::string& what,
                            bool verbatim = false) const;
    std::string pathOf(const std::string& last) const;

    std::vector<std::string> m_elements;
};

}  // namespace vanto
