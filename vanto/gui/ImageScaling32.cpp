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
    const auto pixelAt = [row](std::int32_t offset) {
        std::uint32_t pixel;
        std::memcpy(&pixel, row + offset, 4);
        return _mm_cvtsi32_si128(static_cast<int>(pixel));
    };
    const std::size_t count = taps.size();
    std::size_t i = 0;
    for (; i + 2 <= count; i += 2, out += 8) {
        const ColumnTap& t0 = taps[i];
        const ColumnTap& t1 = taps[i + 1];
        const __m128i a =
            _mm_unpacklo_epi8(_mm_unpacklo_epi32(pixelAt(t0.left), pixelAt(t1.left)), zero);
        const __m128i b =
            _mm_unpacklo_epi8(_mm_unpacklo_epi32(pixelAt(t0.right), pixelAt(t1.right)), zero);
        const __m128i first =
            _mm_madd_epi16(_mm_unpacklo_epi16(a, b), _mm_set1_epi32(static_cast<int>(t0.weights)));
        const __m128i second =
            _mm_madd_epi16(_mm_unpackhi_epi16(a, b), _mm_set1_epi32(static_cast<int>(t1.weights)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(first, second));
    }
    for (; i < count; ++i, out += 4) {
        const ColumnTap& tap = taps[i];
        const __m128i a = _mm_unpacklo_epi8(pixelAt(tap.left), zero);
        const __m128i b = _mm_unpacklo_epi8(pixelAt(tap.right), zero);
        const __m128i sums =
            _mm_madd_epi16(_mm_unpacklo_epi16(a, b), _mm_set1_epi32(static_cast<int>(tap.weights)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packs_epi32(sums, sums));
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
    // Up to a 16-byte boundary one by one, then 16 bytes per step written past the caches:
    // a scaled picture is larger than they are, and this saves reading the target first.
    for (; k < count && (reinterpret_cast<std::uintptr_t>(out + k) & 15) != 0; ++k) {
        out[k] = static_cast<std::uint8_t>((upper[k] * wu + lower[k] * wl) >> 14);
    }
    const __m128i weights = _mm_set1_epi32(static_cast<int>(wu | wl << 16));
    const auto eight = [&](std::size_t at) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + at));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + at));
        const __m128i low = _mm_srli_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(u, l), weights), 14);
        const __m128i high = _mm_srli_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(u, l), weights), 14);
        return _mm_packs_epi32(low, high);
    };
    for (; k + 16 <= count; k += 16) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(out + k),
                         _mm_packus_epi16(eight(k), eight(k + 8)));
    }
    _mm_sfence();
#endif
    for (; k < count; ++k) {
        out[k] = static_cast<std::uint8_t>((upper[k] * wu + lower[k] * wl) >> 14);
    }
}

// upper × wu + lower × wl per byte (at most 255 × 128), for count bytes.
void blendRows(const std::uint8_t* upper, const std::uint8_t* lower, std::uint32_t wu,
               std::uint32_t wl, std::uint16_t* out, std::size_t count) {
    std::size_t k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i upperWeight = _mm_set1_epi16(static_cast<short>(wu));
    const __m128i lowerWeight = _mm_set1_epi16(static_cast<short>(wl));
    for (; k + 16 <= count; k += 16) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + k));
        const __m128i l = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + k));
        const __m128i low = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(u, zero), upperWeight),
                                          _mm_mullo_epi16(_mm_unpacklo_epi8(l, zero), lowerWeight));
        const __m128i high =
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(u, zero), upperWeight),
                          _mm_mullo_epi16(_mm_unpackhi_epi8(l, zero), lowerWeight));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), high);
    }
#endif
    for (; k < count; ++k) {
        out[k] = static_cast<std::uint16_t>(upper[k] * wu + lower[k] * wl);
    }
}

#if defined(__SSE2__)
// (left × wl + right × wr) >> 14 per channel from rows of 16-bit values, one target pixel per
// column tap. values holds four zero values beyond its last pixel: the right pixel of a tap is
// the one after the left one, or the left one itself with weight 0, so that one load of eight
// values at the left pixel serves both. weights holds each tap's weight pair four times.
void gatherColumns(const std::uint16_t* values, const std::vector<ColumnTap>& taps,
                   const std::uint32_t* weights, std::uint8_t* out) {
    const auto one = [values, weights, &taps](std::size_t i) {
        const __m128i pair =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + taps[i].left));
        const __m128i interleaved = _mm_unpacklo_epi16(pair, _mm_srli_si128(pair, 8));
        const __m128i pairWeights =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 4 * i));
        return _mm_srli_epi32(_mm_madd_epi16(interleaved, pairWeights), 14);
    };
    const std::size_t count = taps.size();
    std::size_t i = 0;
    // Past the caches when the row allows it (see verticalPass).
    if ((reinterpret_cast<std::uintptr_t>(out) & 15) == 0) {
        for (; i + 4 <= count; i += 4, out += 16) {
            _mm_stream_si128(reinterpret_cast<__m128i*>(out),
                             _mm_packus_epi16(_mm_packs_epi32(one(i), one(i + 1)),
                                              _mm_packs_epi32(one(i + 2), one(i + 3))));
        }
        _mm_sfence();
    }
    for (; i + 4 <= count; i += 4, out += 16) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_packus_epi16(_mm_packs_epi32(one(i), one(i + 1)),
                                          _mm_packs_epi32(one(i + 2), one(i + 3))));
    }
    for (; i < count; ++i, out += 4) {
        const __m128i words = _mm_packs_epi32(one(i), one(i));
        const auto pixel =
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
        std::memcpy(out, &pixel, 4);
    }
}
#else
// The same without SSE2.
void gatherColumns(const std::uint16_t* values, const std::vector<ColumnTap>& taps, const void*,
                   std::uint8_t* out) {
    for (const ColumnTap& tap : taps) {
        const std::uint32_t wl = tap.weights & 0xFFFF;
        const std::uint32_t wr = tap.weights >> 16;
        for (int k = 0; k < 4; ++k) {
            out[k] = static_cast<std::uint8_t>(
                (values[tap.left + k] * wl + values[tap.right + k] * wr) >> 14);
        }
        out += 4;
    }
}
#endif

// Gathers the pixels at the offsets of line into out, four at a time.
void copyColumns(const std::uint8_t* line, const std::uint32_t* offsets, std::int32_t count,
                 std::uint8_t* out) {
    std::int32_t i = 0;
    for (; i + 4 <= count; i += 4, out += 16) {
        std::uint32_t p[4];
        std::memcpy(&p[0], line + offsets[i], 4);
        std::memcpy(&p[1], line + offsets[i + 1], 4);
        std::memcpy(&p[2], line + offsets[i + 2], 4);
        std::memcpy(&p[3], line + offsets[i + 3], 4);
        std::memcpy(out, p, 16);
    }
    for (; i < count; ++i, out += 4) {
        std::memcpy(out, line + offsets[i], 4);
    }
}

}  // namespace

void bilinearRows32(const std::uint8_t* source, std::int32_t sourceWidth, std::int32_t sourceHeight,
                    std::int32_t sourceStride, std::uint8_t* target, std::int32_t targetWidth,
                    std::int32_t targetHeight, std::int32_t targetStride) {
    const std::vector<ColumnTap> taps = columnTaps(sourceWidth, targetWidth);
    const std::int64_t step =
        targetHeight > 1 ? (std::int64_t{sourceHeight - 1} << 20) / (targetHeight - 1) : 0;
    if (targetHeight < sourceHeight) {
        // Fewer target rows than source rows: blend each target row's two source rows first,
        // then interpolate along it.
        const std::size_t sourceBytes = static_cast<std::size_t>(sourceWidth) * 4;
        // Four values more than a row: see gatherColumns.
        std::vector<std::uint16_t> blended(sourceBytes + 4);
        std::vector<std::uint32_t> weights(taps.size() * 4);
        for (std::size_t i = 0; i < weights.size(); ++i) {
            weights[i] = taps[i / 4].weights;
        }
        const std::uint32_t* tapWeights = weights.data();
        std::int64_t position = 0;
        for (std::int32_t j = 0; j < targetHeight; ++j, position += step, target += targetStride) {
            const auto y0 = static_cast<std::int32_t>(position >> 20);
            const std::uint32_t fy = static_cast<std::uint32_t>(position >> 13) & 127;
            const std::int32_t y1 = y0 + 1 < sourceHeight ? y0 + 1 : y0;
            blendRows(source + static_cast<std::ptrdiff_t>(y0) * sourceStride,
                      source + static_cast<std::ptrdiff_t>(y1) * sourceStride, 128 - fy, fy,
                      blended.data(), sourceBytes);
            gatherColumns(blended.data(), taps, tapWeights, target);
        }
        return;
    }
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
    // Byte offsets of the source pixel of each target column.
    std::vector<std::uint32_t> offsets(static_cast<std::size_t>(targetWidth));
    for (std::int32_t i = 0; i < targetWidth; ++i) {
        offsets[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>((stepX * i) >> 16) * 4;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(targetWidth) * 4;
    const std::uint8_t* previousTarget = nullptr;
    std::int64_t previousRow = -1;
    for (std::int32_t j = 0; j < targetHeight; ++j, target += targetStride) {
        const std::int64_t sourceRow = (stepY * j) >> 16;
        if (sourceRow == previousRow) {
            std::memcpy(target, previousTarget, rowBytes);  // the same source row again
        } else {
            copyColumns(source + static_cast<std::ptrdiff_t>(sourceRow) * sourceStride,
                        offsets.data(), targetWidth, target);
        }
        previousTarget = target;
        previousRow = sourceRow;
    }
}

}  // namespace vanto::gui
