/*
 * Turns a TinyXML tree into UTF-8 text as TinyXML walks it and calls the visitor methods in
 * document order. Each call appends to one output string, through appendEscaped for texts and
 * attribute values and through appendRaw for whatever cannot contain references. Two counters
 * shape the layout: m_depth sets the indentation, and m_inline switches indentation and line
 * breaks off within mixed content. VisitEnter raises one of them for an element with children, and
 * VisitExit has to lower the same one. The output stays UTF-8; the target encoding only decides
 * which characters may stand as they are.
 */
#include "vanto/data/XmlPrinter.h"

#include <cstdio>

#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"

namespace vanto {
namespace {

// The format takes one unsigned hexadecimal number. Even eight digits fit the buffer: "&#x", the
// digits, ";" and the final zero make 13 bytes.
void appendReference(std::string& out, const char* format, std::uint32_t codePoint) {
    char reference[16];
    std::snprintf(reference, sizeof reference, format, static_cast<unsigned>(codePoint));
    out += reference;
}

// Whether one of the element's children is a text that is not CDATA: then the element holds
// mixed content, where white space added around its children would become part of the text.
bool holdsText(const TiXmlElement& element) {
    for (const TiXmlNode* child = element.FirstChild(); child; child = child->NextSibling()) {
        if (child->ToText() && !child->ToText()->CDATA()) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The indent and line break are copied, but the target is kept by reference and must outlive the
// printer.
CXmlDocument::CXmlPrinter::CXmlPrinter(const std::string& indent, const std::string& lineBreak,
                                       bool escapeMode, const CXmlTargetEncoding& target)
    : m_indent(indent), m_lineBreak(lineBreak), m_escapeMode(escapeMode), m_target(target) {}

void CXmlDocument::CXmlPrinter::appendIndent() {
    if (m_inline > 0) {
        return;
    }
    // At depth 2 with an indent of two spaces, this adds four spaces.
    for (std::int32_t i = 0; i < m_depth; ++i) {
        m_output += m_indent;
    }
}

void CXmlDocument::CXmlPrinter::appendLineBreak() {
    if (m_inline > 0) {
        return;
    }
    m_output += m_lineBreak;
}

void CXmlDocument::CXmlPrinter::appendEscaped(const std::string& text, bool simple) {
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        switch (byte) {
            case '&':
                // Always escaped: a text that holds "&#x41;" must read back as that text.
                m_output += "&amp;";
                break;
            case '<':
                m_output += "&lt;";
                break;
            case '>':
                m_output += "&gt;";
                break;
            case '"':
                m_output += "&quot;";
                break;
            case '\'':
                m_output += "&apos;";
                break;
            default:
                // Bytes from 0x80 up belong to multi-byte sequences, so the whole character is
                // decoded before the target is asked. For an ASCII target, U+00E9 becomes
                // "&#xE9;".
                if (byte >= 0x80) {
                    const std::size_t start = i;
                    const std::uint32_t codePoint = nextUTF8CodePoint(text, i);
                    if (m_target.canWrite(codePoint)) {
                        m_output.append(text, start, i - start);
                    } else {
                        appendReference(m_output, "&#x%X;", codePoint);
                    }
                    // nextUTF8CodePoint has already moved i past the sequence; the increment below
                    // the switch would skip a byte of the next character.
                    continue;
                }
                // Carriage returns are always references: a reader turns a raw one into a
                // line feed.
                if (byte < 32 && !(simple && (byte == '\t' || byte == '\n'))) {
                    appendReference(m_output, "&#x%02X;", byte);
                } else {
                    m_output += static_cast<char>(byte);
                }
        }
        ++i;
    }
}

// The whole text is checked before any of it is added, so a refused text leaves no part of itself
// in the output.
void CXmlDocument::CXmlPrinter::appendRaw(const std::string& text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t codePoint = nextUTF8CodePoint(text, i);
        if (!m_target.canWrite(codePoint)) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(codePoint));
            throw CError(lookupText(String(u"vanto.CXmlDocument.CharacterNotInEncoding"),
                                    String(u"The character %CHAR% cannot be written in the "
                                           u"document's encoding here."))
                             .replaceAll(String(u"%CHAR%"), String::fromUTF8(code)));
        }
    }
    m_output += text;
}

// TinyXML goes on to the children only when true is returned. The depth stays 0, so top-level
// nodes are not indented.
bool CXmlDocument::CXmlPrinter::VisitEnter(const TiXmlDocument& /*document*/) {
    return true;
}

bool CXmlDocument::CXmlPrinter::VisitExit(const TiXmlDocument& /*document*/) {
    return true;
}

bool CXmlDocument::CXmlPrinter::VisitEnter(const TiXmlElement& element,
                                           const TiXmlAttribute* firstAttribute) {
    // This runs before m_inline is raised, so an element with mixed content still has its own
    // start tag indented.
    appendIndent();
    m_output += '<';
    appendRaw(element.ValueStr());
    for (const TiXmlAttribute* attribute = firstAttribute; attribute;
         attribute = attribute->Next()) {
        m_output += ' ';
        appendRaw(attribute->NameTStr());
        // Single quotes around a value that holds double quotes, as TinyXML writes it.
        const char quote = attribute->ValueStr().find('"') == std::string::npos ? '"' : '\'';
        m_output += '=';
        m_output += quote;
        // Both kinds of quotes are escaped in the value, so it cannot end the attribute early
        // whichever quote surrounds it.
        appendEscaped(attribute->ValueStr(), false);
        m_output += quote;
    }
    if (!element.FirstChild()) {
        m_output += " />";
        appendLineBreak();
    } else if (m_inline > 0 || holdsText(element)) {
        m_output += '>';
        ++m_inline;
    } else {
        m_output += '>';
        appendLineBreak();
        ++m_depth;
    }
    return true;
}

bool CXmlDocument::CXmlPrinter::VisitExit(const TiXmlElement& element) {
    // VisitEnter has already written the complete tag and raised no counter, so there is nothing
    // to close or lower.
    if (!element.FirstChild()) {
        return true;
    }
    if (m_inline > 0) {
        // This element holds mixed content or lies within it.
        --m_inline;
    } else {
        // Lowered before indenting, so that the end tag lines up with its start tag.
        --m_depth;
        appendIndent();
    }
    m_output += "</";
    appendRaw(element.ValueStr());
    m_output += '>';
    appendLineBreak();
    return true;
}

bool CXmlDocument::CXmlPrinter::Visit(const TiXmlDeclaration& declaration) {
    appendIndent();
    m_output += "<?xml ";
    const std::pair<const char*, const char*> attributes[] = {
        {"version", declaration.Version()},
        {"encoding", declaration.Encoding()},
        {"standalone", declaration.Standalone()}};
    for (const auto& [name, value] : attributes) {
        // A missing or empty attribute is left out. Each one written brings its own trailing
        // space, so a version of 1.0 alone gives <?xml version="1.0" ?>.
        if (value && *value) {
            m_output += name;
            m_output += "=\"";
            appendRaw(value);
            m_output += "\" ";
        }
    }
    m_output += "?>";
    appendLineBreak();
    return true;
}

bool CXmlDocument::CXmlPrinter::Visit(const TiXmlText& text) {
    if (text.CDATA()) {
        appendIndent();
        m_output += "<![CDATA[";
        appendRaw(text.ValueStr());
        m_output += "]]>";
        appendLineBreak();
    } else {
        // Texts are always within mixed content (see holdsText), on the line of their element.
        appendEscaped(text.ValueStr(), m_escapeMode);
    }
    return true;
}

bool CXmlDocument::CXmlPrinter::Visit(const TiXmlComment& comment) {
    appendIndent();
    m_output += "<!--";
    appendRaw(comment.ValueStr());
    m_output += "-->";
    appendLineBreak();
    return true;
}

// TinyXML keeps the content without its angle brackets, so they are put back here.
bool CXmlDocument::CXmlPrinter::Visit(const TiXmlUnknown& unknown) {
    appendIndent();
    m_output += '<';
    appendRaw(unknown.ValueStr());
    m_output += '>';
    appendLineBreak();
    return true;
}

}  // namespace vanto
