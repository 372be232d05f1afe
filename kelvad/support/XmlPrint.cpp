/*
 * Walks a TinyXML tree and appends its text to a string. printNode chooses by node type and hands
 * elements to printElement, which calls printNode for their children, so the recursion is as deep
 * as the tree. Both write to one Output, which refers to the caller's string and, in the chunked
 * form, to the flush function. Attribute values and plain texts pass through appendEscapedXml;
 * CDATA sections and comments are written without escaping.
 */
#include "kelvad/support/XmlPrint.h"

#include <cstring>

#include <tinyxml.h>

namespace {

// Where printed text goes: a string that is handed on in chunks when a flush is given.
struct Output {
    std::string& text;
    std::size_t chunkSize = 0;
    const std::function<void(std::string&)>* flush = nullptr;

    // Called after an element's closing line break, so a piece never ends inside a tag but can be
    // much longer than chunkSize. flush has to empty the text, or the same bytes would be handed
    // on again.
    void maybeFlush() {
        if (flush != nullptr && text.size() > chunkSize) {
            (*flush)(text);
        }
    }
};

void appendIndent(int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth), '\t');
}

void printNode(const TiXmlNode& node, int depth, Output& output);

void printElement(const TiXmlElement& element, int depth, Output& output) {
    std::string& out = output.text;
    appendIndent(depth, out);
    out += '<';
    out += element.Value();
    for (const TiXmlAttribute* attribute = element.FirstAttribute(); attribute != nullptr;
         attribute = attribute->Next()) {
        out += ' ';
        out += attribute->Name();
        out += "=\"";
        appendEscapedXml(attribute->Value(), out);
        out += '"';
    }
    const TiXmlNode* first = element.FirstChild();
    if (first == nullptr) {
        out += " />\n";
        output.maybeFlush();
        return;
    }
    out += '>';
    const TiXmlText* text = first->ToText();
    // A lone text stays on the line of its element, since line breaks and tabs around it would
    // become part of its content. A CDATA section or several children get lines of their own.
    if (first == element.LastChild() && text != nullptr && !text->CDATA()) {
        appendEscapedXml(text->Value(), out);
    } else {
        out += '\n';
        for (const TiXmlNode* child = first; child != nullptr; child = child->NextSibling()) {
            printNode(*child, depth + 1, output);
        }
        appendIndent(depth, out);
    }
    out += "</";
    out += element.Value();
    out += ">\n";
    output.maybeFlush();
}

void printNode(const TiXmlNode& node, int depth, Output& output) {
    std::string& out = output.text;
    switch (node.Type()) {
        // A document prints nothing of its own, so its children keep the same depth.
        case TiXmlNode::TINYXML_DOCUMENT:
            for (const TiXmlNode* child = node.FirstChild(); child != nullptr;
                 child = child->NextSibling()) {
                printNode(*child, depth, output);
            }
            break;
        case TiXmlNode::TINYXML_ELEMENT:
            printElement(*node.ToElement(), depth, output);
            break;
        case TiXmlNode::TINYXML_TEXT: {
            const TiXmlText& text = *node.ToText();
            appendIndent(depth, out);
            if (text.CDATA()) {
                // "]]>" cannot stand inside one section: split it across two.
                out += "<![CDATA[";
                // The cut falls between "]]" and ">": the text "a]]>b" becomes one section with
                // "a]]" and one with ">b", which together read as the same text.
                const char* value = text.Value();
                for (const char* end; (end = std::strstr(value, "]]>")) != nullptr;
                     value = end + 2) {
                    out.append(value, end + 2);
                    out += "]]><![CDATA[";
                }
                out += value;
                out += "]]>";
            } else {
                appendEscapedXml(text.Value(), out);
            }
            out += '\n';
            break;
        }
        case TiXmlNode::TINYXML_COMMENT:
            appendIndent(depth, out);
            out += "<!--";
            out += node.Value();
            out += "-->\n";
            break;
        default:
            // Declarations and unknown markup belong before the root; they are not printed.
            break;
    }
}

}  // namespace

// text must not be null. clean marks the start of what is not yet copied: in "a&b" the "&" sends
// out "a" and the entity and moves clean to "b", which the last line adds. Plain characters go on
// with the loop through the default case.
void appendEscapedXml(const char* text, std::string& out) {
    const char* clean = text;
    for (const char* p = text; *p != 0; ++p) {
        const char* entity = nullptr;
        switch (*p) {
            case '&':
                entity = "&amp;";
                break;
            case '<':
                entity = "&lt;";
                break;
            case '>':
                entity = "&gt;";
                break;
            case '"':
                entity = "&quot;";
                break;
            case '\'':
                entity = "&apos;";
                break;
            case '\t':
                entity = "&#x09;";
                break;
            case '\n':
                entity = "&#x0A;";
                break;
            case '\r':
                entity = "&#x0D;";
                break;
            default:
                continue;
        }
        out.append(clean, p);
        out += entity;
        clean = p + 1;
    }
    out += clean;
}

void printXml(const TiXmlNode& node, std::string& out) {
    Output output{out};
    printNode(node, 0, output);
}

// Text already in out is handed on with the first piece. The last flush runs even when nothing is
// left.
void printXml(const TiXmlNode& node, std::string& out, std::size_t chunkSize,
              const std::function<void(std::string&)>& flush) {
    Output output{out, chunkSize, &flush};
    printNode(node, 0, output);
    flush(out);
}

std::string printXml(const TiXmlNode& node) {
    std::string out;
    printXml(node, out);
    return out;
}
