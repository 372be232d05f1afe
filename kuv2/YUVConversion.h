#pragma once

#include <cstdint>

namespace kuv2::common {

// Conversions of the YUV picture layouts to RGB: 4 bytes per pixel (red, green, blue, 255),
// rows one after the other, each clamped to 0..255.
//
// YUY2: per pair of pixels the bytes Y0, C1 (V), Y1, C2 (U); with c = 298 (Y - 16),
// d = U - 128, e = V - 128: red (c + 409 e + 128) >> 8, green (c - 100 d - 208 e + 128) >> 8,
// blue (c + 516 d + 128) >> 8. width x height / 2 pairs.
void convertYUY2ToRGB(std::int32_t width, std::int32_t height, const std::uint8_t* source,
                      std::uint8_t* rgb);

// 4:2:0 with BT.601 studio range in 13-bit fixed point: luma 1.164 (Y - 16); red 1.596 V;
// green -0.391 U - 0.813 V; blue 2.018 U (U, V less 128), rounded. One chroma sample serves
// two rows and two columns; for odd sizes the last row or column uses the last chroma sample.
// YV12: the U plane and the V plane, (width / 2) x (height / 2) each.
void convertYV12ToRGB(std::int32_t width, std::int32_t height, std::uint8_t* rgb,
                      const std::uint8_t* luma, const std::uint8_t* uPlane,
                      const std::uint8_t* vPlane);
// NV12: one plane of width x (height / 2) bytes of interleaved U, V pairs.
void convertNV12ToRGB(std::int32_t width, std::int32_t height, std::uint8_t* rgb,
                      const std::uint8_t* luma, const std::uint8_t* uvPlane);

}  // namespace kuv2::common
