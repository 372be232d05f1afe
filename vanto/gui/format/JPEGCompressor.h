#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace vanto::gui::format::mng {

// Compresses rows into one baseline JPEG stream in memory, as a JNG file holds its colour and
// its alpha: components 1 (grey) or 3 (red, green, blue), the given quality with baseline
// tables. nextRow writes the next row of width × components bytes into its argument and
// answers false when the picture has no further row.
//
// Errors: CMNGError with code 0 and "could not fetch scanlines from vantoimage" when a row is
// missing; CMNGError with code 0 and libjpeg's message when libjpeg fails. The compressor and
// its memory are released as the error passes.
std::vector<std::uint8_t> compressJPEG(std::int32_t width, std::int32_t height,
                                       std::int32_t components, std::int32_t quality,
                                       const std::function<bool(std::uint8_t*)>& nextRow);

}  // namespace vanto::gui::format::mng
