#pragma once

#include <taglib/tstring.h>

#include "vanto/core/String.h"

namespace filetag::taglib {

// Text between TagLib and the framework. A TagLib text whose characters are all below 256 was
// stored as 8-bit text and is read in the code page (Windows-1252: only U+0080..U+009F change,
// each byte keeps a code point); any other text is taken as it is.
vanto::String fromTagLibString(const TagLib::String& text);
// The framework text as a Unicode TagLib text.
TagLib::String toTagLibString(const vanto::String& text);

}  // namespace filetag::taglib
