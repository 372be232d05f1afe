#pragma once

#include <cstdint>

#include "vanto/gui/ImageScan.h"

namespace vanto::gui {

// Composites height lines of source (32-bit pixels, bytes blue, green, red, alpha) onto the
// destination rows, columns x0 .. x0 + width - 1 of each source line, with the opacity factor
// table: a straight copy when the source is opaque and the opacity exactly 1, else the
// opaque-destination or the general blend. The source is advanced with nextLine before each
// row; when it has no further line the blend stops there and returns false (the rows before
// are done). Returns true after all rows.
bool blendImageScan(std::uint8_t* dest, std::int32_t destStride, IImageScan& source,
                    std::int32_t x0, std::int32_t width, std::int32_t height, double opacity,
                    bool destinationOpaque, bool sourceOpaque);

}  // namespace vanto::gui
