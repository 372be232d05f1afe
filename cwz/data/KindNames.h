#pragma once
// The localised names of the car wizard's drive kinds, codecs and playlist types (keys with
// English defaults), and the codec list text of a codec mask.

#include <cstdint>

#include <wx/string.h>

namespace cwz::data {

// Only the low byte counts; a value that is not a single kind is "All drives".
wxString driveKindName(std::uint32_t kind);
// One codec; empty for a value that is not a single known codec bit.
wxString codecName(std::uint32_t bit);
// "none" for 0; else the names of the set bits 1 ... 32 in this order, joined by ", ";
// higher bits are ignored.
wxString codecListText(std::uint32_t mask);
// One playlist type; empty for other values.
wxString playlistTypeName(std::uint32_t bit);

}  // namespace cwz::data
