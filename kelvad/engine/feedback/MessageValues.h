#pragma once
// Reading the named values of an engine message. The engine stores a value under "%_NAME%"
// (its drive layer's spelling) or under "NAME"; both are looked up, the first spelling first.

#include <cstdint>
#include <optional>
#include <string>

#include "vorx/Properties.h"

// An integer value (stored signed or unsigned) as its 32 bits; none when absent or of
// another type.
std::optional<uint32_t> messageBits(vorx::IProperties* values, const char* name);
// The integer as a signed value, or the default.
int32_t messageInt(vorx::IProperties* values, const char* name, int32_t defaultValue);
// The integer as an unsigned value, or the default.
uint32_t messageUInt(vorx::IProperties* values, const char* name, uint32_t defaultValue);
// A text value (an engine string); none when absent or not a text.
std::optional<std::u16string> messageText(vorx::IProperties* values, const char* name);
