#include "kuv2/RealFft.h"

#include <cmath>
#include <utility>

namespace kuv2::audio {

RealFft::RealFft(int32_t length)
    : m_length(length),
      m_bits(static_cast<int32_t>(std::floor(std::log(length) / std::log(2.0) + 0.5))) {
    m_bitReversed.resize(static_cast<size_t>(m_length));
    for (int32_t i = 0; i < m_length; ++i) {
        int32_t reversed = 0;
        for (int32_t bit = 0; bit < m_bits; ++bit) {
            reversed |= ((i >> bit) & 1) << (m_bits - 1 - bit);
        }
        m_bitReversed[static_cast<size_t>(i)] = reversed;
    }
    if (m_bits >= 4) {
        m_cosines.resize(static_cast<size_t>((1 << (m_bits - 1)) - 4));
        for (int32_t pass = 3; pass < m_bits; ++pass) {
            const int32_t count = 1 << (pass - 1);
            float* level = m_cosines.data() + count - 4;
            for (int32_t i = 0; i < count; ++i) {
                level[i] = static_cast<float>(std::cos(i * M_PI / (1 << pass)));
            }
        }
    }
    if (m_bits > 2) {
        m_scratch.resize(static_cast<size_t>(m_length));
    }
}

void RealFft::twiddle(int32_t level, int32_t j, float& c, float& s) const {
    if (level == 2) {
        c = s = m_sqrt2Half;
        return;
    }
    const float* table = cosines(level);
    c = table[j];
    s = table[(1 << (level - 1)) - j];
}

// Two packed spectra of h = 2^level values each (the even and the odd samples of the block)
// become one of 2h: X[j] = E[j] + W^j O[j] and X[h - j] = conj(E[j] - W^j O[j]).
void RealFft::combine(float* to, const float* from, int32_t level) const {
    const int32_t h = 1 << level;
    const int32_t q = h / 2;
    const int32_t n = 2 * h;
    for (int32_t block = 0; block < m_length; block += n) {
        const float* e = from + block;
        const float* o = e + h;
        float* x = to + block;
        x[0] = e[0] + o[0];
        x[h] = e[0] - o[0];
        x[q] = e[q];
        x[h + q] = o[q];
        for (int32_t j = 1; j < q; ++j) {
            float c;
            float s;
            twiddle(level, j, c, s);
            const float tRe = c * o[j] - s * o[q + j];
            const float tSin = s * o[j] + c * o[q + j];
            x[j] = e[j] + tRe;
            x[h - j] = e[j] - tRe;
            x[h + j] = e[q + j] + tSin;
            x[n - j] = tSin - e[q + j];
        }
    }
}

// The inverse of combine, each half twice its value.
void RealFft::split(float* to, const float* from, int32_t level) const {
    const int32_t h = 1 << level;
    const int32_t q = h / 2;
    const int32_t n = 2 * h;
    for (int32_t block = 0; block < m_length; block += n) {
        const float* x = from + block;
        float* e = to + block;
        float* o = e + h;
        e[0] = x[0] + x[h];
        o[0] = x[0] - x[h];
        e[q] = 2 * x[q];
        o[q] = 2 * x[h + q];
        for (int32_t j = 1; j < q; ++j) {
            float c;
            float s;
            twiddle(level, j, c, s);
            const float tRe = x[j] - x[h - j];
            const float tSin = x[h + j] + x[n - j];
            e[j] = x[j] + x[h - j];
            e[q + j] = x[h + j] - x[n - j];
            o[j] = c * tRe + s * tSin;
            o[q + j] = c * tSin - s * tRe;
        }
    }
}

void RealFft::forward(float* output, const float* input) {
    if (m_bits <= 2) {
        if (m_length == 1) {
            output[0] = input[0];
        } else if (m_length == 2) {
            output[0] = input[0] + input[1];
            output[1] = input[0] - input[1];
        } else {
            output[0] = input[0] + input[1] + input[2] + input[3];
            output[1] = input[0] - input[2];
            output[2] = input[0] - input[1] + input[2] - input[3];
            output[3] = input[1] - input[3];
        }
        return;
    }
    // b - 1 passes in all; the first lands where an even number of passes remains to reach
    // the output.
    float* to = (m_bits - 2) % 2 == 0 ? output : m_scratch.data();
    float* other = to == output ? m_scratch.data() : output;
    // Passes one and two: four-point transforms of the bit-reversed inputs.
    for (int32_t i = 0; i < m_length; i += 4) {
        const float r0 = input[m_bitReversed[static_cast<size_t>(i)]];
        const float r1 = input[m_bitReversed[static_cast<size_t>(i + 1)]];
        const float r2 = input[m_bitReversed[static_cast<size_t>(i + 2)]];
        const float r3 = input[m_bitReversed[static_cast<size_t>(i + 3)]];
        to[i] = (r0 + r1) + (r2 + r3);
        to[i + 1] = r0 - r1;
        to[i + 2] = (r0 + r1) - (r2 + r3);
        to[i + 3] = r2 - r3;
    }
    for (int32_t level = 2; level < m_bits; ++level) {
        combine(other, to, level);
        std::swap(to, other);
    }
}

void RealFft::inverse(const float* spectrum, float* output) {
    if (m_bits <= 2) {
        if (m_length == 1) {
            output[0] = spectrum[0];
        } else if (m_length == 2) {
            output[0] = spectrum[0] + spectrum[1];
            output[1] = spectrum[0] - spectrum[1];
        } else {
            const float sum = spectrum[0] + spectrum[2];
            const float difference = spectrum[0] - spectrum[2];
            output[0] = sum + 2 * spectrum[1];
            output[2] = sum - 2 * spectrum[1];
            output[1] = difference + 2 * spectrum[3];
            output[3] = difference - 2 * spectrum[3];
        }
        return;
    }
    // b - 2 splitting passes, the last of them into the scratch buffer; then the four-point
    // inverses go to their bit-reversed places in the output.
    float* to = (m_bits - 3) % 2 == 0 ? m_scratch.data() : output;
    float* other = to == output ? m_scratch.data() : output;
    const float* from = spectrum;
    for (int32_t level = m_bits - 1; level >= 2; --level) {
        split(to, from, level);
        from = to;
        std::swap(to, other);
    }
    for (int32_t i = 0; i < m_length; i += 4) {
        const float* g = from + i;
        const float sum = g[0] + g[2];
        const float difference = g[0] - g[2];
        output[m_bitReversed[static_cast<size_t>(i)]] = sum + 2 * g[1];
        output[m_bitReversed[static_cast<size_t>(i + 1)]] = sum - 2 * g[1];
        output[m_bitReversed[static_cast<size_t>(i + 2)]] = difference + 2 * g[3];
        output[m_bitReversed[static_cast<size_t>(i + 3)]] = difference - 2 * g[3];
    }
}

void RealFft::rescale(float* values) const {
    const float factor = 1.0f / static_cast<float>(m_length);
    for (int32_t i = 0; i < m_length; ++i) {
        values[i] *= factor;
    }
}

}  // namespace kuv2::audio
