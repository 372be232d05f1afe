#pragma once
// What the writer tests share: music-like PCM, a scratch folder, driving a writer with the
// PCM in chunks, and the outside tools that check the files.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kuv2/AudioChunk.h"
#include "kuv2/Context.h"
#include "kuv2/Format.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "vanto/core/URI.h"
#include "vanto/data/MemoryManager.h"
#include "vanto/data/tests/PythonRunner.h"

namespace writertest {

namespace stdfs = std::filesystem;

// Interleaved 16-bit PCM: a chord of three partials per channel under a slow envelope with a
// little noise, so lossy encoders have something to keep and lossless ones something to predict.
inline std::vector<std::int16_t> musicPcm(std::int32_t rate, std::int32_t channels,
                                          std::int64_t frames, std::uint32_t seed = 1) {
    std::vector<std::int16_t> pcm(static_cast<std::size_t>(frames * channels));
    std::uint32_t noise = seed;
    for (std::int64_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double envelope = 0.55 + 0.45 * std::sin(2 * M_PI * 0.5 * t);
        for (std::int32_t c = 0; c < channels; ++c) {
            const double base = 220.0 * (1 + 0.25 * c);
            double v = 0.35 * std::sin(2 * M_PI * base * t) +
                       0.2 * std::sin(2 * M_PI * base * 1.5 * t + c) +
                       0.1 * std::sin(2 * M_PI * base * 2.01 * t);
            noise = noise * 1664525u + 1013904223u;
            v = v * envelope + 0.02 * (static_cast<double>(noise >> 16) / 32768.0 - 1.0);
            pcm[static_cast<std::size_t>(i * channels + c)] =
                static_cast<std::int16_t>(std::lround(v * 32767.0 * 0.9));
        }
    }
    return pcm;
}

inline vanto::P<kuv2::audio::IAudioChunk> chunkOf(const void* data, std::int32_t bytes) {
    const vanto::P<vanto::IMemoryManager> memory = vanto::newObject<vanto::CMemoryManager>();
    vanto::P<vanto::IMemoryBlock> block = memory->getMemoryBlock(bytes);
    std::memcpy(block->getData(), data, static_cast<std::size_t>(bytes));
    return kuv2::audio::newAudioChunk(0.0, block);
}

// Writes the PCM in chunks of chunkFrames frames.
inline void writeAll(kuv2::common::IAudioFormat& writer, const std::vector<std::int16_t>& pcm,
                     std::int32_t channels, std::int32_t chunkFrames = 4410) {
    const std::size_t step = static_cast<std::size_t>(chunkFrames * channels);
    for (std::size_t at = 0; at < pcm.size(); at += step) {
        const std::size_t count = std::min(step, pcm.size() - at);
        writer.writeAudioChunk(chunkOf(pcm.data() + at, static_cast<std::int32_t>(count * 2)));
    }
}

inline vanto::P<vanto::IURI> uriOf(const stdfs::path& path) {
    return vanto::uriOfNativePath(vanto::String::fromUTF8(path.string().c_str()));
}

// A scratch folder per test, removed afterwards.
class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (stdfs::path(::testing::TempDir()) / "kuv2-writers.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        stdfs::remove_all(dir, ignored);
    }
    stdfs::path dir;
};

// The samples of a file decoded by ffmpeg as 16-bit interleaved at its own rate.
inline std::vector<std::int16_t> decodeWithFfmpeg(const stdfs::path& file) {
    const std::string raw =
        tooltest::capture("ffmpeg -v error -nostdin -i " + tooltest::quote(file) + " -f s16le -");
    std::vector<std::int16_t> pcm(raw.size() / 2);
    std::memcpy(pcm.data(), raw.data(), pcm.size() * 2);
    return pcm;
}

// "name=value" lines of ffprobe for the format and its first stream.
inline std::string probe(const stdfs::path& file) {
    return tooltest::capture(
        "ffprobe -v error -show_entries "
        "stream=codec_name,sample_rate,channels:format=duration:format_tags -of default=nw=1 " +
        tooltest::quote(file));
}

}  // namespace writertest
