#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "vanto/core/String.h"

namespace vanto {

// How an XML document is stored in the encoding its declaration names. The text of a
// document is built as UTF-8; characters that the encoding cannot hold are written as
// character references where XML allows them, and refused elsewhere.
class CXmlTargetEncoding {
public:
    enum Form : std::int32_t {
        kUTF8,
        kUTF16LE,
        kLatin1,
        kCodePage,  // Windows-1252
        kASCII,
    };

    // The storage of a declared encoding (compared ignoring case): "UTF-8" is UTF-8 after the
    // mark EF BB BF; "UTF-16" is UTF-16 little-endian after the mark FF FE; "UTF-16LE" the
    // same without a mark; the names of ISO-8859-1 and Windows-1252 are those single-byte
    // encodings; any other name is taken as a superset of ASCII and written in ASCII alone,
    // every other character as a reference. Encodings that are no superset of ASCII and that
    // are not written here (other UTF and UCS forms, EBCDIC) raise CError.
    static CXmlTargetEncoding ofName(const String& name);

    Form getForm() const { return m_form; }
    bool hasMark() const { return m_mark; }
    // Whether the code point can be stored as it is.
    bool canWrite(std::uint32_t codePoint) const;
    // The bytes of a file: the mark, then the UTF-8 text in this encoding. Every character
    // of the text must be one that canWrite accepts.
    std::string encode(const std::string& utf8) const;

private:
    CXmlTargetEncoding(Form form, bool mark) : m_form(form), m_mark(mark) {}

    Form m_form;
    bool m_mark;
};

// The encoding (a TextEncoding value) to read an XML file's bytes in when they begin without
// a byte-order mark: UTF-16 little-endian when the bytes begin "<?" in it; Latin-1 or the code
// page when the declaration names ISO-8859-1 or Windows-1252; UTF-8 otherwise.
std::int32_t xmlTextEncodingOfContent(const std::uint8_t* bytes, std::size_t count);

// The code point of the UTF-8 sequence at index, which moves past it. A malformed byte is
// taken alone as its own value.
std::uint32_t nextUTF8CodePoint(const std::string& text, std::size_t& index);

}  // namespace vanto
