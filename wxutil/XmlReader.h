#pragma once

#include <cstddef>

#include <wx/stream.h>
#include <wx/string.h>
#include <wx/xml/xml.h>

namespace wxutil {

// Reads XML into a wx XML tree as wxXmlDocument::Load does with its default options: element,
// text, CDATA, comment and processing instruction nodes, attributes in document order, the
// declaration's version and encoding, the document type's names; text of white space alone
// between nodes is dropped, every other text run becomes one text node. Parsed by expat straight
// into the nodes, the strings converted from UTF-8 by the reader itself. Refused with an error:
// a document that declares entities in its document type, a processing instruction inside the
// root element, malformed input. Input in an encoding expat does not know is read by wx itself.
// Any thread.

// True with the document replaced; false with the document untouched and the error naming the
// cause and the line.
bool loadXmlDocument(wxXmlDocument& document, const char* data, std::size_t size, wxString& error);
// As above, the stream read to its end first.
bool loadXmlDocument(wxXmlDocument& document, wxInputStream& stream, wxString& error);

}  // namespace wxutil
