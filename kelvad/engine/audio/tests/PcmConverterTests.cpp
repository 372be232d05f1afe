/*
 * Checks the converter against a reference model in Python and against results worked out by hand.
 * The model test writes generated tones to temporary files, runs the script once for all formats
 * and compares its output with the converter's, both in one piece and in blocks of several sizes.
 * Equal results for each way of cutting show that the state carried between blocks loses and
 * repeats nothing. The other tests pin down the counts of single calls, refused settings and the
 * rounding of the mono mix.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "kelvad/engine/audio/PcmConverter.h"

namespace fs = std::filesystem;

namespace {

struct Format {
    int32_t sourceRate, sourceChannels, targetRate, targetChannels;
};

// The expectations catch a format the converter refuses. Without them it would silently keep its
// default of 44,100 Hz stereo and the comparison would fail for an unclear reason.
PcmConverter converterFor(const Format& f) {
    PcmConverter c;
    EXPECT_TRUE(c.SetSourceRate(f.sourceRate));
    EXPECT_TRUE(c.SetSourceChannels(f.sourceChannels));
    EXPECT_TRUE(c.SetTargetRate(f.targetRate));
    EXPECT_TRUE(c.SetTargetChannels(f.targetChannels));
    return c;
}

// Two tones (one per channel when stereo) near full scale, with the extremes of the sample
// range in between so that sums and products that overflow 32 bits would show.
std::vector<int16_t> tones(int32_t rate, int32_t channels, size_t frames) {
    std::vector<int16_t> samples;
    for (size_t i = 0; i < frames; ++i) {
        for (int32_t c = 0; c < channels; ++c) {
            const double hz = c == 0 ? 440.0 : 1234.5;
            double v = 32767.0 * std::sin(2 * M_PI * hz * static_cast<double>(i) / rate);
            // Hits frames 5, 102, 199 and so on. In stereo the left sample is then 32,767 and the
            // right one -32,768, whose mean rounds down to -1.
            if (i % 97 == 5) {
                v = c == 0 ? 32767 : -32768;
            }
            samples.push_back(static_cast<int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0))));
        }
    }
    return samples;
}

// Feeds the input in blocks of blockFrames with blockRoom frames of output room per call.
std::vector<int16_t> convertInBlocks(const Format& f, const std::vector<int16_t>& input,
                                     size_t blockFrames, uint32_t room) {
    PcmConverter c = converterFor(f);
    std::vector<int16_t> out;
    std::vector<int16_t> buffer(size_t{room} * f.targetChannels);
    const size_t frames = input.size() / f.sourceChannels;
    for (size_t start = 0; start < frames; start += blockFrames) {
        const auto n = static_cast<uint32_t>(std::min(blockFrames, frames - start));
        c.SetInput(input.data() + start * f.sourceChannels, n);
        for (;;) {
            // Set again before each call because Convert moves its output pointer on and uses up
            // the room.
            c.SetOutput(buffer.data(), room);
            uint32_t consumed = 0, produced = 0;
            c.Convert(&consumed, &produced);
            out.insert(out.end(), buffer.begin(), buffer.begin() + produced * f.targetChannels);
            // A full buffer may mean that more is waiting, so only a call that leaves room ends
            // the block. This check must come before the next one: with blocks and room of 1 at
            // equal rates, the second call moves nothing, which is the normal end and not a lack
            // of progress.
            if (produced < room && c.InputFramesRemaining() == 0) {
                break;
            }
            // Turns what would be an endless loop into a failed test.
            if (consumed == 0 && produced == 0) {
                ADD_FAILURE() << "no progress";
                return out;
            }
        }
    }
    return out;
}

// A scratch directory that lasts as long as the object, so it is also removed when a failed
// assertion leaves the test early. The process id in its name keeps test processes running at the
// same time apart.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() / ("pcmconv-" + std::to_string(::getpid()));
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// Samples are written raw, in the machine's byte order. The temporary stream closes at the end of
// the statement, so the file is complete before the script is started.
void writeSamples(const fs::path& path, const std::vector<int16_t>& samples) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(samples.data()),
               static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
}

// A file that cannot be opened gives an empty vector, which the caller asserts against. An odd
// last byte is dropped by the division.
std::vector<int16_t> readSamples(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
    return samples;
}

TEST(PcmConverter, AgreesWithTheReferenceInBlocksAndInOnePiece) {
    // Covers falling and rising rates, whole ratios such as 2 and 4, uneven ones such as 44,100 to
    // 32,000, and equal rates with and without a channel change. The last entry takes the lowest
    // rate to the highest.
    const Format formats[] = {
        {44100, 2, 22050, 1}, {44100, 2, 32000, 2}, {44100, 2, 11025, 2}, {44100, 2, 8000, 1},
        {22050, 1, 44100, 2}, {11025, 2, 44100, 2}, {32000, 1, 44100, 1}, {44100, 2, 44100, 1},
        {44100, 1, 44100, 2}, {44100, 2, 44100, 2}, {100, 2, 44100, 2},
    };
    struct Blocks {
        size_t frames;
        uint32_t room;
    };
    // Single frames with room for one force a stop after each step; 7 with 3 runs out of room
    // inside a block. 588 frames with 4,096 usually fit in one call: from 11,025 Hz they grow to
    // about 2,352.
    const Blocks blockings[] = {{1, 1}, {7, 3}, {588, 4096}, {1000, 17}};

    // One run of the model for all formats: starting Python is the slow part.
    TempDir dir;
    std::vector<std::vector<int16_t>> inputs;
    std::string command = "python3 '" PCM_TEST_DIR "/pcm_reference.py'";
    for (size_t i = 0; i < std::size(formats); ++i) {
        const Format& f = formats[i];
        // At 100 Hz each input frame becomes roughly 440 output frames, so 4,410 of them would
        // grow to nearly two million.
        const size_t frames = f.sourceRate == 100 ? 40 : 4410;
        inputs.push_back(tones(f.sourceRate, f.sourceChannels, frames));
        const fs::path in = dir / ("in" + std::to_string(i));
        writeSamples(in, inputs.back());
        command += " " + std::to_string(f.sourceRate) + " " + std::to_string(f.sourceChannels) +
                   " " + std::to_string(f.targetRate) + " " + std::to_string(f.targetChannels) +
                   " '" + in.string() + "' '" + (dir / ("out" + std::to_string(i))).string() + "'";
    }
    // Without the model's files there is nothing to compare, so a failed run ends the test here.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    for (size_t i = 0; i < std::size(formats); ++i) {
        const Format& f = formats[i];
        SCOPED_TRACE(testing::Message() << f.sourceRate << "/" << f.sourceChannels << " -> "
                                        << f.targetRate << "/" << f.targetChannels);
        const std::vector<int16_t> reference = readSamples(dir / ("out" + std::to_string(i)));
        ASSERT_FALSE(reference.empty());
        const std::vector<int16_t>& input = inputs[i];
        const size_t frames = input.size() / f.sourceChannels;
        EXPECT_EQ(convertInBlocks(f, input, frames, 1 << 20), reference) << "one piece";
        for (const Blocks& b : blockings) {
            EXPECT_EQ(convertInBlocks(f, input, b.frames, b.room), reference)
                << "blocks of " << b.frames << ", room " << b.room;
        }
    }
}

TEST(PcmConverter, CountsOfOneCall) {
    const std::vector<int16_t> input = tones(44100, 2, 10);
    std::vector<int16_t> out(64);
    uint32_t consumed = 0, produced = 0;

    // Equal rates and channels copy min(input, room) frames.
    PcmConverter copy;
    copy.SetInput(input.data(), 10);
    copy.SetOutput(out.data(), 6);
    copy.Convert(&consumed, &produced);
    EXPECT_EQ(consumed, 6u);
    EXPECT_EQ(produced, 6u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 12, input.begin()));

    // 44,100 to 22,050 Hz: every second frame.
    PcmConverter half = converterFor({44100, 2, 22050, 1});
    half.SetInput(input.data(), 10);
    half.SetOutput(out.data(), 32);
    half.Convert(&consumed, &produced);
    // The step is exactly 2 frames: outputs come from frames 0, 2, 4, 6 and 8, and the skip after
    // the last one takes frame 9 too. Output i thus mixes samples 4 * i and 4 * i + 1 of the
    // interleaved input.
    EXPECT_EQ(consumed, 10u);
    ASSERT_EQ(produced, 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(out[i], (input[4 * i] + input[4 * i + 1]) >> 1) << i;
    }

    // A block that ends while the position still skips frames is consumed whole, and the
    // skip goes on in the next block: 8,000 Hz steps over about 5.5 frames.
    PcmConverter skip = converterFor({44100, 2, 8000, 2});
    skip.SetInput(input.data(), 10);
    skip.SetOutput(out.data(), 32);
    // Outputs lie at frame 0 and about 5.51. The next would be at about 11.02, so the 5 frames
    // still at hand are dropped and a skip of about 1.02 frames is carried over.
    skip.Convert(&consumed, &produced);
    EXPECT_EQ(consumed, 10u);
    EXPECT_EQ(produced, 2u);
    // The position now lies just past the next frame: a block of one is skipped whole.
    skip.SetInput(input.data(), 1);
    skip.SetOutput(out.data(), 32);
    skip.Convert(&consumed, &produced);
    EXPECT_EQ(consumed, 1u);
    EXPECT_EQ(produced, 0u);

    // Empty out arguments are allowed.
    skip.SetInput(input.data(), 10);
    skip.SetOutput(out.data(), 32);
    skip.Convert(nullptr, nullptr);
}

TEST(PcmConverter, SettingsAndMixing) {
    PcmConverter c;
    EXPECT_FALSE(c.SetTargetRate(48000));
    EXPECT_FALSE(c.SetSourceRate(99));
    EXPECT_FALSE(c.SetSourceChannels(0));
    EXPECT_FALSE(c.SetTargetChannels(3));
    EXPECT_TRUE(c.SetTargetRate(100));
    EXPECT_TRUE(c.SetTargetChannels(1));
    // Refused values left the accepted ones: 44,100 stereo in, 100 mono out.
    const int16_t in[] = {1, -2, 1, -2};
    int16_t out[4] = {};
    uint32_t produced = 0;
    c.SetInput(in, 2);
    c.SetOutput(out, 4);
    c.Convert(nullptr, &produced);
    EXPECT_EQ(produced, 1u);
    EXPECT_EQ(out[0], -1);  // (1 + -2) >> 1 rounds down

    // Equal rates: stereo to mono of left 1 and right -2, and mono to stereo.
    c.Init();
    ASSERT_TRUE(c.SetTargetChannels(1));
    c.SetInput(in, 2);
    c.SetOutput(out, 4);
    c.Convert(nullptr, &produced);
    EXPECT_EQ(produced, 2u);
    EXPECT_EQ(out[0], -1);
    EXPECT_EQ(out[1], -1);
    c.Init();
    ASSERT_TRUE(c.SetSourceChannels(1));
    const int16_t mono[] = {7, -8};
    c.SetInput(mono, 2);
    c.SetOutput(out, 2);
    c.Convert(nullptr, &produced);
    EXPECT_EQ(produced, 2u);
    EXPECT_EQ(std::vector<int16_t>(out, out + 4), (std::vector<int16_t>{7, 7, -8, -8}));
}

}  // namespace
