#pragma once

#include <cstdint>

#include <wx/bitmap.h>
#include <wx/colour.h>

#include "vanto/core/Icon.h"

namespace common::components::wx {

// The icon at side x side pixels over an opaque background colour (what tree image lists and
// the breadcrumb's folder picture show). Raises the framework's cast error for an icon that is
// not one of the system layer. GUI thread.
wxBitmap iconOnBackground(vanto::IIcon& icon, std::int32_t side, const wxColour& background);

// The icon at side x side pixels over transparent pixels (menu entries). Raises as above.
wxBitmap iconOnTransparent(vanto::IIcon& icon, std::int32_t side);

}  // namespace common::components::wx
