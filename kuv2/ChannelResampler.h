#pragma once

#include <cstdint>

struct SwrContext;

namespace kuv2::samplerateconverter {

// Planes of 16-bit samples (one per channel) resampled by libswresample with the framework's
// fixed filter: windowed sinc of 16 taps, 2^10 phases, no linear interpolation between phases,
// cutoff 1.0, no dither; each channel on its own, no remixing. The resampler keeps its own history,
// so every input sample is taken in each call and what it cannot give out yet comes in a later one.
// Construction raises CKUVError when the library refuses the rates. One thread at a time.
class CChannelResampler {
public:
    static constexpr int kFilterSize = 16;
    static constexpr int kPhaseShift = 10;
    static constexpr double kCutoff = 1.0;

    // packedIn / packedOut: the input / output is one interleaved plane instead of one plane
    // per channel.
    CChannelResampler(std::int32_t inRate, std::int32_t outRate, std::int32_t channels,
                      bool packedIn, bool packedOut);
    ~CChannelResampler();
    CChannelResampler(const CChannelResampler&) = delete;
    CChannelResampler& operator=(const CChannelResampler&) = delete;

    // The most samples that process can give for inCount more input samples.
    std::int32_t maxOutput(std::int32_t inCount) const;
    // Takes inCount samples of each input plane (null planes drain the history at the end of
    // the stream), writes at most outCapacity samples to each output plane; the number written
    // per plane.
    std::int32_t process(std::int16_t* const* in, std::int32_t inCount, std::int16_t* const* out,
                         std::int32_t outCapacity);

private:
    SwrContext* m_context = nullptr;
};

}  // namespace kuv2::samplerateconverter
