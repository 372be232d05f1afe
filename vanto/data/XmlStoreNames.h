#pragma once

#include "vanto/core/String.h"

namespace vanto {

// Keys of the XML value store as element and attribute names, and back.
//
// A key whose first character is "-" or a digit gets the prefix "__L__", and every space
// becomes "__32__" (files rely on these two forms). Every other character that an XML name
// cannot hold at its place becomes "__" + its decimal code point + "__" (a first "." is
// "__46__", ":" is "__58__"); the empty key is "__L__". Letters, digits, "_", "-" and "."
// (after the first place) and the non-ASCII name characters of XML stay.
//
// Decoding removes every "__L__" and turns every "__<n>__" of a code point that the encoding
// writes so (space, characters no name holds, and those only a first place refuses) back into
// the character. A key that itself holds such a sequence does not survive the round trip.
String encodeXmlStoreKey(const String& key);
String decodeXmlStoreName(const String& name);

}  // namespace vanto
