#pragma once
// The movies the video-CD tests compile: short test pictures with a sine tone encoded by
// FFmpeg as video CD (PAL, MPEG-1) and super video CD (NTSC, MPEG-2) program streams, made
// once per test run in a folder of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "legacy/fs/tests/ToolSupport.h"

namespace videocdtest {

// kPalVcdLong is long enough (8 s) that FFmpeg's stream analysis ends inside it: the tests
// that grow a movie to a large sparse file start from it.
enum class Movie { kPalVcd, kPalVcdShort, kPalVcdLong, kNtscSvcd, kNtscSvcdShort };

// The path of movie, made on first use; empty when FFmpeg is missing or failed (the test then
// skips or fails with the reason).
inline std::filesystem::path moviePath(Movie movie) {
    static tooltest::TempDir folder("videocd");
    static std::map<Movie, std::filesystem::path> made;
    if (const auto found = made.find(movie); found != made.end()) {
        return found->second;
    }
    struct Recipe {
        const char* name;
        const char* picture;
        const char* tone;
        const char* seconds;
        const char* target;
    };
    static const std::map<Movie, Recipe> recipes = {
        {Movie::kPalVcd, {"pal-3s.mpg", "testsrc=size=352x288:rate=25", "440", "3", "pal-vcd"}},
        {Movie::kPalVcdShort,
         {"pal-2s.mpg", "testsrc2=size=352x288:rate=25", "660", "2", "pal-vcd"}},
        {Movie::kPalVcdLong, {"pal-8s.mpg", "testsrc=size=352x288:rate=25", "330", "8", "pal-vcd"}},
        {Movie::kNtscSvcd,
         {"ntsc-3s.mpg", "testsrc=size=480x480:rate=30000/1001", "440", "3", "ntsc-svcd"}},
        {Movie::kNtscSvcdShort,
         {"ntsc-2s.mpg", "testsrc2=size=480x480:rate=30000/1001", "880", "2", "ntsc-svcd"}},
    };
    const Recipe& r = recipes.at(movie);
    const std::filesystem::path path = folder.path / r.name;
    const std::string command = std::string("ffmpeg -nostdin -v error -y -f lavfi -i ") +
                                tooltest::quote(r.picture) +
                                " -f lavfi -i sine=frequency=" + r.tone + ":sample_rate=44100 -t " +
                                r.seconds + " -target " + r.target + " " + tooltest::quote(path);
    if (tooltest::run(command) != 0) {
        return {};
    }
    made[movie] = path;
    return path;
}

// Skips the test when FFmpeg is not installed.
#define VIDEOCD_REQUIRE_FFMPEG()                                               \
    do {                                                                       \
        if (!tooltest::haveTools({"ffmpeg"})) {                                \
            GTEST_SKIP() << "ffmpeg is not installed: no MPEG movies to test"; \
        }                                                                      \
    } while (0)

}  // namespace videocdtest
