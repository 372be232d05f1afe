#pragma once

#include <cstdint>

struct SwrContext;

namespace kuv2::samplerateconverter {

// One channel of 16-bit samples resampled by libswresample with the framework's fixed filter:
// windowed sinc of 16 taps, 2^10 phases, no linear interpolation between phases, cutoff 1.0,
// no dither. The resampler keeps its own history, so every input sample is taken in each call
// and what it cannot give out yet comes in a later one. Construction raises CKUVError when
// the library refuses the rates. One thread at a time.
class CChannelResampler {
public:
    static constexpr int kFilterSize = 16;
    static constexpr int kPhaseShift = 10;
    static constexpr double kCutoff = 1.0;

    CChannelResampler(std::int32_t inRate, std::int32_t outRate);
    ~CChannelResampler();
    CChannelResampler(const CChannelResampler&) = delete;
    CChannelResampler& operator=(const CChannelResampler&) = delete;

    // The most samples that process can give for inCount more input samples.
    std::int32_t maxOutput(std::int32_t inCount) const;
    // Takes inCount samples (a null in drains the history at the end of the stream), writes at most
    // outCapacity samples to out; the number written.
    std::int32_t process(const std::int16_t* in, std::int32_t inCount, std::int16_t* out,
                         std::int32_t outCapacity);

private:
    SwrContext* m_context = nullptr;
};

}  // namespace kuv2::samplerateconverter
