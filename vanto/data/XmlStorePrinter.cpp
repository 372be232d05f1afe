/*
 * Serialises a TinyXML element tree to text by walking it with a visitor, and filters plain
 * strings down to the characters XML can hold. printXmlElement hands a CPrinter to element.Accept,
 * and TinyXML then calls VisitEnter, the visits of the children and VisitExit in document order.
 * These calls share the output string, the current depth and the simple-text flag, so one printer
 * serves one walk. Attribute values and ordinary text pass through appendEscaped, which, like
 * keepXmlCharacters, steps through the bytes with decodeUtf8.
 */
#include "vanto/data/XmlStorePrinter.h"

#include <tinyxml.h>

#include <cstdint>
#include <optional>

#include "vanto/data/XmlCharacters.h"

namespace vanto {
namespace {

// The length of the UTF-8 sequence at text[i] and its code point; 0 for a malformed one.
std::size_t decodeUtf8(std::string_view text, std::size_t i, std::uint32_t& code) {
    std::size_t next = i;
    const std::optional<std::uint32_t> decoded = decodeUTF8(text, next);
    // A code of 0 does not by itself mean failure, since a NUL byte has that value too; callers
    // must test the returned length.
    code = decoded.value_or(0);
    return next - i;
}

// Appends the text escaped for an attribute value or a text node.
void appendEscaped(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t code = 0;
        const std::size_t length = decodeUtf8(text, i, code);
        // A malformed sequence is dropped one byte at a time, so reading picks up again at the
        // next valid one.
        if (length == 0) {
            ++i;
            continue;
        }
        switch (code) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            // Escaping ">" keeps "]]>" from appearing in a text node, where XML forbids it.
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            // An XML parser turns a raw tab or line break in an attribute value into a space; as
            // character references they survive being read back.
            case '\t':
                out += "&#x09;";
                break;
            case '\n':
                out += "&#x0A;";
                break;
            case '\r':
                out += "&#x0D;";
                break;
            default:
                if (isXmlChar(code)) {
                    out.append(text.substr(i, length));
                }
                break;
        }
        i += length;
    }
}

class CPrinter : public TiXmlVisitor {
public:
    std::string text;

    bool VisitEnter(const TiXmlElement& element, const TiXmlAttribute* attribute) override {
        indent();
        text += '<';
        text += element.Value();
        for (; attribute != nullptr; attribute = attribute->Next()) {
            text += ' ';
            text += attribute->Name();
            text += "=\"";
            appendEscaped(text, attribute->ValueStr());
            text += '"';
        }
        const TiXmlNode* first = element.FirstChild();
        if (first == nullptr) {
            text += " />";
            lineBreak();
        } else {
            text += '>';
            // White space added around a lone text would become part of it, so "<b>x</b>" stays on
            // one line. The text must be the only child: no other node is then visited while the
            // flag is set.
            if (first->ToText() != nullptr && element.LastChild() == first &&
                !first->ToText()->CDATA()) {
                m_simpleText = true;
            } else {
                lineBreak();
            }
        }
        // The depth rises for an empty element as well, because TinyXML calls VisitExit for it too
        // and that call lowers the depth again.
        ++m_depth;
        return true;
    }

    bool VisitExit(const TiXmlElement& element) override {
        --m_depth;
        // Mirrors the test in VisitEnter: a childless element already ended with " />" and needs
        // no end tag.
        if (element.FirstChild() != nullptr) {
            if (m_simpleText) {
                m_simpleText = false;
            } else {
                indent();
            }
            text += "</";
            text += element.Value();
            text += '>';
            lineBreak();
        }
        return true;
    }

    bool Visit(const TiXmlText& node) override {
        if (node.CDATA()) {
            indent();
            text += "<![CDATA[";
            text += node.Value();
            text += "]]>";
            lineBreak();
        } else if (m_simpleText) {
            appendEscaped(text, node.ValueStr());
        } else {
            indent();
            appendEscaped(text, node.ValueStr());
            lineBreak();
        }
        return true;
    }

    bool Visit(const TiXmlDeclaration& node) override {
        indent();
        // With a null file, TinyXML's Print writes to the string alone.
        node.Print(nullptr, 0, &text);
        lineBreak();
        return true;
    }

    bool Visit(const TiXmlComment& node) override {
        indent();
        text += "<!--";
        text += node.Value();
        text += "-->";
        lineBreak();
        return true;
    }

    bool Visit(const TiXmlUnknown& node) override {
        indent();
        text += '<';
        text += node.Value();
        text += '>';
        lineBreak();
        return true;
    }

private:
    void indent() { text.append(m_depth, '\t'); }
    void lineBreak() { text += '\n'; }

    int m_depth = 0;
    bool m_simpleText = false;
};

}  // namespace

std::string printXmlElement(const TiXmlElement& element) {
    CPrinter printer;
    element.Accept(&printer);
    // The text is a member, so a plain return would copy it.
    return std::move(printer.text);
}

std::string keepXmlCharacters(std::string_view utf8) {
    std::string result;
    result.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        std::uint32_t code = 0;
        const std::size_t length = decodeUtf8(utf8, i, code);
        if (length == 0) {
            ++i;
            continue;
        }
        // A valid sequence can still be a forbidden character: "a", the byte 0x01 and "b" give
        // "ab".
        if (isXmlChar(code)) {
            result.append(utf8.substr(i, length));
        }
        i += length;
    }
    return result;
}

}  // namespace vanto
