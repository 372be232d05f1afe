/*
 * Checks the MPEG audio plug-in from the outside, creating sources through tryCreateSource and
 * comparing their samples with those of command-line tools. The fixture holds one context and
 * plug-in per test, and its audio helper asks for 16-bit output and hands back an opened source or
 * an empty pointer. The mpg123 and ffmpeg programs must be available to run the comparisons.
 */
#include <gtest/gtest.h>

#include "kuv2/AudioDelivery.h"
#include "kuv2/Casts.h"
#include "kuv2/Context.h"
#include "kuv2/PluginExtensions.h"
#include "kuv2/decmpa/MpaPlugin.h"
#include "kuv2/ffmpeg/tests/MediaFixtures.h"

namespace {

using kuv2::common::IAudioSource;
using kuv2test::fixture;
using tooltest::quote;

class MpaSourceTest : public ::testing::Test {
protected:
    void SetUp() override { KUV2_REQUIRE_FIXTURES(); }

    // Type 2 asks for audio, and true keeps the source open after the test so that the caller can
    // read at once. A refused file must come back as an empty pointer, which the refusal test
    // depends on.
    vanto::P<IAudioSource> audio(const std::string& name, int rate = 44100, int channels = 2) {
        kuv2::common::SSourceParams params;
        params.nSampleRate = rate;
        params.nChannelCount = channels;
        params.nBytesPerSample = 2;
        vanto::P<kuv2::common::ISource> source =
            m_plugin->tryCreateSource(kuv2test::uriOf(fixture(name)), 2, true, &params);
        return vanto::P<IAudioSource>(kuv2::common::castToAudioSource(source.get()));
    }

    // Declared before m_plugin, whose initialiser uses it; members are initialised in declaration
    // order.
    vanto::P<kuv2::common::IKUVContext> m_context = kuv2::audio::createAudioContext();
    vanto::P<kuv2::common::IKUVPlugin> m_plugin = kuv2::decmpa::createPlugin(m_context);
};

// The -s option writes raw samples to standard output with no header, so the captured bytes
// compare directly with a source's output.
std::vector<uint8_t> mpg123Pcm(const std::filesystem::path& file) {
    return kuv2test::toBytes(tooltest::capture("mpg123 -q -s " + quote(file)));
}

// Gapless decoding: the samples are those of mpg123's own player, byte for byte, and the
// tagged length is exact.
TEST_F(MpaSourceTest, EqualsMpg123Output) {
    for (const char* name : {"cbr.mp3", "vbr.mp3"}) {
        SCOPED_TRACE(name);
        vanto::P<IAudioSource> source = audio(name);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->getPluginName(), vanto::String("kuv2_decmpa"));
        // The exact length belongs to a separate interface that IAudioSource does not include,
        // hence the cast.
        auto* length = dynamic_cast<kuv2::audio::IAudioSourceLength*>(source.get());
        ASSERT_NE(length, nullptr);
        const int64_t frames = length->getExactFrameCount();
        const std::vector<uint8_t> ours = kuv2test::readAll(*source);
        const std::vector<uint8_t> theirs = mpg123Pcm(fixture(name));
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(ours.size(), theirs.size());
        // Compared as a plain condition so that a mismatch does not print the whole buffers; the
        // size check above already tells a length error apart.
        EXPECT_TRUE(ours == theirs);
        // A frame is 2 channels of 2 bytes, so 110250 frames make 441000 bytes.
        EXPECT_EQ(frames * 4, static_cast<int64_t>(ours.size()));
        // The encoder's priming is gone: the file holds the master's 2.5 seconds.
        EXPECT_EQ(frames, 110250);
        EXPECT_NEAR(source->getDuration(), kuv2test::probedDuration(fixture(name)), 0.05);
    }
}

// A 22.05 kHz mono file reaches CD audio through the converter, within 2 steps of FFmpeg's
// resampler over mpg123's samples (the mono samples copied to both sides).
TEST_F(MpaSourceTest, ConvertedFollowsResampler) {
    vanto::P<IAudioSource> source = audio("mono22.mp3");
    ASSERT_TRUE(source);
    const std::vector<uint8_t> ours = kuv2test::readAll(*source);
    // Raw samples carry no header, so ffmpeg has to be told their rate and channel count ahead of
    // the input.
    const std::vector<uint8_t> theirs = kuv2test::toBytes(tooltest::capture(
        "mpg123 -q -s " + quote(fixture("mono22.mp3")) +
        " | ffmpeg -v error -nostdin -f s16le -ar 22050 -ac 1 -i - " +
        kuv2test::resampleFilter(kuv2test::kMonoToStereo) + " -ar 44100 -f s16le -"));
    ASSERT_FALSE(theirs.empty());
    EXPECT_EQ(ours.size(), theirs.size());
    const int largest = kuv2test::largestDifference(ours, theirs);
    std::printf("mono22.mp3 -> 44100 Hz stereo: largest difference %d\n", largest);
    EXPECT_LE(largest, 2);
}

TEST_F(MpaSourceTest, SkipToTimeAndBack) {
    vanto::P<IAudioSource> source = audio("cbr.mp3");
    ASSERT_TRUE(source);
    const std::vector<uint8_t> whole = kuv2test::readAll(*source);
    // The source has already been read to its end, so this also checks that a skip makes it
    // readable again. One second is 176400 bytes less than the whole.
    source->skipToTime(1.0);
    const std::vector<uint8_t> tail = kuv2test::readAll(*source, 1.0);
    EXPECT_EQ(tail.size(), whole.size() - 44100 * 4);
    // Zero takes the reopening path, not the decoder's seek, and must reproduce the file from its
    // first sample.
    source->skipToTime(0.0);
    EXPECT_TRUE(kuv2test::readAll(*source) == whole);
}

TEST_F(MpaSourceTest, RefusesWhatIsNoMpegAudio) {
    // Several names carry a fitting extension or hold valid audio of another kind, so only the
    // content can decide. The missing file must be refused without an exception.
    for (const char* name : {"noise.mp3", "text.wav", "wav16.wav", "flac.flac", "missing.mp3"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(audio(name));
    }
    // A good file with a sample rate of 0 is refused by the source's check of its parameters.
    EXPECT_FALSE(audio("cbr.mp3", 0));
    EXPECT_EQ(m_plugin->getValidTypes(), 2);
    EXPECT_EQ(m_plugin->getValidExtensions(2)->getCount(), 4);
    EXPECT_EQ(m_plugin->getValidExtensions(1)->getCount(), 0);
}

}  // namespace
