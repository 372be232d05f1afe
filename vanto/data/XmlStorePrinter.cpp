#include "vanto/data/XmlStorePrinter.h"

#include <tinyxml.h>

#include <cstdint>

namespace vanto {
namespace {

// The length of the UTF-8 sequence at text[i] and its code point; 0 for a malformed one.
std::size_t decodeUtf8(std::string_view text, std::size_t i, std::uint32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    std::size_t length;
    if (lead < 0x80) {
        code = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) {
        return 0;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        code = code << 6 | (byte(i + k) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF) {
        return 0;
    }
    return length;
}

bool isXmlCharacter(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Appends the text escaped for an attribute value or a text node.
void appendEscaped(std::string& out, std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t code = 0;
        const std::size_t length = decodeUtf8(text, i, code);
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
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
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
                if (isXmlCharacter(code)) {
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
            if (first->ToText() != nullptr && element.LastChild() == first &&
                !first->ToText()->CDATA()) {
                m_simpleText = true;
            } else {
                lineBreak();
            }
        }
        ++m_depth;
        return true;
    }

    bool VisitExit(const TiXmlElement& element) override {
        --m_depth;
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
        if (isXmlCharacter(code)) {
            result.append(utf8.substr(i, length));
        }
        i += length;
    }
    return result;
}

}  // namespace vanto
