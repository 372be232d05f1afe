#pragma once

#include <cstdint>
#include <string>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Stream.h"
#include "vanto/data/XmlNode.h"

namespace vanto {

// An XML document: the node that owns the root element of a tree and reads and writes it as
// text. The root's parent is empty; the document's own children and properties stay empty.
//
// Saved text: a declaration with the document's version and encoding, then the tree, one
// node per line, indented with one tab per level, every line ending in "\n"; an element that
// holds a text among its children is written on one line with all its content, so that no
// white space is added to its texts. The bytes are
// in the declared encoding: "UTF-8" with its mark, "UTF-16" as little-endian UTF-16 with its
// mark; characters that a single-byte encoding lacks are written as character references.
class CXmlDocument : public CXmlNode {
public:
    // Turns TinyXML's tree of a document into its text.
    class CXmlPrinter;

    CXmlDocument(const String& encoding, const String& version);
    ~CXmlDocument() override;

    // Reads the whole stream as text (a byte-order mark selects the encoding, else the
    // encoding the declaration names, else UTF-8) and makes its tree the document's. A text
    // that is no well-formed XML raises CParseError, and so does one that the tree could not
    // keep and save again: elements nested deeper than 1000 levels, processing instructions
    // inside the root, references to entities that the document type declares. The document
    // then keeps its root, encoding and version. What lies outside the root (document type,
    // comments, processing instructions) is read but not kept. Errors of the stream pass
    // through.
    virtual void load(const P<IInStream>& source);
    // load of the stream that the stream manager opens for the URI.
    virtual void loadURI(const P<IURI>& uri);
    // Writes the document in one write and flushes the stream. A document that cannot be
    // written raises CError before anything is written: no root, a node kind that has no
    // text form here (document, unknown markup, declaration), a name that is no XML name, a
    // comment that holds "--" or ends in "-", CDATA that holds "]]>", a character that XML
    // cannot carry (the message names the node by its path), elements nested deeper than a
    // load reads, an encoding that is not written here, or a character the encoding lacks
    // where no reference can stand. Every text reads back as it was, except texts of white
    // space alone, which a load drops.
    virtual void save(const P<IOutStream>& target);
    // save into the file of the URI once the text has been made: a local file through a synced
    // sibling moved over it (replaceFileContent), any other in a stream created anew.
    virtual void saveURI(const P<IURI>& uri);
    virtual String getEncoding() const;
    virtual String getVersion() const;
    virtual P<CXmlNode> getRoot() const;
    virtual void setRoot(const P<CXmlNode>& root);

private:
    // The bytes that save writes.
    std::string render() const;

    P<CXmlNode> m_root;
    const String m_indent;
    String m_encoding;
    String m_version;
};

// A new empty document declared as "utf-8", version "1.0".
P<CXmlDocument> newXmlDocument();

}  // namespace vanto
