#include "vanto/gui/ImageScaling32.h"

#include <array>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vanto::gui {
namespace {

// One target column of the bilinear scaler: the byte offsets of the two source pixels and
// their weights (left in the low half, right in the high half; they add up to 128).
struct ColumnTap {
    std::int32_t left;
    std::int32_t right;
    std::uint32_t weights;
};

// 12.20 fixed point; the last target column (of two or more) lies on the last source column.
std::vector<ColumnTap> columnTaps(std::int32_t sourceWidth, std::int32_t targetWidth) {
    std::vector<ColumnTap> taps(static_cast<std::size_t>(targetWidth));
    const std::int64_t step =
        targetWidth > 1 ? (std::int64_t{sourceWidth - 1} << 20) / (targetWidth - 1) : 0;
    std::int64_t position = 0;
    for (std::int32_t i = 0; i < targetWidth; ++i, position += step) {
        std::int32_t first = static_cast<std::int32_t>(position >> 20);
        std::uint32_t weight = static_cast<std::uint32_t>(position >> 13) & 127;
        if (targetWidth > 1 && i == targetWidth - 1) {
            first = sourceWidth - 1;
            weight = 0;
        }
        const std::int32_t second = first + 1 < sourceWidth ? first + 1 : first;
        taps[static_cast<std::size_t>(i)] = {first * 4, second * 4, (128 - weight) | weight << 16};
    }
    return taps;
}

// One source row interpolated horizontally: per target byte, left × wl + right × wr (at most
// 255 × 128, so it fits 16 bits).
void horizontalPass(const std::uint8_t* row, const std::vector<ColumnTap>& taps,
                    std::uint16_t* out) {
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (const ColumnTap& tap : taps) {
        std::uint32_t left;
        std::uint32_t right;
        std::memcpy(&left, row + tap.left, 4);
        std::memcpy(&right, row + tap.right, 4);
        const __m128i a = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(left)), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(right)), zero);
        const __m128i sums =
            _mm_madd_epi16(_mm_unpacklo_epi16(a, b), _mm_set1_epi32(static_cast<int>(tap.weights)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(sums, sums));
        out += 4;
    }
#else
    for (const ColumnTap& tap : taps) {
        const std::uint32_t wl = tap.weights & 0xFFFF;
        const std::uint32_t wr = tap.weights >> 16;
        for (int k = 0; k < 4; ++k) {
            out[k] = static_cast<std::uint16_t>(row[tap.left + k] * wl + row[tap.right + k] * wr);
        }
        out += 4;
    }
#endif
}

// (upper × wu + lower × wl) >> 14 for count values.
void verticalPass(const std::uint16_t* upper, const std::uint16_t* lower, std::uint32_t wu,
                  std::uint32_t wl, std::uint8_t* out, std::size_t count) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i weights = _mm_set1_epi32(static_cast<int>(wu | wl << 16));
    for (; k + 8 <= count; k += 8) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + k));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + k));
        const __m128i low = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(u, l), weights), 14);
        const __m128i high = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(u, l), weights), 14);
        const __m128i words = _mm_packs_epi32(low, high);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(words, words));
    }
#endif
    for (; k < count; ++k) {
        out[k] = static_cast<std::uint8_t>((upper[k] * wu + lower[k] * wl) >> 14);
    }
}

}  // namespace

void bilinearRows32(const std::uint8_t* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                    std::int32_t sourceStride, std::uint8_t* target, std::int32_t targetWidth,
                    std::int32_t targetHeight, std::int32_t targetStride) {
    const std::vector<ColumnTap> taps = columnTaps(sourceWidth, targetWidth);
    const std::size_t values = static_cast<std::size_t>(targetWidth) * 4;
    // The horizontal results of the last source rows used, one slot per row parity, so that
    // the two rows of a pair never push each other out.
    std::array<std::vector<std::uint16_t>, 2> cache = {std::vector<std::uint16_t>(values),
                                                       std::vector<std::uint16_t>(values)};
    std::array<std::int32_t, 2> cachedRow = {-1, -1};
    const auto rowValues = [&](std::int32_t y) -> const std::uint16_t* {
        const auto slot = static_cast<std::size_t>(y & 1);
        if (cachedRow[slot] != y) {
            horizontalPass(source + static_cast<std::ptrdiff_t>(y) * sourceStride, taps,
                           cache[slot].data());
            cachedRow[slot] = y;
        }
        return cache[slot].data();
    };
    const std::int64_t step =
        targetHeight > 1 ? (std::int64_t{sourceHeight - 1} << 20) / (targetHeight - 1) : 0;
    std::int64_t position = 0;
    for (std::int32_t j = 0; j < targetHeight; ++j, position += step, target += targetStride) {
        const auto y0 = static_cast<std::int32_t>(position >> 20);
        const std::uint32_t fy = static_cast<std::uint32_t>(position >> 13) & 127;
        const std::int32_t y1 = y0 + 1 < sourceHeight ? y0 + 1 : y0;
        const std::uint16_t* upper = rowValues(y0);
        const std::uint16_t* lower = rowValues(y1);
        verticalPass(upper, lower, 128 - fy, fy, target, values);
    }
}

void nearestRows32(const std::uint8_t* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                   std::int32_t sourceStride, std::uint8_t* target, std::int32_t targetWidth,
                   std::int32_t targetHeight, std::int32_t targetStride) {
    // 16.16 fixed point; the first and last target pixels lie on the first and last source
    // pixels.
    const std::int64_t stepX =
        targetWidth >= 2 ? (std::int64_t{sourceWidth - 1} << 16) / (targetWidth - 1) : 0;
    const std::int64_t stepY =
        targetHeight >= 2 ? (std::int64_t{sourceHeight - 1} << 16) / (targetHeight - 1) : 0;
    std::vector<std::int32_t> columns(static_cast<std::size_t>(targetWidth));
    for (std::int32_t i = 0; i < targetWidth; ++i) {
        columns[static_cast<std::size_t>(i)] = static_cast<std::int32_t>((stepX * i) >> 16);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(targetWidth) * 4;
    const std::uint8_t* previousTarget = nullptr;
    std::int64_t previousRow = -1;
    for (std::int32_t j = 0; j < targetHeight; ++j, target += targetStride) {
        const std::int64_t sourceRow = (stepY * j) >> 16;
        if (sourceRow == previousRow) {
            std::memcpy(target, previousTarget, rowBytes);  // the same source row again
        } else {
            const std::uint8_t* line =
                source + static_cast<std::ptrdiff_t>(sourceRow) * sourceStride;
            std::uint8_t* out = target;
            for (const std::int32_t column : columns) {
                std::memcpy(out, line + static_cast<std::ptrdiff_t>(column) * 4, 4);
                out += 4;
            }
        }
        previousTarget = target;
        previousRow = sourceRow;
    }
}

}  // namespace vanto::gui
