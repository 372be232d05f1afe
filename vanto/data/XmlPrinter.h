#pragma once

#include <tinyxml.h>

#include <cstdint>
#include <string>

#include "vanto/data/XmlDocument.h"
#include "vanto/data/XmlEncoding.h"

namespace vanto {

// Prints a TinyXML tree as UTF-8 text, one node per line:
// - an element without children as "<name attributes />";
// - an element that holds a text (not CDATA) among its children, on one line with all its
//   content: "<p>Hello <b>bold</b> world</p>", so that no white space is added to its texts;
// - any other element as its start tag, the children one level deeper, its end tag;
// - CDATA, comments and other markup as they are.
// Markup characters are always escaped ("&" included). Bytes below 32 become "&#xHH;",
// except that tabs and line feeds of texts stay as they are while escape mode is on (in
// attribute values a reader would turn them into spaces; a raw carriage return in any text
// would read back as a line feed).
// Characters the target encoding lacks become "&#xH;" in texts and attribute values and are
// refused (CError) in names, comments, CDATA and other markup.
class CXmlDocument::CXmlPrinter : public TiXmlVisitor {
public:
    CXmlPrinter(const std::string& indent, const std::string& lineBreak, bool escapeMode,
                const CXmlTargetEncoding& target);

    bool VisitEnter(const TiXmlDocument& document) override;
    bool VisitExit(const TiXmlDocument& document) override;
    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* firstAttribute) override;
    bool VisitExit(const TiXmlElement& element) override;
    bool Visit(const TiXmlDeclaration& declaration) override;
    bool Visit(const TiXmlText& text) override;
    bool Visit(const TiXmlComment& comment) override;
    bool Visit(const TiXmlUnknown& unknown) override;

    const std::string& getOutput() const { return m_output; }

private:
    void appendIndent();
    void appendLineBreak();
    // The text with markup escaped; tabs and line feeds kept when simple is set.
    void appendEscaped(const std::string& text, bool simple);
    // The text as it is, which must hold only characters of the target encoding.
    void appendRaw(const std::string& text);

    std::string m_output;
    std::string m_indent;
    std::string m_lineBreak;
    std::int32_t m_depth = 0;
    // Elements entered within mixed content: while above 0, nothing is indented or broken.
    std::int32_t m_inline = 0;
    bool m_escapeMode;
    const CXmlTargetEncoding& m_target;
};

}  // namespace vanto
