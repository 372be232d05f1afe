/*
 * Scales images by blending four neighbouring pixels or by picking one. Each entry point rejects
 * empty sizes, moves to the first target pixel and chooses a kernel by pixel size; four-byte
 * pixels go to the separate 32-bit kernels. The kernels here use a column table worked out once
 * per call for all target rows. Source and target must not overlap, since rows are written while
 * others are still to be read.
 */
#include "vanto/gui/ImageScaling.h"

#include <cstring>
#include <vector>

#include "vanto/data/ImageResampler.h"
#include "vanto/gui/ImageScaling32.h"

namespace vanto::gui {
namespace {

// One target column or row of the bilinear scaler: the first source pixel of the pair, the
// offset of the second (0 at the edge) and the weight of the second (0..127).
struct Tap {
    std::int32_t first = 0;
    std::int32_t second = 0;
    std::uint32_t weight = 0;
};

// Positions grow from 0 by a step rounded down, so they never pass the last source pixel. From 3
// pixels to 4 the step is 2097152 / 3 = 699050, and target pixel 1 gets first 0 and weight 699050
// >> 13 = 85. A single target pixel gets source pixel 0.
std::vector<Tap> bilinearTaps(std::int32_t sourceSize, std::int32_t targetSize, bool lastOnLast) {
    std::vector<Tap> taps(static_cast<std::size_t>(targetSize));
    // 64-bit, because the shifted size no longer fits 32 bits once sourceSize passes 2048.
    const std::int64_t step =
        targetSize > 1 ? (std::int64_t{sourceSize - 1} << 20) / (targetSize - 1) : 0;
    std::int64_t position = 0;
    for (std::int32_t i = 0; i < targetSize; ++i, position += step) {
        Tap& tap = taps[static_cast<std::size_t>(i)];
        tap.first = static_cast<std::int32_t>(position >> 20);
        tap.weight = static_cast<std::uint32_t>((position & 0xFFFFF) >> 13) & 127;
        // The rounded step can end just short: from 3 to 4 the last position is 3 × 699050 =
        // 2097150, which is pixel 1 with weight 127. Pinning gives exactly pixel 2.
        if (lastOnLast && targetSize > 1 && i == targetSize - 1) {
            tap.first = sourceSize - 1;
            tap.weight = 0;
        }
        // At the last pixel both taps are the same one, so nothing beyond the source is read.
        tap.second = tap.first + 1 < sourceSize ? 1 : 0;
    }
    return taps;
}

// Blends across in both source rows, then down. Each weight pair adds up to 128 and 128 × 128 is 1
// << 14, so an area of one colour keeps its exact value. The largest sum, 255 × 16384, fits 32
// bits. The final shift cuts off fractions: 0 and 255 with column weight 85 and row weight 0 give
// (255 × 85 × 128) >> 14 = 169.
template <int Bytes>
void bilinearRows(const std::uint8_t* source, std::int32_t sourceStride, std::uint8_t* target,
                  std::int32_t targetStride, const std::vector<Tap>& columns,
                  const std::vector<Tap>& rows) {
    for (const Tap& row : rows) {
        const std::uint8_t* upper = source + static_cast<std::ptrdiff_t>(row.first) * sourceStride;
        const std::uint8_t* lower = upper + static_cast<std::ptrdiff_t>(row.second) * sourceStride;
        const std::uint32_t wyLower = row.weight;
        const std::uint32_t wyUpper = 128 - wyLower;
        std::uint8_t* out = target;
        for (const Tap& column : columns) {
            const std::ptrdiff_t left = static_cast<std::ptrdiff_t>(column.first) * Bytes;
            const std::ptrdiff_t right = left + column.second * Bytes;
            const std::uint32_t wxRight = column.weight;
            const std::uint32_t wxLeft = 128 - wxRight;
            for (int k = 0; k < Bytes; ++k) {
                const std::uint32_t top = upper[left + k] * wxLeft + upper[right + k] * wxRight;
                const std::uint32_t bottom = lower[left + k] * wxLeft + lower[right + k] * wxRight;
                out[k] = static_cast<std::uint8_t>((top * wyUpper + bottom * wyLower) >> 14);
            }
            out += Bytes;
        }
        // Moves by the stride, so padding after the row's pixels stays untouched.
        target += targetStride;
    }
}

// Maps target index i to (step × i) >> 16 in both directions; the step is rounded down, so no
// index passes the last source pixel. From 5 columns to 3 the step is 262144 / 2 = 131072, which
// picks columns 0, 2 and 4.
template <int Bytes>
void nearestRows(const std::uint8_t* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                 std::int32_t sourceStride, std::uint8_t* target, std::int32_t targetWidth,
                 std::int32_t targetHeight, std::int32_t targetStride) {
    const std::int64_t stepX = targetWidth >= 2 ? (std::int64_t{sourceWidth} << 16) - 65536 : 0;
    const std::int64_t stepY = targetHeight >= 2 ? (std::int64_t{sourceHeight} << 16) - 65536 : 0;
    std::vector<std::int32_t> columns(static_cast<std::size_t>(targetWidth));
    for (std::int32_t i = 0; i < targetWidth; ++i) {
        // A single target column takes source column 0, which also avoids dividing by targetWidth
        // - 1 = 0.
        columns[static_cast<std::size_t>(i)] =
            targetWidth >= 2 ? static_cast<std::int32_t>(((stepX / (targetWidth - 1)) * i) >> 16)
                             : 0;
    }
    const std::int64_t rowStep = targetHeight >= 2 ? stepY / (targetHeight - 1) : 0;
    for (std::int32_t j = 0; j < targetHeight; ++j, target += targetStride) {
        const std::uint8_t* line =
            source + static_cast<std::ptrdiff_t>((rowStep * j) >> 16) * sourceStride;
        std::uint8_t* out = target;
        for (const std::int32_t column : columns) {
            std::memcpy(out, line + static_cast<std::ptrdiff_t>(column) * Bytes, Bytes);
            out += Bytes;
        }
    }
}

// Both factors are widened before multiplying, so large offsets do not overflow 32 bits.
std::uint8_t* targetStart(std::uint8_t* target, std::int32_t x, std::int32_t y, std::int32_t stride,
                          std::int32_t bytesPerPixel) {
    return target + static_cast<std::ptrdiff_t>(y) * stride +
           static_cast<std::ptrdiff_t>(x) * bytesPerPixel;
}

// Must hold before the tables are built: a negative target size cast to size_t would ask for a
// huge vector.
bool hasPixels(std::int32_t sourceWidth, std::int32_t sourceHeight, std::int32_t targetWidth,
               std::int32_t targetHeight) {
    return sourceWidth > 0 && sourceHeight > 0 && targetWidth > 0 && targetHeight > 0;
}

}  // namespace

void scaleBilinear(const std::uint8_t* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                   std::int32_t sourceStride, std::uint8_t* target, std::int32_t targetX,
                   std::int32_t targetY, std::int32_t targetWidth, std::int32_t targetHeight,
                   std::int32_t targetStride, std::int32_t bytesPerPixel) {
    if (!hasPixels(sourceWidth, sourceHeight, targetWidth, targetHeight)) {
        return;
    }
    std::uint8_t* first = targetStart(target, targetX, targetY, targetStride, bytesPerPixel);
    if (bytesPerPixel == 4) {
        bilinearRows32(source, sourceWidth, sourceHeight, sourceStride, first, targetWidth,
                       targetHeight, targetStride);
        return;
    }
    const std::vector<Tap> columns = bilinearTaps(sourceWidth, targetWidth, true);
    // Rows are not pinned, as in bilinearRows32: from 3 rows to 4 the last target row is 1/128 of
    // row 1 and 127/128 of row 2.
    const std::vector<Tap> rows = bilinearTaps(sourceHeight, targetHeight, false);
    switch (bytesPerPixel) {
        case 1:
            bilinearRows<1>(source, sourceStride, first, targetStride, columns, rows);
            break;
        case 2:
            bilinearRows<2>(source, sourceStride, first, targetStride, columns, rows);
            break;
        case 3:
            bilinearRows<3>(source, sourceStride, first, targetStride, columns, rows);
            break;
        // Other pixel sizes leave the target unchanged, without an error.
        default:
            break;
    }
}

void scaleBilinear32(const std::uint8_t* source, std::int32_t sourceWidth,
                     std::int32_t sourceHeight, std::int32_t sourceStride, std::uint8_t* target,
                     std::int32_t targetX, std::int32_t targetY, std::int32_t targetWidth,
                     std::int32_t targetHeight, std::int32_t targetStride) {
    scaleBilinear(source, sourceWidth, sourceHeight, sourceStride, target, targetX, targetY,
                  targetWidth, targetHeight, targetStride, 4);
}

void scaleNearest(const std::uint8_t* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                  std::int32_t sourceStride, std::uint8_t* target, std::int32_t targetX,
                  std::int32_t targetY, std::int32_t targetWidth, std::int32_t targetHeight,
                  std::int32_t targetStride, std::int32_t bytesPerPixel) {
    if (!hasPixels(sourceWidth, sourceHeight, targetWidth, targetHeight)) {
        return;
    }
    std::uint8_t* first = targetStart(target, targetX, targetY, targetStride, bytesPerPixel);
    switch (bytesPerPixel) {
        case 1:
            nearestRows<1>(source, sourceWidth, sourceHeight, sourceStride, first, targetWidth,
                           targetHeight, targetStride);
            break;
        case 2:
            nearestRows<2>(source, sourceWidth, sourceHeight, sourceStride, first, targetWidth,
                           targetHeight, targetStride);
            break;
        case 3:
            nearestRows<3>(source, sourceWidth, sourceHeight, sourceStride, first, targetWidth,
                           targetHeight, targetStride);
            break;
        case 4:
            // Uses the same steps, but copies the previous target row when a source row repeats.
            nearestRows32(source, sourceWidth, sourceHeight, sourceStride, first, targetWidth,
                          targetHeight, targetStride);
            break;
        default:
            break;
    }
}

}  // namespace vanto::gui
