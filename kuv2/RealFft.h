#pragma once
// A real-valued fast Fourier transform of a power-of-two length in single precision.

#include <cstdint>
#include <vector>

namespace kuv2::audio {

// The transform of N real samples (N a power of two) into its packed spectrum:
//   out[k]         = sum over n of x[n] cos(2 pi k n / N), k = 0 ... N/2
//   out[N / 2 + k] = sum over n of x[n] sin(2 pi k n / N), k = 1 ... N/2 - 1
// A radix-2 decimation in time over bit-reversed inputs; the first two passes run as one
// over groups of four, later passes read their twiddles from a cosine table per level. The
// inverse is unscaled (N times the samples); rescale divides by N. The object holds its tables
// and a scratch buffer: one thread at a time per object.
class RealFft {
public:
    // length a power of two from 1 on; its log2 is rounded to the nearest integer.
    explicit RealFft(int32_t length);

    int32_t length() const { return m_length; }

    // output and input hold N floats each and must not overlap.
    void forward(float* output, const float* input);
    // spectrum in the packed order of forward; output gets N times the samples.
    void inverse(const float* spectrum, float* output);
    // Multiplies every one of the N values by 1 / N.
    void rescale(float* values) const;

private:
    // The cosines of level pass: cos(i pi / 2^pass), i = 0 ... 2^(pass - 1) - 1.
    const float* cosines(int32_t pass) const { return m_cosines.data() + (1 << (pass - 1)) - 4; }
    // One combining pass from spectra of half the block size into blocks of size (8 for
    // level 2, else 2^(level + 1)); and its inverse.
    void combine(float* to, const float* from, int32_t level) const;
    void split(float* to, const float* from, int32_t level) const;
    // The twiddle factor of bin j of a pass.
    void twiddle(int32_t level, int32_t j, float& c, float& s) const;

    std::vector<int32_t> m_bitReversed;
    std::vector<float> m_cosines;
    const float m_sqrt2Half = 0.70710678118654752f;
    int32_t m_length;
    int32_t m_bits;
    std::vector<float> m_scratch;
};

}  // namespace kuv2::audio
