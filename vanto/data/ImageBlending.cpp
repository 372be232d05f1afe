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

// The opaque-destination blend of one colour channel in each 16-bit word, s and d below 256.
// With T[a] = floor(a × 65536 / 255) + 1 = 257a + 1 + (a = 255), the table's
// (s × T[a] + d × T[255 − a]) >> 16 is (257X + s + d) >> 16 for X = s × a + d × (255 − a)
// when 0 < a < 255, and d and s themselves at a = 0 and a = 255, which the same expression
// also gives. Since 257X + Y = 256X + (X + Y), that is (X + ((X + s + d) >> 8)) >> 8, and all
// its terms fit 16 bits: X + s + d is at most 65025 + 510 = 65535. With u = X + d =
// (s − d) × a + 256d (exact modulo 2^16) the result is (u − d + ((u + s) >> 8)) >> 8.
__attribute__((target("avx2"))) inline __m256i blendChannelWords(__m256i s, __m256i d, __m256i a) {
    const __m256i u =
        _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(s, d), a), _mm256_slli_epi16(d, 8));
    const __m256i carry = _mm256_srli_epi16(_mm256_add_epi16(u, s), 8);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_sub_epi16(u, d), carry), 8);
}

// Eight pixels onto an opaque destination: blue and red in one set of 16-bit words, green and
// alpha in the other, both weighed by the pixel's alpha; the result alpha is 255.
__attribute__((target("avx2"))) inline __m256i blendEightOntoOpaque(__m256i s, __m256i d,
                                                                    __m256i scale, bool scaled) {
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    // Byte 3 of each pixel into both of its words.
    const __m256i alphaOfPixel =
        _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1,
                         7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
    __m256i a = _mm256_shuffle_epi8(s, alphaOfPixel);
    if (scaled) {
        a = _mm256_mulhi_epu16(a, scale);
    }
    const __m256i blueRed =
        blendChannelWords(_mm256_and_si256(s, lowBytes), _mm256_and_si256(d, lowBytes), a);
    const __m256i greenAlpha =
        blendChannelWords(_mm256_srli_epi16(s, 8), _mm256_srli_epi16(d, 8), a);
    return _mm256_or_si256(_mm256_or_si256(blueRed, _mm256_slli_epi16(greenAlpha, 8)), alphaBytes);
}

// The opaque-destination blend eight pixels at a time (see blendChannelWords); returns the
// number of pixels done. alphaScale, when below 65536, scales each alpha as
// (alpha × alphaScale) >> 16.
__attribute__((target("avx2"))) std::int32_t blendOntoOpaqueAvx2(std::uint8_t* dest,
                                                                 const std::uint8_t* source,
                                                                 std::int32_t width,
                                                                 std::uint32_t alphaScale) {
    const __m256i scale = _mm256_set1_epi16(static_cast<short>(alphaScale));
    const bool scaled = alphaScale < 65536;
    const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    std::int32_t x = 0;
    for (; x + 8 <= width; x += 8) {
        auto* target = reinterpret_cast<__m256i*>(dest + x * 4);
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + x * 4));
        // Runs of clear pixels leave the destination's colour as it is; runs of opaque ones
        // at full opacity are the source itself.
        const __m256i alphas = _mm256_and_si256(s, alphaBytes);
        if (_mm256_testz_si256(alphas, alphas)) {
            const __m256i kept = _mm256_loadu_si256(target);
            const __m256i opaque = _mm256_or_si256(kept, alphaBytes);
            if (!_mm256_testc_si256(kept, alphaBytes)) {
                _mm256_storeu_si256(target, opaque);
            }
            continue;
        }
        if (!scaled && _mm256_testc_si256(alphas, alphaBytes)) {
            _mm256_storeu_si256(target, s);
            continue;
        }
        _mm256_storeu_si256(target,
                            blendEightOntoOpaque(s, _mm256_loadu_si256(target), scale, scaled));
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
