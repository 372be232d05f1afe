#pragma once

#include <cstdint>

namespace vanto::gui {

// Scaling of whole images between buffers. Source and target are given by their first row
// (row r lies at first row + r × stride; strides may be negative), width and height. Every
// byte of a pixel is treated alike (alpha is scaled like the colours). Nothing is written when
// a size is 0 or less. The target may start at an (x, y) offset inside its buffer.

// Bilinear scaling of pixels of bytesPerPixel bytes (1 to 4) in 12.20 fixed point with 7-bit
// weights: each byte is (sum of weightX × weightY × neighbour) >> 14 over the 2 × 2 source
// neighbourhood. The first target row and column map onto the first source ones, the last
// target column (of two or more) onto the last source column; the row below a source row is
// held to the last row.
void scaleBilinear(const std::uint8_t* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                   std::int32_t sourceStride, std::uint8_t* target, std::int32_t targetX,
                   std::int32_t targetY, std::int32_t targetWidth, std::int32_t targetHeight,
                   std::int32_t targetStride, std::int32_t bytesPerPixel);

// scaleBilinear of 32-bit pixels: the image resize mode 1 and the DPI painter.
void scaleBilinear32(const std::uint8_t* source, std::int32_t sourceWidth,
                     std::int32_t sourceHeight, std::int32_t sourceStride, std::uint8_t* target,
                     std::int32_t targetX, std::int32_t targetY, std::int32_t targetWidth,
                     std::int32_t targetHeight, std::int32_t targetStride);

// Nearest-pixel scaling in 16.16 fixed point of pixels of bytesPerPixel bytes (1 to 4): the
// image resize mode 0.
void scaleNearest(const std::uint8_t* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                  std::int32_t sourceStride, std::uint8_t* target, std::int32_t targetX,
                  std::int32_t targetY, std::int32_t targetWidth, std::int32_t targetHeight,
                  std::int32_t targetStride, std::int32_t bytesPerPixel);

}  // namespace vanto::gui
