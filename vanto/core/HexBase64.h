#pragma once

#include <cstdint>

#include "vanto/core/MemoryBlock.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto {

// Two lower-case hexadecimal digits per byte, high nibble first.
String hexEncode(const void* bytes, std::int32_t length);

// Decodes pairs of hexadecimal digits (0-9, A-F, a-f) into block from byte offset on. The
// block's size is set to offset + (characters / 2) first; a final unpaired character is
// ignored. Another character raises CParseError "Error parsing hex data.", leaving the
// bytes decoded before it.
void hexDecode(const String& text, IMemoryBlock& block, std::int32_t offset);

// Base64 with the standard alphabet, "=" filling the last group, no line breaks.
String base64Encode(const void* bytes, std::int32_t length);

// Decodes complete groups of four characters (a trailing incomplete group is ignored) into a
// new block, from the memory manager when one is given. A group gives one byte when its third
// character is "=", two when its fourth is, else three. The input is not validated: a
// character outside the alphabet decodes as the value 0 and nothing is reported.
P<IMemoryBlock> base64Decode(const char* characters, std::int32_t length,
                             IMemoryManager* memoryManager = nullptr);
P<IMemoryBlock> base64Decode(const char16_t* characters, std::int32_t length,
                             IMemoryManager* memoryManager = nullptr);

}  // namespace vanto
