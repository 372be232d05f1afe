#pragma once

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/JsonParserError.h"
#include "vanto/data/ParserBase.h"
#include "vanto/data/Stream.h"
#include "vanto/data/Variant.h"

namespace vanto {

// Reads JSON text into a variant tree: objects become CVariantMap, arrays CVariantArray,
// strings CVariantString, numbers CVariantInt64 (integers) or CVariantDouble (numbers with
// fraction digits or an exponent, and integers beyond the 64-bit range), true and false
// CVariantBoolean and null CVariantNull.
//
// The reader is lenient in the ways the system's texts rely on: whatever precedes the first
// "{" or "[" is skipped and nothing after the matching bracket is read; null is accepted in
// any case; a number may be a lone "-" (0) or end with a point; control characters may stand
// unescaped in strings. Malformed text raises CJsonParserError, or CParseError from the
// scanning of single characters (an expected character missing, the end of the text), with
// the messages of the parser base's scanning operations. Containers nested more than 1000
// deep are refused.
//
// The units are scanned from memory: a text in place, a stream in chunks read through the
// parser's input (a peekable stream over it), so that the stream is called once per chunk
// and not once per unit.
class CJsonParser : public CParserBase {
public:
    CJsonParser() = default;

    // The tree of the text: null for an empty text, otherwise a map or an array. The text is
    // read in place; the input of an earlier parse is released.
    P<IVariant> parse(const String& text);
    // The tree of a text file: its whole text read through a text reader (UTF-8 without a
    // byte-order mark), then parse. Errors of opening and reading the file pass through.
    P<IVariant> parseURI(const P<IURI>& file);
    // The tree of a stream of UTF-16 code units (two bytes each, little-endian; a lone last
    // byte is a unit of its own), read from its current position. A seekable stream is left
    // right after the closing bracket; others may have been read further.
    P<IVariant> parseStream(const P<IInStream>& stream);
};

}  // namespace vanto
