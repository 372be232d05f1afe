#pragma once

#include <wx/string.h>

#include <cstdint>

namespace common::anvil::wx {

// The user's text for an error code of the disc-access engine, in the user's language; a code
// the table does not know reads "Unknown error CODE.". Any thread.
wxString errorTextOf(std::int32_t code);

}  // namespace common::anvil::wx
