#include "vanto/data/ImageBlending.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace vanto::gui {
namespace {

constexpr COpacityFactorTable kOpacityFactors;
constexpr std::int32_t kAlpha = 3;

std::uint8_t clampedByte(std::uint32_t value) {
    return static_cast<std::uint8_t>(std::min<std::uint32_t>(value, 255));
}

void blendOntoOpaque(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t alpha) {
    const std::uint32_t sourceFactor = kOpacityFactors[alpha];
    const std::uint32_t destFactor = kOpacityFactors[255 - alpha];
    for (std::int32_t b = 0; b < kAlpha; ++b) {
        dest[b] = clampedByte((sourceFactor * source[b] + destFactor * dest[b]) >> 16);
    }
    dest[kAlpha] = 255;
}

void blendOntoTranslucent(std::uint8_t* dest, const std::uint8_t* source, std::uint32_t alpha) {
    const std::uint32_t sourceAlpha = source[kAlpha];
    const std::uint32_t destAlpha = dest[kAlpha];
    const std::uint32_t sourceFactor = kOpacityFactors[alpha];
    const std::uint32_t destFactor =
        ((kOpacityFactors[255 - alpha] / 4) * kOpacityFactors[destAlpha]) >> 14;
    for (std::int32_t b = 0; b < kAlpha; ++b) {
        dest[b] = clampedByte((destFactor * dest[b] + sourceFactor * source[b]) >> 16);
    }
    dest[kAlpha] =
        static_cast<std::uint8_t>(255 - (((255 - sourceAlpha) * (255 - destAlpha)) >> 8));
}

// Two pixels per 128-bit lane, one channel per 16-bit word.
__attribute__((target("avx2"))) inline __m256i blendWordsOntoOpaque(__m256i s, __m256i d,
                                                                    __m256i scale, bool scaled) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i k255 = _mm256_set1_epi16(255);
    const __m256i k257 = _mm256_set1_epi16(257);
    const __m256i one = _mm256_set1_epi16(1);
    // Words 3 and 7 of each 128-bit lane are the alphas of its two pixels.
    const __m256i alphaOfPixel =
        _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15, 6, 7, 6, 7, 6, 7,
                         6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    const __m256i alphaWords =
        _mm256_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1);
    __m256i a = _mm256_shuffle_epi8(s, alphaOfPixel);
    if (scaled) {
        a = _mm256_mulhi_epu16(a, scale);
    }
    const __m256i inverse = _mm256_sub_epi16(k255, a);
    const __m256i x = _mm256_add_epi16(_mm256_mullo_epi16(s, a), _mm256_mullo_epi16(d, inverse));
    // Between the extremes r is source + dest; at alpha 0 and 255 the result is the destination
    // and the source themselves.
    const __m256i r = _mm256_add_epi16(s, d);
    const __m256i high = _mm256_mulhi_epu16(x, k257);
    const __m256i low = _mm256_mullo_epi16(x, k257);
    const __m256i noCarry = _mm256_cmpeq_epi16(_mm256_adds_epu16(low, r), _mm256_add_epi16(low, r));
    __m256i result = _mm256_add_epi16(high, _mm256_add_epi16(one, noCarry));
    result = _mm256_blendv_epi8(result, s, _mm256_cmpeq_epi16(a, k255));
    result = _mm256_blendv_epi8(result, d, _mm256_cmpeq_epi16(a, zero));
    return _mm256_or_si256(_mm256_andnot_si256(alphaWords, result),
                           _mm256_and_si256(alphaWords, k255));
}

// The opaque-destination blend of eight pixels at a time. With T[a] = 257a + 1 + (a = 255),
// source × T[a] + dest × T[255 − a] is 257X + r with X = source × a + dest × (255 − a) (16 bits)
// and r = source + dest + (a = 255 ? source : 0) + (a = 0 ? dest : 0); its top 16 bits are the
// high half of 257X plus the carry of adding r to the low half: the same bytes as the table
// (at a = 0 and a = 255 simply the destination and the source).
// alphaScale, when below 65536, scales each alpha as (alpha × alphaScale) >> 16.
__attribute__((target("avx2"))) std::int32_t blendOntoOpaqueAvx2(std::uint8_t* dest,
                                                                 const std::uint8_t* source,
                                                                 std::int32_t width,
                                                                 std::uint32_t alphaScale) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i scale = _mm256_set1_epi16(static_cast<short>(alphaScale));
    const bool scaled = alphaScale < 65536;
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    std::int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x * 4));
        // Runs of clear pixels leave the destination's colour as it is; runs of opaque ones
        // at full opacity are the source itself.
        const __m256i alphas = _mm256_and_si256(s, alphaBytes);
        if (_mm256_testz_si256(alphas, alphas)) {
            __m256i* target = reinterpret_cast<__m256i*>(dest + x * 4);
            const __m256i kept = _mm256_loadu_si256(target);
            const __m256i opaque = _mm256_or_si256(kept, alphaBytes);
            if (_mm256_movemask_epi8(_mm256_cmpeq_epi8(kept, opaque)) != -1) {
                _mm256_storeu_si256(target, opaque);
            }
            continue;
        }
        if (!scaled && _mm256_movemask_epi8(_mm256_cmpeq_epi8(alphas, alphaBytes)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + x * 4), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dest + x * 4));
        const __m256i low = blendWordsOntoOpaque(_mm256_unpacklo_epi8(s, zero),
                                                 _mm256_unpacklo_epi8(d, zero), scale, scaled);
        const __m256i high = blendWordsOntoOpaque(_mm256_unpackhi_epi8(s, zero),
                                                  _mm256_unpackhi_epi8(d, zero), scale, scaled);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + x * 4),
                            _mm256_packus_epi16(low, high));
    }
    return x;
}

bool hasAvx2() {
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}

// The multiplier m below 65536 with (alpha × m) >> 16 = trunc(alpha × opacity) for every alpha,
// or 0 when there is none (then the pixels are blended one by one).
std::uint32_t alphaScaleFor(double opacity) {
    const double clamped = std::clamp(opacity, 0.0, 1.0);
    const auto base = static_cast<std::uint32_t>(clamped * 65536.0);
    for (std::uint32_t m = base; m <= base + 1 && m < 65536; ++m) {
        bool exact = true;
        for (std::uint32_t alpha = 0; alpha < 256 && exact; ++alpha) {
            exact = ((alpha * m) >> 16) == static_cast<std::uint32_t>(clamped * alpha);
        }
        if (exact) {
            return m;
        }
    }
    return 0;
}

}  // namespace

const COpacityFactorTable& COpacityFactorTable::get() {
    return kOpacityFactors;
}

bool blendImageRows(void* destPixels, std::int32_t destStride, IImageRowReader& sourceRows,
                    std::int32_t sourceColumn, std::int32_t width, std::int32_t height,
                    double opacity, bool destIsOpaque, bool copyWhenOpaque) {
    const bool copy = copyWhenOpaque && opacity == 1.0;
    const bool scaled = opacity != 1.0;
    // Rows onto an opaque destination go eight pixels at a time where the processor can.
    const std::uint32_t fastScale =
        destIsOpaque && hasAvx2() ? (scaled ? alphaScaleFor(opacity) : 65536) : 0;
    auto* destLine = static_cast<std::uint8_t*>(destPixels);
    for (std::int32_t r = 0; r < height; ++r, destLine += destStride) {
        if (!sourceRows.nextRow()) {
            return false;
        }
        const std::uint32_t* sourceLine = sourceRows.getRowPixels() + sourceColumn;
        if (width <= 0) {
            continue;
        }
        if (copy) {
            std::memcpy(destLine, sourceLine, static_cast<std::size_t>(width) * 4);
            continue;
        }
        const auto* source = reinterpret_cast<const std::uint8_t*>(sourceLine);
        std::uint8_t* dest = destLine;
        std::int32_t k = 0;
        if (destIsOpaque && fastScale != 0) {
            k = blendOntoOpaqueAvx2(dest, source, width, fastScale);
            source += k * 4;
            dest += k * 4;
        }
        for (; k < width; ++k, source += 4, dest += 4) {
            std::uint32_t alpha = source[kAlpha];
            if (scaled) {
                alpha = static_cast<std::uint32_t>(std::clamp(opacity, 0.0, 1.0) * alpha);
            }
            if (destIsOpaque) {
                blendOntoOpaque(dest, source, alpha);
            } else {
                blendOntoTranslucent(dest, source, alpha);
            }
        }
    }
    return true;
}

}  // namespace vanto::gui
