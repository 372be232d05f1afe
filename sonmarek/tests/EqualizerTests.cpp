/*
 * Checks the equalizer by its measured effect: a sine is synthesised, filtered in place, and its
 * level compared with that of the untouched copy. Two tests measure gain this way, one for single
 * bands and one for presets. The third checks the answers to formats, preset numbers and partial
 * frames.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "sonmarek/Equalizer.h"

namespace {

// A stereo tone at hz with amplitude on both channels, 16-bit little-endian.
std::vector<unsigned char> tone(double hz, double amplitude, size_t frames) {
    std::vector<unsigned char> out(frames * 4);
    for (size_t i = 0; i < frames; ++i) {
        const auto s =
            static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * hz * i / 44100)));
        std::memcpy(&out[4 * i], &s, 2);
        std::memcpy(&out[4 * i + 2], &s, 2);
    }
    return out;
}

// Level in dB of the second half of filtered against the second half of original (the first
// half lets the filters settle).
double gainDb(const std::vector<unsigned char>& original,
              const std::vector<unsigned char>& filtered) {
    const auto power = [](const std::vector<unsigned char>& pcm) {
        double sum = 0;
        const size_t samples = pcm.size() / 2;
        // For a one-second tone pcm holds 88200 samples, both channels together, and the sum takes
        // the last 44100.
        for (size_t i = samples / 2; i < samples; ++i) {
            int16_t s;
            std::memcpy(&s, &pcm[2 * i], 2);
            sum += double(s) * s;
        }
        return sum;
    };
    // Both sums cover equally many samples, so their ratio is the ratio of mean powers. Doubling
    // the amplitude makes it 4, about 6.02 dB.
    return 10 * std::log10(power(filtered) / power(original));
}

TEST(Equalizer, BandGainAtItsCentreFrequency) {
    struct Case {
        int band;
        double db;
    };
    // The far frequency is three bands down from band 5 upwards and three bands up below that,
    // which keeps the index in the table: 9 looks at 6, 2 looks at 5.
    const Case cases[] = {{2, 9}, {5, -9}, {5, 6}, {7, 3}, {9, -6}};
    const auto& hz = CEqualizer::BandFrequencies();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << hz[c.band] << " Hz at " << c.db << " dB");
        CEqualizer eq;
        CEqualizer::Gains gains{};
        gains[c.band] = c.db;
        eq.SetGains(gains);
        ASSERT_EQ(eq.Init(44100, 2, 16), 0);
        // Amplitude 4000 leaves headroom: +9 dB is a factor of about 2.82, so peaks reach about
        // 11300 and 16-bit clipping cannot distort the measured gain.
        const std::vector<unsigned char> centre = tone(hz[c.band], 4000, 44100);
        std::vector<unsigned char> filtered = centre;
        ASSERT_EQ(eq.Process(filtered.data(), static_cast<uint32_t>(filtered.size())), 0);
        EXPECT_NEAR(gainDb(centre, filtered), c.db, 0.2);
        // Three octaves away the band leaves the sound alone.
        const double far = c.band >= 5 ? hz[c.band - 3] : hz[c.band + 3];
        eq.Reset();
        const std::vector<unsigned char> away = tone(far, 4000, 44100);
        filtered = away;
        ASSERT_EQ(eq.Process(filtered.data(), static_cast<uint32_t>(filtered.size())), 0);
        EXPECT_NEAR(gainDb(away, filtered), 0, 0.5);
    }
}

TEST(Equalizer, PresetsShapeTheSound) {
    struct Case {
        int32_t preset;
        double hz;
        double minDb, maxDb;
    };
    const Case cases[] = {
        {4, 62.5, 5, 12},   {4, 8000, -10, -5},  // full bass
        {6, 62.5, -12, -5}, {6, 8000, 8, 14},    // full treble
        {18, 1000, 4, 10},  {18, 62.5, -8, -2},  // vocal
        {12, 1000, 2.5, 7}, {12, 16000, -1, 1},  // reggae
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "preset " << c.preset << " at " << c.hz << " Hz");
        CEqualizer eq;
        ASSERT_EQ(eq.Init(44100, 2, 16), 0);
        ASSERT_TRUE(eq.SelectPreset(c.preset));
        const std::vector<unsigned char> original = tone(c.hz, 2000, 44100);
        std::vector<unsigned char> filtered = original;
        ASSERT_EQ(eq.Process(filtered.data(), static_cast<uint32_t>(filtered.size())), 0);
        const double db = gainDb(original, filtered);
        EXPECT_GE(db, c.minDb);
        EXPECT_LE(db, c.maxDb);
    }
}

TEST(Equalizer, FormatsAndPartialFrames) {
    CEqualizer eq;
    // Six bytes serve the mono calls at the end: 3 bytes are one and a half frames and are
    // refused, 6 are three whole frames.
    unsigned char frame[6] = {};
    EXPECT_EQ(eq.Process(frame, 4), -1);  // before Init
    EXPECT_EQ(eq.Init(44100, 2, 8), -1);
    EXPECT_EQ(eq.Init(44100, 3, 16), -1);
    EXPECT_EQ(eq.Init(4000, 2, 16), -1);
    // The refused Init calls must not leave a usable format behind.
    EXPECT_EQ(eq.Process(frame, 4), -1);
    ASSERT_EQ(eq.Init(22050, 1, 16), 0);
    EXPECT_TRUE(eq.SelectPreset(6));
    // The preset test above selects 18 successfully, so 19 is the first number past the upper end.
    EXPECT_FALSE(eq.SelectPreset(19));
    EXPECT_FALSE(eq.SelectPreset(-1));
    EXPECT_EQ(eq.Process(frame, 3), -1);
    EXPECT_EQ(eq.Process(frame, 6), 0);
}

}  // namespace
