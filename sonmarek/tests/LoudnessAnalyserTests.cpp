/*
 * Compares the analyser with FFmpeg's ebur128 filter on sounds made by sox, then checks its scale,
 * gates and refusals on sounds built in memory. Each sox sound is measured twice, in one call and
 * in small pieces, to show that the analyser carries its state across calls. The last test covers
 * the library's lookup by name and its decibel conversion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "legacy/fs/tests/ToolSupport.h"
#include "sonmarek/LoudnessAnalyser.h"
#include "sonmarek/Sonmarek.h"
#include "sonmarek/tests/LoudnessPeer.h"

namespace {

std::optional<double> measure(const std::vector<uint8_t>& pcm, int32_t rate, int32_t channels,
                              uint32_t piece) {
    CNormalizeAnalysator analyser;
    // EXPECT rather than ASSERT, because GoogleTest's fatal assertions work only in functions that
    // return void.
    EXPECT_EQ(analyser.Init(rate, channels, 16), 0);
    const uint32_t frameBytes = static_cast<uint32_t>(channels) * 2;
    // Process refuses partial frames, so the piece is cut to whole ones: 1234 bytes become 1232
    // for stereo and 1224 for six channels. A piece smaller than one frame would become 0 and the
    // loop would never end.
    piece -= piece % frameBytes;
    for (size_t at = 0; at < pcm.size(); at += piece) {
        const auto n = static_cast<uint32_t>(std::min<size_t>(piece, pcm.size() - at));
        EXPECT_EQ(analyser.Process(pcm.data() + at, n), 0);
    }
    return analyser.GetLoudness();
}

TEST(LoudnessAnalyser, IntegratedLoudnessAgreesWithFfmpeg) {
    ASSERT_TRUE(tooltest::haveTools({"sox", "ffmpeg"}));
    tooltest::TempDir dir("loudness");
    struct Case {
        const char* name;
        int32_t rate;
        int32_t channels;
        std::string sox;  // the sox command after "sox -n -r RATE -c CHANNELS -b 16 FILE"
    };
    const Case cases[] = {
        {"noise and tone", 44100, 2, "synth 4 pinknoise synth 4 sine mix 440 gain -12"},
        {"mono tone", 22050, 1, "synth 3 sine 1000 gain -20"},
        {"bright noise", 48000, 2, "synth 3 whitenoise highpass 3000 gain -3"},
        {"5.1", 48000, 6, "synth 3 sine 200 sine 300 sine 400 sine 60 pinknoise pinknoise gain -9"},
        // Loud and quiet parts: the relative gate leaves the quiet part out.
        {"gated", 44100, 2, "synth 6 pinknoise gain -8 fade t 0 6 0 tremolo 0.2 100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir.path / "sound.wav";
        ASSERT_EQ(tooltest::run("sox -n -r " + std::to_string(c.rate) + " -c " +
                                std::to_string(c.channels) + " -b 16 " + tooltest::quote(file) +
                                " " + c.sox),
                  0);
        const std::optional<double> reference = loudnesstest::ffmpegLoudness(file);
        ASSERT_TRUE(reference);
        const std::vector<uint8_t> pcm = loudnesstest::wavData(file);
        // 2^30 bytes is more than any of these sounds holds, so everything goes in with a single
        // Process call.
        const std::optional<double> whole = measure(pcm, c.rate, c.channels, 1u << 30);
        ASSERT_TRUE(whole);
        EXPECT_NEAR(*whole, *reference, 0.1);
        // Pieces of any size measure the same.
        const std::optional<double> pieces = measure(pcm, c.rate, c.channels, 1234);
        ASSERT_TRUE(pieces);
        // The tolerance leaves room for rounding only. At 44100 Hz stereo a 100 ms piece of the
        // analyser is 17640 bytes, so the 1232-byte calls mostly end inside one, and its sum and
        // the filter memory must carry over.
        EXPECT_NEAR(*pieces, *whole, 1e-9);
    }
}

TEST(LoudnessAnalyser, LevelScaleSilenceShortSoundAndFormats) {
    // A full-scale 1 kHz sine in both channels is -0.691 + 3.01 + K gain (about 0.7 dB).
    std::vector<uint8_t> sine(44100 * 4 * 2);
    // Two seconds of stereo at amplitude 16384, half of full scale. The amplitude squared is the
    // 0.25 in the expectation below, and 0.5 is the mean square of a unit sine.
    for (size_t i = 0; i < sine.size() / 4; ++i) {
        const auto s =
            static_cast<int16_t>(std::lround(16384 * std::sin(2 * M_PI * 1000 * i / 44100.0)));
        std::memcpy(&sine[4 * i], &s, 2);
        std::memcpy(&sine[4 * i + 2], &s, 2);
    }
    CNormalizeAnalysator analyser;
    ASSERT_EQ(analyser.Init(44100, 2, 16), 0);
    ASSERT_EQ(analyser.Process(sine.data(), static_cast<uint32_t>(sine.size())), 0);
    const std::optional<double> loudness = analyser.GetLoudness();
    ASSERT_TRUE(loudness);
    // The two channels add up to 0.25, which gives about -6.71 LUFS before the K-weighting; the
    // tolerance of 0.8 takes in that filter's gain.
    EXPECT_NEAR(*loudness, -0.691 + 10 * std::log10(2 * 0.5 * 0.25), 0.8);
    EXPECT_DOUBLE_EQ(*analyser.GetLevel(), *loudness + 107.0);

    // Reset forgets the sound; silence and less than 400 ms give no loudness.
    analyser.Reset();
    EXPECT_FALSE(analyser.GetLoudness());
    // One second is long enough for full blocks, so here it is the absolute gate that leaves no
    // loudness, not a lack of sound.
    std::vector<uint8_t> silence(44100 * 4, 0);
    ASSERT_EQ(analyser.Process(silence.data(), static_cast<uint32_t>(silence.size())), 0);
    EXPECT_FALSE(analyser.GetLoudness());
    EXPECT_FALSE(analyser.GetLevel());
    // Without this Reset the short sine would continue the silence, fill whole blocks with it and
    // give a loudness.
    analyser.Reset();
    // 17000 frames are about 385 ms, just under the 17640 frames of a 400 ms block.
    ASSERT_EQ(analyser.Process(sine.data(), 4 * 17000), 0);
    EXPECT_FALSE(analyser.GetLoudness());

    CNormalizeAnalysator refused;
    EXPECT_EQ(refused.Process(sine.data(), 4), -1);  // before Init
    EXPECT_EQ(refused.Init(44100, 2, 8), -1);
    EXPECT_EQ(refused.Init(44100, 9, 16), -1);
    EXPECT_EQ(refused.Init(4000, 2, 16), -1);
    ASSERT_EQ(refused.Init(44100, 2, 16), 0);
    EXPECT_EQ(refused.Process(sine.data(), 6), -1);  // not whole frames
}

TEST(Sonmarek, EntryPointsByName) {
    const vanto::P<vanto::IDynamicLibrary> library = sonmarek::linkedLibrary();
    ASSERT_TRUE(library);
    EXPECT_TRUE(library->isLoaded());
    EXPECT_EQ(library->getSymbol(vanto::String("createEqualizer")),
              reinterpret_cast<void*>(&sonmarek::createEqualizer));
    EXPECT_EQ(library->getSymbol(vanto::String("createNormalizeAnalysator")),
              reinterpret_cast<void*>(&sonmarek::createNormalizeAnalysator));
    EXPECT_EQ(library->getSymbol(vanto::String("convertDeltaDBValue")),
              reinterpret_cast<void*>(&sonmarek::convertDeltaDBValue));
    EXPECT_EQ(library->getSymbol(vanto::String("sonmarek.dll")), nullptr);
    EXPECT_EQ(library->getSymbol(vanto::String("")), nullptr);

    struct Case {
        double db;
        double factor;
    };
    // round(65536 x 10^(d / 20))
    const Case cases[] = {{0, 65536}, {6, 130762}, {-6, 32846},  {20, 655360},  {-20, 6554},
                          {-96, 1},   {-120, 0},   {0.1, 66295}, {-0.05, 65160}};
    for (const Case& c : cases) {
        // Exact comparison works because the function returns a whole number. At -96 dB the
        // product is about 1.04 and rounds to 1; at -120 dB it is about 0.07 and rounds to 0.
        EXPECT_EQ(sonmarek::convertDeltaDBValue(c.db), c.factor) << c.db;
    }
}

}  // namespace
