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

// Takes a document's root element and its children one at a time, as readXmlRootChildren reads
// them.
class IXmlRootChildReader {
public:
    virtual ~IXmlRootChildReader() = default;
    // The root element with its name and attributes, before any child (it has none here).
    virtual void readRoot(const wxXmlNode& root) = 0;
    // A whole child of the root (element, text, CDATA section or comment) with everything
    // under it, in document order; it is dropped after the call.
    virtual void readRootChild(wxXmlNode& child) = 0;
};

// Reads as loadXmlDocument does, but hands the root and each child of the root to the reader
// as soon as it is read whole, so that a large document never stands as one tree. True when the
// whole document was read; false with the error as loadXmlDocument names it, after the children
// read so far were handed over. An exception of the reader stops the reading and passes on.
bool readXmlRootChildren(const char* data, std::size_t size, IXmlRootChildReader& reader,
                         wxString& error);
// As above, the stream read to its end first.
bool readXmlRootChildren(wxInputStream& stream, IXmlRootChildReader& reader, wxString& error);

}  // namespace wxutil
