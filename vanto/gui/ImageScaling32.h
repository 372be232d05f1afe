#pragma once

#include <cstdint>

namespace vanto::gui {

// The 32-bit kernels behind scaleBilinear32 and the nearest-pixel mode: the same results as
// the per-byte rules, computed in two passes with the sums regrouped (bilinear: each source
// row needed is interpolated horizontally once, then pairs of rows vertically) and, on x86,
// with SSE2. Sizes must be positive; target points at the first target pixel.
void bilinearRows32(const std::uint8_t* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                    std::int32_t sourceStride, std::uint8_t* target, std::int32_t targetWidth,
                    std::int32_t targetHeight, std::int32_t targetStride);

void nearestRows32(const std::uint8_t* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                   std::int32_t sourceStride, std::uint8_t* target, std::int32_t targetWidth,
                   std::int32_t targetHeight, std::int32_t targetStride);

}  // namespace vanto::gui
