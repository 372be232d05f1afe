// The sample converter of the ripping thread: the same rate passes the frames through, other
// rates interpolate, channels are averaged or copied, and block by block gives what one call
// gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "kelvad/rip/SimpleResampler.h"

namespace {

std::vector<std::int16_t> convert(const std::vector<std::int16_t>& stereo, std::int32_t rate,
                                  std::int32_t channels, std::int32_t block) {
    CSimpleResampler resampler;
    resampler.SetOutputRate(rate);
    resampler.SetOutputChannels(channels);
    std::vector<std::int16_t> out;
    std::vector<std::int16_t> buffer(static_cast<std::size_t>((rate + 100) * channels));
    const auto frames = static_cast<std::int32_t>(stereo.size() / 2);
    for (std::int32_t at = 0; at < frames;) {
        const std::int32_t count = std::min(block, frames - at);
        resampler.SetInput(stereo.data() + at * 2, count);
        resampler.SetOutput(buffer.data(), rate + 100);
        const CSimpleResampler::SResult result = resampler.Convert();
        out.insert(out.end(), buffer.begin(), buffer.begin() + result.produced * channels);
        EXPECT_EQ(result.consumed, count);
        at += count;
    }
    return out;
}

TEST(SimpleResampler, RatesAndChannels) {
    // A ramp: left rises by 2, right falls by 2 per frame.
    std::vector<std::int16_t> stereo;
    for (std::int16_t i = 0; i < 8820; ++i) {
        stereo.push_back(static_cast<std::int16_t>(2 * i));
        stereo.push_back(static_cast<std::int16_t>(-2 * i));
    }
    EXPECT_EQ(convert(stereo, 44100, 2, 4410), stereo);
    const std::vector<std::int16_t> mono = convert(stereo, 44100, 1, 4410);
    ASSERT_EQ(mono.size(), 8820u);
    EXPECT_EQ(mono[100], 0);
    // Half the rate: every second frame of the ramp, one frame short at most.
    const std::vector<std::int16_t> half = convert(stereo, 22050, 2, 44100);
    ASSERT_GE(half.size() / 2, 4409u);
    EXPECT_LE(half.size() / 2, 4410u);
    for (std::size_t i = 0; i < half.size() / 2; ++i) {
        ASSERT_EQ(half[2 * i], static_cast<std::int16_t>(4 * i)) << i;
    }
    // Interpolated values lie on the ramp; blocks change nothing.
    const std::vector<std::int16_t> odd = convert(stereo, 32000, 2, 44100);
    EXPECT_EQ(convert(stereo, 32000, 2, 1000), odd);
    for (std::size_t i = 0; i < odd.size() / 2; ++i) {
        const double expected = 2.0 * static_cast<double>(i) * 44100 / 32000;
        // Fixed-point steps and truncation: within two steps of the ramp.
        ASSERT_NEAR(odd[2 * i], expected, 2.0 + 1e-4 * static_cast<double>(i)) << i;
    }
}

}  // namespace
