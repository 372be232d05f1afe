#pragma once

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

}  // namespace wxutil
