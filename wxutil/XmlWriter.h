#pragma once

#include <memory>
#include <string>

#include <wx/stream.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

namespace wxutil {

// Writes wx XML trees as UTF-8 with the same bytes as wxXmlDocument::Save: the declaration
// with the document's version and encoding, the nodes with wx's escaping ("&lt;", "&gt;",
// "&amp;", "&#xD;"; in attributes also "&quot;", "&#x9;", "&#xA;"), "<name/>" for an element
// without children, and wx's indentation for a step of 0 or more (none for
// wxXML_NO_INDENTATION). The text is encoded by the writer itself and handed to the stream in
// large blocks. Documents whose file encoding is not UTF-8, or that carry a document type, are
// saved by wx itself. Any thread, on a tree the caller owns.

// The document's bytes appended to the text; false (the text as far as it came) when a string
// holds a code point UTF-8 cannot encode.
bool writeXmlDocumentTo(const wxXmlDocument& document, std::string& out,
                        int indentStep = wxXML_NO_INDENTATION);
// The document written to the stream; false when a string cannot be encoded or the stream
// fails.
bool saveXmlDocument(const wxXmlDocument& document, wxOutputStream& stream,
                     int indentStep = wxXML_NO_INDENTATION);

class CXmlTreeWriter;

// Writes one UTF-8 document piece by piece, with the bytes saveXmlDocument writes for the
// whole tree: for documents too large to be built as one tree first. Elements are opened from a
// node (its name, its attributes and the children it has so far) and stay open for children
// handed one at a time; an element that gets no child at all ends as "<name/>". The declaration
// is written at once; the bytes reach the stream in large blocks and by finish at the latest.
// Any thread, one writer per stream.
class CXmlStreamWriter {
public:
    explicit CXmlStreamWriter(wxOutputStream& stream, int indentStep = wxXML_NO_INDENTATION,
                              const wxString& version = wxS("1.0"));
    ~CXmlStreamWriter();
    CXmlStreamWriter(const CXmlStreamWriter&) = delete;
    CXmlStreamWriter& operator=(const CXmlStreamWriter&) = delete;

    // Opens the element inside the element open last, or as the root when none is open.
    void open(const wxXmlNode& element);
    // The whole node inside the element open last (or at the top, after the root).
    void write(const wxXmlNode& node);
    // Ends the element open last.
    void close();
    // Closes what is still open and hands the rest to the stream; false when a string could not
    // be encoded, a node could not be written or the stream failed.
    bool finish();

private:
    wxOutputStream& m_stream;
    std::string m_block;
    std::unique_ptr<CXmlTreeWriter> m_writer;
};

}  // namespace wxutil
