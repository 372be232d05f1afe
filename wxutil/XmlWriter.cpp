/*
 * Serialises wx XML nodes as UTF-8 into a string that can be emptied into a stream block by block.
 * CXmlTreeWriter does this both for whole documents and for CXmlStreamWriter, whose caller hands
 * over nodes one at a time. Its stack of open elements decides the indentation and the form of
 * each end tag. The first failure is remembered and makes finish() answer false; finish() is also
 * what closes elements left open and sends the last block. Documents in another encoding or with a
 * document type go to wx's own Save.
 */
#include "wxutil/XmlWriter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

#include <wx/mstream.h>

namespace wxutil {
namespace {

static_assert(wxUSE_UNICODE_WCHAR && sizeof(wchar_t) == 4,
              "the writer reads wx strings as UTF-32 code units");

// A threshold, not a limit: the buffer is tested between nodes and can grow past 1048576 bytes
// before it is sent.
constexpr std::size_t kXmlWriterBlock = std::size_t{1} << 20;

// kNone serves names, comments, CDATA and text marked as needing no conversion; kAttribute escapes
// all that kText does and more.
enum class EXmlEscape { kNone, kText, kAttribute };

// Appends the code point as UTF-8; false for surrogates and values beyond Unicode.
bool appendXmlUtf8(std::string& out, std::uint32_t c) {
    // 0xE9 becomes C3 A9, from 0xC0 | 3 and 0x80 | 0x29; 0x20AC takes three bytes, E2 82 AC.
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        // Tested before the first push_back, so a refused value leaves out unchanged.
        if (c >= 0xD800 && c <= 0xDFFF) {
            return false;
        }
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c <= 0x10FFFF) {
        out.push_back(char(0xF0 | (c >> 18)));
        out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        return false;
    }
    return true;
}

}  // namespace

// Writes nodes with wx's bytes; elements can stay open for children handed one at a time.
class CXmlTreeWriter {
public:
    // Without a stream everything stays in out. Neither is owned, and both must outlive the
    // writer.
    CXmlTreeWriter(std::string& out, int indentStep, wxOutputStream* stream)
        : m_out(out), m_indentStep(indentStep), m_stream(stream) {}

    void declaration(const wxString& version, const wxString& encoding) {
        literal("<?xml version=\"");
        text(version, EXmlEscape::kNone);
        literal("\" encoding=\"");
        text(encoding, EXmlEscape::kNone);
        literal("\"?>\n");
    }

    bool writeDocument(const wxXmlDocument& document) {
        declaration(document.GetVersion(), document.GetFileEncoding());
        const wxXmlNode* top = document.GetDocumentNode();
        for (const wxXmlNode* node = top != nullptr ? top->GetChildren() : nullptr;
             node != nullptr && m_ok; node = node->GetNext()) {
            writeTopNode(*node);
        }
        return finish();
    }

    // A node at the top, outside every element, or inside the element open last.
    void writeTopNode(const wxXmlNode& node) {
        // At the top a line break follows each node; inside an element it comes before the node,
        // from beginChild.
        if (m_open.empty()) {
            writeNode(node, 0);
            literal("\n");
        } else {
            writeChild(node);
        }
    }

    // The element's start tag and its children; it stays open for more.
    void openElement(const wxXmlNode& node) {
        if (node.GetType() != wxXML_ELEMENT_NODE) {
            m_ok = false;
            return;
        }
        // beginChild needs the parent at the back of m_open, so it runs before startElement pushes
        // the new element. With a step of 2 and a parent at 2, the tag follows 4 spaces, and 4 is
        // kept for its end tag.
        const int indent = m_open.empty() ? 0 : beginChild(node) + m_indentStep;
        startElement(node, indent);
    }

    void closeOpenElement() {
        // Closing with nothing open counts as a failure of the whole output.
        if (m_open.empty()) {
            m_ok = false;
            return;
        }
        endElement();
        if (m_open.empty()) {
            literal("\n");
        } else {
            m_open.back().lastWasText = false;
        }
        flush(false);
    }

    bool finish() {
        while (!m_open.empty() && m_ok) {
            closeOpenElement();
        }
        // After a failure the rest of the buffer is not sent, but blocks sent earlier stay in the
        // stream.
        return m_ok && flush(true);
    }

    bool ok() const { return m_ok; }

private:
    // The name is kept as UTF-8 bytes, since the start tag may have left the buffer before the end
    // tag is written, and the caller's node need not live that long.
    struct SOpenElement {
        std::string name;
        int indent = 0;
        bool hasChildren = false;
        // Text just before the end tag keeps that tag on the same line, so that no white space is
        // added to the text.
        bool lastWasText = false;
    };

    void literal(const char* text) { m_out.append(text); }

    void text(const wxString& value, EXmlEscape escape) {
        const wchar_t* chars = value.wx_str();
        const std::size_t length = value.length();
        for (std::size_t i = 0; i < length; ++i) {
            const auto c = std::uint32_t(chars[i]);
            if (c >= 0x80) {
                // A character without a UTF-8 form fails the whole output and cuts the text off at
                // this point.
                if (!appendXmlUtf8(m_out, c)) {
                    m_ok = false;
                    return;
                }
                continue;
            }
            if (escape != EXmlEscape::kNone) {
                // Each continue moves on to the next character, past the plain push_back at the
                // end of the loop.
                switch (c) {
                    case '<':
                        m_out.append("&lt;");
                        continue;
                    case '>':
                        m_out.append("&gt;");
                        continue;
                    case '&':
                        m_out.append("&amp;");
                        continue;
                    // Parsers turn a bare carriage return into a line feed, so it survives just as
                    // a character reference.
                    case '\r':
                        m_out.append("&#xD;");
                        continue;
                    default:
                        break;
                }
                // In attribute values parsers also turn tabs and line breaks into spaces, and a
                // quote would end the value.
                if (escape == EXmlEscape::kAttribute) {
                    switch (c) {
                        case '"':
                            m_out.append("&quot;");
                            continue;
                        case '\t':
                            m_out.append("&#x9;");
                            continue;
                        case '\n':
                            m_out.append("&#xA;");
                            continue;
                        default:
                            break;
                    }
                }
            }
            m_out.push_back(char(c));
        }
    }

    void indentation(int indent) {
        m_out.push_back('\n');
        m_out.append(std::size_t(indent), ' ');
    }

    void writeNode(const wxXmlNode& node, int indent) {
        switch (node.GetType()) {
            case wxXML_CDATA_SECTION_NODE:
                literal("<![CDATA[");
                text(node.GetContent(), EXmlEscape::kNone);
                literal("]]>");
                break;
            case wxXML_TEXT_NODE:
                text(node.GetContent(),
                     node.GetNoConversion() ? EXmlEscape::kNone : EXmlEscape::kText);
                break;
            case wxXML_ELEMENT_NODE:
                // Children push and pop themselves inside startElement, so the back of m_open is
                // this element again when endElement runs.
                startElement(node, indent);
                endElement();
                break;
            case wxXML_COMMENT_NODE:
                literal("<!--");
                text(node.GetContent(), EXmlEscape::kNone);
                literal("-->");
                break;
            case wxXML_PI_NODE:
                literal("<?");
                text(node.GetName(), EXmlEscape::kNone);
                literal(" ");
                text(node.GetContent(), EXmlEscape::kNone);
                literal("?>");
                break;
            default:
                // wx writes no other kind of node either.
                m_ok = false;
                break;
        }
        // Runs after nodes at any depth, so that even one huge root element is sent in blocks.
        flush(false);
    }

    // Ends the open element's start tag before its first child, indents; answers the open
    // element's indentation.
    int beginChild(const wxXmlNode& child) {
        SOpenElement& open = m_open.back();
        // The closing bracket is held back until a child comes, which lets a childless element end
        // in the short form.
        if (!open.hasChildren) {
            literal(">");
            open.hasChildren = true;
        }
        const bool isText = child.GetType() == wxXML_TEXT_NODE;
        // With a step of 2, text x and then element b inside a top element gives x right after the
        // start tag, b on a new line after two spaces, and the end tag on its own line. A negative
        // step adds no such breaks.
        if (m_indentStep >= 0 && !isText) {
            indentation(open.indent + m_indentStep);
        }
        open.lastWasText = isText;
        // Returned by value, because pushing the next element can move the storage that open
        // refers to.
        return open.indent;
    }

    void writeChild(const wxXmlNode& child) {
        const int indent = beginChild(child);
        writeNode(child, indent + m_indentStep);
    }

    void startElement(const wxXmlNode& node, int indent) {
        literal("<");
        const std::size_t nameStart = m_out.size();
        text(node.GetName(), EXmlEscape::kNone);
        // The name is copied back from the buffer instead of being converted twice, which works
        // because nothing is flushed since nameStart was taken.
        m_open.push_back({m_out.substr(nameStart), indent});
        for (const wxXmlAttribute* attribute = node.GetAttributes(); attribute != nullptr;
             attribute = attribute->GetNext()) {
            literal(" ");
            text(attribute->GetName(), EXmlEscape::kNone);
            literal("=\"");
            text(attribute->GetValue(), EXmlEscape::kAttribute);
            literal("\"");
        }
        for (const wxXmlNode* child = node.GetChildren(); child != nullptr && m_ok;
             child = child->GetNext()) {
            writeChild(*child);
        }
    }

    void endElement() {
        const SOpenElement& open = m_open.back();
        if (!open.hasChildren) {
            literal("/>");
        } else {
            if (m_indentStep >= 0 && !open.lastWasText) {
                indentation(open.indent);
            }
            literal("</");
            m_out.append(open.name);
            literal(">");
        }
        m_open.pop_back();
    }

    bool flush(bool last) {
        // Unless it is the last call, 1048575 bytes stay in the buffer and 1048576 are sent.
        if (m_stream == nullptr || (!last && m_out.size() < kXmlWriterBlock)) {
            return true;
        }
        if (!m_out.empty()) {
            m_stream->Write(m_out.data(), m_out.size());
            if (m_stream->LastWrite() != m_out.size()) {
                m_ok = false;
            }
            m_out.clear();
        }
        return m_ok;
    }

    std::string& m_out;
    const int m_indentStep;
    wxOutputStream* const m_stream;
    std::vector<SOpenElement> m_open;
    // Once false it stays false, and the loops over nodes stop on it.
    bool m_ok = true;
};

namespace {

// The encoding's name is compared without regard to case. A document type rules this writer out,
// because it has no output for one.
bool isXmlWriterEncoding(const wxXmlDocument& document) {
    return document.GetFileEncoding().IsSameAs(wxS("UTF-8"), false) &&
           !document.GetDoctype().IsValid();
}

}  // namespace

// Appends to out instead of replacing it; after a failure out may hold part of the document.
bool writeXmlDocumentTo(const wxXmlDocument& document, std::string& out, int indentStep) {
    if (!document.IsOk()) {
        return false;
    }
    if (!isXmlWriterEncoding(document)) {
        wxMemoryOutputStream bytes;
        if (!document.Save(bytes, indentStep)) {
            return false;
        }
        const auto* start =
            static_cast<const char*>(bytes.GetOutputStreamBuffer()->GetBufferStart());
        out.append(start, std::size_t(bytes.GetLength()));
        return true;
    }
    return CXmlTreeWriter(out, indentStep, nullptr).writeDocument(document);
}

bool saveXmlDocument(const wxXmlDocument& document, wxOutputStream& stream, int indentStep) {
    if (!document.IsOk()) {
        return false;
    }
    if (!isXmlWriterEncoding(document)) {
        return document.Save(stream, indentStep);
    }
    std::string block;
    // A quarter is added, 1310720 bytes in all, as room for the node that carries the buffer past
    // the threshold.
    block.reserve(kXmlWriterBlock + (kXmlWriterBlock >> 2));
    return CXmlTreeWriter(block, indentStep, &stream).writeDocument(document) && stream.IsOk();
}

// The declaration goes into m_block at once but reaches the stream with the first block. The
// writer refers to m_block, so this object must stay at its place in memory.
CXmlStreamWriter::CXmlStreamWriter(wxOutputStream& stream, int indentStep, const wxString& version)
    : m_stream(stream) {
    m_block.reserve(kXmlWriterBlock + (kXmlWriterBlock >> 2));
    m_writer = std::make_unique<CXmlTreeWriter>(m_block, indentStep, &stream);
    m_writer->declaration(version, wxS("UTF-8"));
}

// Defined where CXmlTreeWriter is complete, as unique_ptr needs to delete it. It does not call
// finish(), without which unsent bytes are lost.
CXmlStreamWriter::~CXmlStreamWriter() = default;

// Children that the element already has are written too, ahead of those passed to write() later. A
// typical order is open(root), write() for each child, close(), finish().
void CXmlStreamWriter::open(const wxXmlNode& element) {
    m_writer->openElement(element);
}

void CXmlStreamWriter::write(const wxXmlNode& node) {
    m_writer->writeTopNode(node);
}

void CXmlStreamWriter::close() {
    m_writer->closeOpenElement();
}

bool CXmlStreamWriter::finish() {
    return m_writer->finish() && m_stream.IsOk();
}

}  // namespace wxutil
