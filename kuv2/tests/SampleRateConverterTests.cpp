/*
 * Exercises the sample converter from raw input bytes to output chunks: widening or narrowing
 * samples to 16 bits, mixing channels, resampling, and writing the output width. Tests of one
 * stage keep both rates at 8000 so that the resampler does not alter the samples and exact values
 * can be expected. Others cover chunk times, the flush, and the errors for unsupported formats.
 * Two tests use outside references: a Python version of the surround mix, which must match
 * exactly, and ffmpeg's resampler, which may differ by two steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "TestObjects.h"
#include "ToolSupport.h"
#include "kuv2/ChannelConverters.h"
#include "kuv2/SampleRateConverter.h"

namespace kuv2::testing {
namespace {

using samplerateconverter::createSampleRateConverter;
using samplerateconverter::CSampleRateConverter;

// Copies the bytes out, so the result stays valid after the chunk is released, as happens when the
// chunk is a temporary.
std::vector<std::uint8_t> bytesOf(const P<audio::IAudioChunk>& chunk) {
    return {chunk->getData(), chunk->getData() + chunk->getSize()};
}

// Converts at one rate (the resampler passes samples through unchanged) and gives the output.
std::vector<std::uint8_t> convertOnce(std::int32_t inChannels, std::int32_t inBytes,
                                      std::int32_t outChannels, std::int32_t outBytes,
                                      const std::vector<std::uint8_t>& input) {
    // A new converter for each call keeps one case's stream position and resampler state out of
    // the next.
    const auto converter =
        createSampleRateConverter(8000, inChannels, inBytes, 8000, outChannels, outBytes);
    return bytesOf(converter->convert(input.data(), static_cast<std::int32_t>(input.size())));
}

// Takes the bytes in the machine's own order, which the tables here expect to be little-endian. An
// odd last byte is dropped by the division. Copying avoids reading shorts through a byte pointer.
std::vector<std::int16_t> shortsOf(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Eight-bit input is unsigned with its zero at 128, so 0xFF gives (255 - 128) * 256 = 32512. Wider
// input is signed and keeps its top 16 bits: 0x123456 and 0x12345678 both give 0x1234, or 4660,
// with the lower bytes cut off.
TEST(SampleRateConverterTest, InputWidthsBecomeSixteenBit) {
    struct Case {
        std::int32_t width;
        std::vector<std::uint8_t> input;
        std::int16_t expected;
    } cases[] = {
        {1, {0x80}, 0},
        {1, {0x00}, -32768},
        {1, {0xFF}, 32512},
        {2, {0x34, 0x12}, 0x1234},
        {3, {0x56, 0x34, 0x12}, 4660},        // 1193046
        {4, {0x78, 0x56, 0x34, 0x12}, 4660},  // 305419896
        {4, {0x00, 0x00, 0x00, 0x80}, -32768},
    };
    for (const Case& c : cases) {
        const auto out = shortsOf(convertOnce(1, c.width, 1, 2, c.input));
        ASSERT_EQ(out.size(), 1u) << "width " << c.width;
        EXPECT_EQ(out[0], c.expected) << "width " << c.width;
    }
}

// Narrowing to 8 bits is not the mirror of widening: a zero sample leaves as 127, while 128 is the
// zero on input, and full scale gives 254. Wider outputs put the 16-bit sample in the most
// significant bytes and zeros below, so -2 (0xFFFE) becomes 00 FE FF, which is -512 as a 24-bit
// value.
TEST(SampleRateConverterTest, OutputWidthsPutTheSampleInPlace) {
    struct Case {
        std::int16_t sample;
        std::int32_t width;
        std::vector<std::uint8_t> expected;
    } cases[] = {
        {-32768, 1, {0}},
        {0, 1, {127}},
        {32767, 1, {254}},
        {0x1234, 2, {0x34, 0x12}},
        {0x1234, 3, {0x00, 0x34, 0x12}},  // the sample in the top bytes
        {-2, 3, {0x00, 0xFE, 0xFF}},
        {0x1234, 4, {0x00, 0x00, 0x34, 0x12}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> input(2);
        std::memcpy(input.data(), &c.sample, 2);
        EXPECT_EQ(convertOnce(1, 2, 1, c.width, input), c.expected)
            << c.sample << " as " << c.width << " bytes";
    }
}

TEST(SampleRateConverterTest, MixAddStaysInRange) {
    using samplerateconverter::mixAdd;
    // Samples of the same sign are added and then reduced by their scaled product, so the sum
    // bends toward full scale instead of wrapping: 16000 + 16000 - 256000000 / 32767 = 32000 -
    // 7812 = 24188. Two full-scale samples stay at full scale. Opposite signs are simply added,
    // which cannot overflow. With attenuate set, s is first multiplied by about 0.7071 and cut
    // toward zero, so 10000 adds 7071.
    struct Case {
        std::int16_t d, s;
        bool attenuate;
        std::int16_t expected;
    } cases[] = {
        {16000, 16000, false, 24188}, {-16000, -16000, false, -24188},
        {16000, -16000, false, 0},    {0, 10000, true, 7071},
        {32767, 32767, false, 32767}, {-32768, -32768, false, -32768},
        {0, -10000, true, -7071},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(mixAdd(c.d, c.s, c.attenuate), c.expected) << c.d << " + " << c.s;
    }
}

TEST(SampleRateConverterTest, ChannelConverterChoiceAndErrors) {
    using samplerateconverter::findChannelConverter;
    // A configuration of -1 selects the default for the channel pair, and a specific value selects
    // a variant. The name does not show which is the default: 4 -> 6 defaults to the Acmod6
    // converter and takes the plain one for 5, while 4 -> 2 defaults to the plain one and takes
    // Acmod5 for 5.
    struct Case {
        int in, out, configuration;
        const char* name;
    } cases[] = {
        {5, 2, -1, "C5ChannelToStereoConverter"},
        {4, 6, -1, "C4ChannelTo6ChannelConverterAcmod6"},
        {4, 6, 5, "C4ChannelTo6ChannelConverter"},
        {3, 6, -1, "C3ChannelTo6ChannelConverter"},
        {3, 6, 4, "C3ChannelTo6ChannelConverterAcmod4"},
        {4, 2, -1, "C4ChannelToStereoConverter"},
        {4, 2, 5, "C4ChannelToStereoConverterAcmod5"},
        {8, 6, -1, "C8ChannelTo6ChannelConverter"},
    };
    for (const Case& c : cases) {
        const auto* converter = findChannelConverter(c.in, c.out, c.configuration);
        // Has to stop the test on null, because the next line calls through the pointer.
        ASSERT_NE(converter, nullptr);
        EXPECT_STREQ(converter->getName(), c.name);
    }
    // Pins the size of the converter table, so adding or removing a converter means changing this
    // number too.
    EXPECT_EQ(samplerateconverter::channelConverters().size(), 26u);

    const std::vector<std::uint8_t> frame(14);
    // Creating a converter for an unsupported pair succeeds; the error comes from convert(). That
    // is why creation stands outside the try block. The 14 bytes make one whole frame of seven
    // 16-bit channels.
    const auto seven = createSampleRateConverter(8000, 7, 2, 8000, 2, 2);
    try {
        seven->convert(frame.data(), 14);
        ADD_FAILURE() << "7 -> 2 converted";
    } catch (const vanto::CException& error) {
        EXPECT_EQ(text(error.getMessage()),
                  "CSampleRateConverter: no suitable ChannelConversion found for 7 -> 2");
    }
    const auto wide = createSampleRateConverter(8000, 1, 5, 8000, 1, 2);
    try {
        // Ten bytes are two whole 5-byte mono samples, so the width is what gets refused, not a
        // partial frame.
        wide->convert(frame.data(), 10);
        ADD_FAILURE() << "5-byte samples converted";
    } catch (const vanto::CException& error) {
        EXPECT_EQ(text(error.getMessage()),
                  "CSampleRateConverter: could not convert samples to "
                  "short SrcBytesPerSample 5");
    }
    // With zero input channels a frame has no bytes, so no frame count can be derived from the
    // input. This must surface as a CError from convert(), and here too creation itself is
    // accepted.
    const auto none = createSampleRateConverter(8000, 0, 2, 8000, 1, 2);
    EXPECT_THROW(none->convert(frame.data(), 10), vanto::CError);
}

TEST(SampleRateConverterTest, ChunkTimesFollowTheFramesAndTheStartTime) {
    const auto converter = createSampleRateConverter(8000, 1, 2, 8000, 1, 2);
    // 16000 bytes are 8000 mono 16-bit frames, one second at this rate.
    const std::vector<std::uint8_t> second(16000);
    const auto first = converter->convert(second.data(), 8000);  // half a second
    const auto next = converter->convert(second.data(), 16000);
    EXPECT_DOUBLE_EQ(first->getTime(), 0.0);
    // The expected time comes from the size of the first chunk, not from a constant: a chunk
    // starts where the output delivered so far ends. Here 8000 bytes / 2 / 8000 gives 0.5 seconds.
    EXPECT_DOUBLE_EQ(next->getTime(), first->getSize() / 2 / 8000.0);
    // A new start time also restarts the count of delivered frames; otherwise the next chunk would
    // be placed 1.5 seconds after 12.5.
    converter->setStartTime(12.5);
    EXPECT_DOUBLE_EQ(converter->convert(second.data(), 800)->getTime(), 12.5);
    // The final call without input feeds one second of silence through the chain.
    const auto flushed = converter->convert(nullptr, 0);
    EXPECT_EQ(flushed->getSize(), 16000);
    // The 800 bytes converted since setStartTime() are 400 frames, or 0.05 seconds, so the flushed
    // chunk begins at 12.55.
    EXPECT_DOUBLE_EQ(flushed->getTime(), 12.5 + 400 / 8000.0);

    // Unsigned 8-bit input is flushed with its own silence (128), not with full negative swing.
    const auto eightBit = createSampleRateConverter(8000, 1, 1, 8000, 1, 2);
    const auto silence = shortsOf(bytesOf(eightBit->convert(nullptr, 0)));
    ASSERT_EQ(silence.size(), 8000u);
    // Maximum and minimum both being zero proves that each of the 8000 samples is zero.
    EXPECT_EQ(*std::max_element(silence.begin(), silence.end()), 0);
    EXPECT_EQ(*std::min_element(silence.begin(), silence.end()), 0);
}

// Random 5.1 frames through the 6 -> 2 converter equal the same mixing written in Python.
TEST(SampleRateConverterTest, SurroundToStereoEqualsThePythonMix) {
    if (!haveTool("/usr/bin/python3")) {
        GTEST_SKIP() << "python3 missing";
    }
    CTempFolder folder;
    std::mt19937 random(7);
    // The full 16-bit range makes same-sign sums come near full scale, where the mix departs most
    // from a plain addition.
    std::uniform_int_distribution<int> sample(-32768, 32767);
    std::vector<std::int16_t> input(6 * 4000);
    for (auto& value : input) {
        value = static_cast<std::int16_t>(sample(random));
    }
    const auto out = convertOnce(
        6, 2, 2, 2,
        std::vector<std::uint8_t>(reinterpret_cast<std::uint8_t*>(input.data()),
                                  reinterpret_cast<std::uint8_t*>(input.data() + input.size())));
    writeFile(folder.file("in.raw"), input.data(), input.size() * 2);
    const std::string script = folder.file("mix.py");
    // The script repeats the mix in integer steps. int(s * G) cuts toward zero, so -10000 gives
    // -7071, where rounding down would give -7072. Center is mixed in before the surround channel,
    // and the order matters: 30000 with 30000 gives 32534, and adding -30000 then leaves 2534,
    // while taking -30000 first ends at 30000. LFE is unpacked to keep the frame layout but takes
    // no part in the mix.
    const char* python = R"(import math, struct, sys
G = math.sqrt(2.0) * 0.5
def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q
def mix_add(d, s, attenuate):
    if attenuate:
        s = int(s * G)
    if s < 0 and d < 0:
        d = s + d + trunc_div(s * d, 32768)
    elif s > 0 and d > 0:
        d = s + d - trunc_div(s * d, 32767)
    else:
        d = s + d
    return ((d + 32768) & 0xFFFF) - 32768
data = open(sys.argv[1], 'rb').read()
frames = struct.unpack('<%dh' % (len(data) // 2), data)
out = []
for i in range(0, len(frames), 6):
    L, R, C, LFE, Ls, Rs = frames[i:i + 6]
    out.append(mix_add(mix_add(L, C, True), Ls, True))
    out.append(mix_add(mix_add(R, C, True), Rs, True))
open(sys.argv[2], 'wb').write(struct.pack('<%dh' % len(out), *out))
)";
    writeFile(script, python, std::strlen(python));
    ASSERT_EQ(run("/usr/bin/python3 '" + script + "' '" + folder.file("in.raw") + "' '" +
                  folder.file("out.raw") + "'"),
              0);
    // Compared byte for byte, so a rounding difference of a single step in any sample fails the
    // test.
    EXPECT_EQ(out, readFile(folder.file("out.raw")));
}

// A generated signal resampled by the converter, in uneven pieces and finished, beside ffmpeg's
// resampler with the same filter.
TEST(SampleRateConverterTest, ResampledOutputMatchesFfmpegWithinTwoSteps) {
    if (!haveTool("ffmpeg")) {
        GTEST_SKIP() << "ffmpeg missing";
    }
    // The cases cover a reduction of the rate, an exact doubling that also turns mono into stereo,
    // and a small increase.
    struct Case {
        int inRate, inChannels, outRate, outChannels;
    } cases[] = {{48000, 2, 44100, 2}, {22050, 1, 44100, 2}, {44100, 2, 48000, 2}};
    for (const Case& c : cases) {
        CTempFolder folder;
        const int frames = c.inRate * 2;
        std::vector<std::int16_t> input(static_cast<std::size_t>(frames) * c.inChannels);
        std::mt19937 random(11);
        std::uniform_int_distribution<int> noise(-2000, 2000);
        for (int f = 0; f < frames; ++f) {
            const double t = static_cast<double>(f) / c.inRate;
            for (int ch = 0; ch < c.inChannels; ++ch) {
                // The pitch rises over the two seconds: the phase grows as 220t + 3000t², so the
                // momentary frequency is 220 + 6000t, from 220 Hz to about 12220 Hz. Adding ch
                // shifts the second channel by one radian, which makes swapped channels visible.
                // Tone and noise peak at 14000 together, leaving headroom below 32767 for filter
                // overshoot.
                const double tone = 12000.0 * std::sin(2 * M_PI * (220.0 + 3000.0 * t) * t + ch);
                input[static_cast<std::size_t>(f) * c.inChannels + ch] =
                    static_cast<std::int16_t>(tone + noise(random));
            }
        }
        writeFile(folder.file("in.raw"), input.data(), input.size() * 2);
        const std::string command =
            "ffmpeg -v error -y -f s16le -ar " + std::to_string(c.inRate) + " -ac " +
            std::to_string(c.inChannels) + " -i '" + folder.file("in.raw") +
            "' -af aresample=" + std::to_string(c.outRate) +
            ":filter_size=16:phase_shift=10:linear_interp=0:cutoff=1 -f s16le '" +
            folder.file("peer.raw") + "'";
        ASSERT_EQ(run(command), 0) << command;
        const auto peer = shortsOf(readFile(folder.file("peer.raw")));

        const auto converter =
            createSampleRateConverter(c.inRate, c.inChannels, 2, c.outRate, c.outChannels, 2);
        std::vector<std::uint8_t> ours;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
        const std::size_t total = input.size() * 2;
        std::size_t at = 0;
        // Uneven pieces of whole frames.
        const std::size_t frameBytes = 2u * c.inChannels;
        // Each piece is half as long again as the last: 997, 1495, 2242 frames and so on. The
        // changing sizes show whether resampler state carries over correctly between calls. The
        // last piece is cut to what remains, which is still whole frames because total is a
        // multiple of frameBytes.
        for (std::size_t piece = 997; at < total; piece = piece * 3 / 2) {
            const std::size_t count = std::min(piece * frameBytes, total - at);
            const auto chunk = bytesOf(converter->convert(bytes + at, static_cast<int>(count)));
            ours.insert(ours.end(), chunk.begin(), chunk.end());
            at += count;
        }
        // finish() has to follow the last convert(), and its output belongs to the stream: it is
        // appended before the length is compared with ffmpeg's.
        const auto tail = bytesOf(converter->finish());
        ours.insert(ours.end(), tail.begin(), tail.end());
        const auto mine = shortsOf(ours);

        // ffmpeg resamples the input's channels; a mono input is copied to both of ours.
        const std::size_t peerFrames = peer.size() / c.inChannels;
        // Must hold before the loop below, which indexes both vectors by the peer's frame count.
        ASSERT_EQ(mine.size(), peerFrames * c.outChannels) << "the stream ends where ffmpeg's does";
        int largest = 0;
        for (std::size_t f = 0; f < peerFrames; ++f) {
            for (int ch = 0; ch < c.outChannels; ++ch) {
                // For mono input ch % 1 is 0, so both of our channels are compared with ffmpeg's
                // single one. For stereo each channel meets its own counterpart.
                const int theirs = peer[f * c.inChannels + ch % c.inChannels];
                largest = std::max(largest, std::abs(mine[f * c.outChannels + ch] - theirs));
            }
        }
        std::printf("%d Hz x%d -> %d Hz x%d: largest difference to ffmpeg %d over %zu frames\n",
                    c.inRate, c.inChannels, c.outRate, c.outChannels, largest, peerFrames);
        EXPECT_LE(largest, 2) << c.inRate << " -> " << c.outRate;
    }
}

}  // namespace
}  // namespace kuv2::testing
