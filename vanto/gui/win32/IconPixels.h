#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Icon.h"

namespace vanto::gui::win32 {

// The pixels of an icon of the system layer at its own size: rows top-down, bytes blue,
// green, red, alpha, straight (not premultiplied) colour. Icons kept as picture files are
// decoded by wx (SVG icons rasterised at the icon's size). Raises CCastError for an icon of
// another kind; an icon whose file cannot be read gives transparent pixels.
struct SIconPixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> bgra;
};
SIconPixels readIconPixels(const IIcon& icon);

}  // namespace vanto::gui::win32
