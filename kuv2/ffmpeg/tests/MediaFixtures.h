#pragma once
// What the media plug-in tests share: the fixture files made once per test program by
// make_fixtures.sh, sources read to their end, the reference tools' output and sample
// comparisons.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kuv2/AudioChunk.h"
#include "kuv2/Source.h"
#include "legacy/fs/tests/ToolSupport.h"
#include "vanto/core/URI.h"

namespace kuv2test {

// The folder of fixtures that script makes (its one argument is the folder), made by the
// first test program that needs them and shared by the others (every test runs in a process of
// its own): its name, prefix and a hash of the script, changes with the script. It is made
// under another name and renamed when complete, so a program never sees half of it; marker is
// a file the complete folder has. Empty when a tool is missing or the script fails (the tests
// then skip). Tests do not write into it.
inline std::filesystem::path sharedFixtures(const std::string& script, const std::string& prefix,
                                            const std::string& marker,
                                            std::initializer_list<const char*> tools) {
    namespace stdfs = std::filesystem;
    if (!tooltest::haveTools(tools)) {
        return {};
    }
    char key[32];
    std::snprintf(key, sizeof key, "%016zx",
                  std::hash<std::string>{}(tooltest::readFile<std::string>(script)));
    const stdfs::path shared = stdfs::path(::testing::TempDir()) / (prefix + std::string(key));
    std::error_code ignored;
    if (stdfs::exists(shared / marker, ignored)) {
        return shared;
    }
    std::string pattern = shared.string() + ".XXXXXX";
    if (!mkdtemp(pattern.data())) {
        return {};
    }
    if (tooltest::run(tooltest::quote(script) + " " + tooltest::quote(pattern)) != 0) {
        stdfs::remove_all(pattern, ignored);
        return {};
    }
    // Another program that finished first keeps its folder; this one is dropped.
    stdfs::rename(pattern, shared, ignored);
    if (ignored) {
        stdfs::remove_all(pattern, ignored);
    }
    return shared;
}

// The media plug-in tests' fixtures of make_fixtures.sh.
inline const std::filesystem::path& fixtures() {
    static const std::filesystem::path folder =
        sharedFixtures(KUV2_FIXTURE_SCRIPT, "kuv2-fixtures-", "wav16.wav",
                       {"sox", "flac", "oggenc", "opusenc", "lame", "ffmpeg", "mpg123"});
    return folder;
}

#define KUV2_REQUIRE_FIXTURES()                                               \
    if (::kuv2test::fixtures().empty()) {                                     \
        GTEST_SKIP() << "the tools that make the media fixtures are missing"; \
    }

inline std::filesystem::path fixture(const std::string& name) {
    return fixtures() / name;
}

inline vanto::P<vanto::IURI> uriOf(const std::filesystem::path& path) {
    return vanto::uriOfNativePath(vanto::String::fromUTF8Bytes(path.string()));
}

// Every chunk of the source to its end. Chunk times must follow one another without a gap
// from start (the checks name the source's file).
inline std::vector<uint8_t> readAll(kuv2::common::IAudioSource& source, double start = 0.0) {
    std::vector<uint8_t> bytes;
    const int frameBytes = source.getChannelCount() * source.getBytesPerSample();
    while (vanto::P<kuv2::audio::IAudioChunk> chunk = source.getNextAudioChunk()) {
        const double expected =
            start + static_cast<double>(bytes.size() / frameBytes) / source.getSampleRate();
        EXPECT_NEAR(chunk->getTime(), expected, 1e-6);
        EXPECT_EQ(chunk->getSize() % frameBytes, 0);
        bytes.insert(bytes.end(), chunk->getData(), chunk->getData() + chunk->getSize());
    }
    EXPECT_TRUE(source.isEOF());
    return bytes;
}

inline std::vector<uint8_t> toBytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The raw 16-bit PCM FFmpeg's own tool writes for a file, with further options before the
// output (rate, channels, filters).
inline std::vector<uint8_t> ffmpegPcm(const std::filesystem::path& file,
                                      const std::string& options = "") {
    return toBytes(tooltest::capture("ffmpeg -v error -nostdin -i " + tooltest::quote(file) + " " +
                                     options + " -f s16le -"));
}

// FFmpeg's aresample filter with the resampler settings the converter shares, then the
// further filters given (starting with a comma), as a filter option.
inline std::string resampleFilter(const std::string& further = "") {
    return "-af " +
           tooltest::quote("aresample=filter_size=16:phase_shift=10:linear_interp=0:cutoff=1" +
                           further);
}

// Mono to stereo as the converter does it, the one channel copied to both sides (FFmpeg's
// own -ac 2 lowers it by 3 dB instead); a further filter of resampleFilter.
inline const std::string kMonoToStereo = ",pan=stereo|c0=c0|c1=c0";

// The largest difference between two streams of 16-bit samples of one length.
inline int largestDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    int largest = 0;
    const size_t n = std::min(a.size(), b.size()) / 2;
    for (size_t i = 0; i < n; ++i) {
        const int x = static_cast<int16_t>(a[2 * i] | a[2 * i + 1] << 8);
        const int y = static_cast<int16_t>(b[2 * i] | b[2 * i + 1] << 8);
        largest = std::max(largest, std::abs(x - y));
    }
    return largest;
}

// The duration ffprobe reads from a file's container, in seconds.
inline double probedDuration(const std::filesystem::path& file) {
    return std::atof(tooltest::capture("ffprobe -v error -show_entries format=duration -of "
                                       "default=nw=1:nk=1 " +
                                       tooltest::quote(file))
                         .c_str());
}

}  // namespace kuv2test
