#include "vanto/gui/BilinearLineScaler4.h"

#include <immintrin.h>

#include <algorithm>

namespace vanto::gui {
namespace {

constexpr std::uint32_t kOne = 2048;  // weight 1.0 in 11-bit fixed point
// An interpolated line keeps each group of four target columns as the columns 0, 2, 1, 3
// (the order in which the 256-bit kernels produce and consume them); kSlot[k] is the place of
// column k of a group.
constexpr std::array<std::size_t, 4> kSlot = {0, 2, 1, 3};

std::size_t valueIndex(std::int32_t x) {
    return static_cast<std::size_t>(x & ~3) * 4 + kSlot[static_cast<std::size_t>(x & 3)] * 4;
}

// 12.20 fixed-point steps between target columns; the last of two or more lies on the last
// source column.
std::uint64_t columnStep(std::int32_t sourceWidth, std::int32_t targetWidth) {
    return targetWidth <= 1
               ? 0
               : (std::uint64_t(sourceWidth - 1) << 20) / std::uint64_t(targetWidth - 1);
}

bool hasAvx2() {
    static const bool supported = __builtin_cpu_supports("avx2");
    return supported;
}

// Four target columns from the eight source pixels at pixels: taps holds the positions of
// their left and right pixels among the eight, weights the four weight pairs.
__attribute__((target("avx2"))) void interpolateGroup(const std::uint8_t* pixels,
                                                      const std::int32_t* taps,
                                                      const std::uint32_t* weights,
                                                      std::uint32_t* out) {
    const __m256i eight = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixels));
    // Left and right pixel of columns 0 and 1 in the low lane, of 2 and 3 in the high one.
    const __m256i pairs = _mm256_permutevar8x32_epi32(
        eight, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(taps)));
    // Each channel's left and right bytes side by side as 16-bit words: the first column of
    // each lane, then the second.
    const __m256i firstColumn =
        _mm256_setr_epi8(0, -1, 4, -1, 1, -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1, 0, -1, 4, -1, 1,
                         -1, 5, -1, 2, -1, 6, -1, 3, -1, 7, -1);
    const __m256i secondColumn = _mm256_add_epi8(firstColumn, _mm256_set1_epi16(8));
    const __m256i weightPairs =
        _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights)));
    const __m256i firstWeights =
        _mm256_permutevar8x32_epi32(weightPairs, _mm256_setr_epi32(0, 0, 0, 0, 2, 2, 2, 2));
    const __m256i secondWeights =
        _mm256_permutevar8x32_epi32(weightPairs, _mm256_setr_epi32(1, 1, 1, 1, 3, 3, 3, 3));
    // Columns 0 and 2, then 1 and 3: the order of kSlot.
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                        _mm256_madd_epi16(_mm256_shuffle_epi8(pairs, firstColumn), firstWeights));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 8),
                        _mm256_madd_epi16(_mm256_shuffle_epi8(pairs, secondColumn), secondWeights));
}

// Two channels of upper × (2048 − wy) + lower × wy, as (upper << 11) + (lower − upper) × wy:
// the sum is below 2^30, so the 32-bit products may wrap on the way.
__attribute__((target("avx2"))) inline __m256i blendValues(const std::uint32_t* upper,
                                                           const std::uint32_t* lower, __m256i wy) {
    const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(upper));
    const __m256i l = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(lower));
    return _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_slli_epi32(u, 11), _mm256_mullo_epi32(_mm256_sub_epi32(l, u), wy)),
        22);
}

// Eight target columns at a time; returns the number done.
__attribute__((target("avx2"))) std::int32_t blendLinesAvx2(const std::uint32_t* upper,
                                                            const std::uint32_t* lower,
                                                            std::uint32_t wy, std::int32_t width,
                                                            std::uint8_t* out) {
    const __m256i weight = _mm256_set1_epi32(static_cast<int>(wy));
    std::int32_t x = 0;
    for (; x + 8 <= width; x += 8, upper += 32, lower += 32, out += 32) {
        // Columns (0, 1 | 2, 3), then (4, 5 | 6, 7) as 16-bit words; packed to bytes they come
        // out as (0, 1, 4, 5 | 2, 3, 6, 7).
        const __m256i first = _mm256_packus_epi32(blendValues(upper, lower, weight),
                                                  blendValues(upper + 8, lower + 8, weight));
        const __m256i second = _mm256_packus_epi32(blendValues(upper + 16, lower + 16, weight),
                                                   blendValues(upper + 24, lower + 24, weight));
        _mm256_storeu_si256(
            reinterpret_cast<__m256i*>(out),
            _mm256_permute4x64_epi64(_mm256_packus_epi16(first, second), 0b11'01'10'00));
    }
    return x;
}

}  // namespace

bool CBilinearLineScaler4::serves(CSize source, CSize target) {
    return source.width >= 2 && target.width >= 1 && source.height >= 1 &&
           target.height >= source.height &&
           columnStep(source.width, target.width) <= (std::uint64_t{2} << 20) && hasAvx2();
}

CBilinearLineScaler4::CBilinearLineScaler4(std::int32_t sourceWidth, std::int32_t targetWidth)
    : m_sourceWidth(sourceWidth), m_targetWidth(targetWidth) {
    const auto columns = static_cast<std::size_t>(targetWidth);
    m_left.resize(columns);
    m_weights.resize(columns);
    const std::uint64_t step = columnStep(sourceWidth, targetWidth);
    std::uint64_t position = 0;
    for (std::size_t x = 0; x < columns; ++x, position += step) {
        const auto index = static_cast<std::int32_t>(position >> 20);
        const auto wx = static_cast<std::uint32_t>((position & 0xFFFFF) >> 9);
        if (index >= sourceWidth - 1) {
            // Only the last column lands here, exactly on the last source pixel: the same
            // value as a right tap of full weight.
            m_left[x] = sourceWidth - 2;
            m_weights[x] = kOne << 16;
        } else {
            m_left[x] = index;
            m_weights[x] = (kOne - wx) | wx << 16;
        }
    }
    m_groupTaps.resize((columns + 3) / 4);
    for (std::size_t g = 0; g < m_groupTaps.size(); ++g) {
        std::array<std::int32_t, 8>& taps = m_groupTaps[g];
        const std::size_t x0 = g * 4;
        const std::int32_t base = m_left[x0];
        bool readable = x0 + 4 <= columns && base + 8 <= sourceWidth;
        for (std::size_t k = 0; k < 4 && readable; ++k) {
            taps[k * 2] = m_left[x0 + k] - base;
            taps[k * 2 + 1] = taps[k * 2] + 1;
            readable = taps[k * 2 + 1] < 8;
        }
        if (!readable) {
            taps[0] = -1;
        }
    }
    for (std::vector<std::uint32_t>& line : m_lines) {
        line.resize(m_groupTaps.size() * 16);
    }
}

const std::uint32_t* CBilinearLineScaler4::findLine(std::int32_t y) const {
    const auto slot = static_cast<std::size_t>(y & 1);
    return m_lineIndex[slot] == y ? m_lines[slot].data() : nullptr;
}

const std::uint32_t* CBilinearLineScaler4::interpolateLine(std::int32_t y,
                                                           const std::uint8_t* pixels) {
    const auto slot = static_cast<std::size_t>(y & 1);
    std::uint32_t* out = m_lines[slot].data();
    for (std::size_t g = 0; g < m_groupTaps.size(); ++g) {
        const std::array<std::int32_t, 8>& taps = m_groupTaps[g];
        const std::size_t x0 = g * 4;
        if (taps[0] >= 0) {
            interpolateGroup(pixels + static_cast<std::size_t>(m_left[x0]) * 4, taps.data(),
                             m_weights.data() + x0, out + x0 * 4);
            continue;
        }
        const std::size_t end = std::min(x0 + 4, m_left.size());
        for (std::size_t x = x0; x < end; ++x) {
            const std::uint8_t* left = pixels + static_cast<std::size_t>(m_left[x]) * 4;
            const std::uint32_t wl = m_weights[x] & 0xFFFF;
            const std::uint32_t wr = m_weights[x] >> 16;
            std::uint32_t* value = out + valueIndex(static_cast<std::int32_t>(x));
            for (std::size_t c = 0; c < 4; ++c) {
                value[c] = left[c] * wl + left[c + 4] * wr;
            }
        }
    }
    m_lineIndex[slot] = y;
    return out;
}

void CBilinearLineScaler4::blendLines(const std::uint32_t* upper, const std::uint32_t* lower,
                                      std::uint32_t wy, std::uint8_t* out) const {
    std::int32_t x = blendLinesAvx2(upper, lower, wy, m_targetWidth, out);
    for (; x < m_targetWidth; ++x) {
        const std::size_t at = valueIndex(x);
        for (std::size_t c = 0; c < 4; ++c) {
            out[x * 4 + static_cast<std::int32_t>(c)] =
                static_cast<std::uint8_t>((upper[at + c] * (kOne - wy) + lower[at + c] * wy) >> 22);
        }
    }
}

void CBilinearLineScaler4::forget() {
    m_lineIndex = {-1, -1};
}

}  // namespace vanto::gui
