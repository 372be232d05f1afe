// Which files make a frame set and in which order they play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kelvad/animation/AnimationFrameFiles.h"
#include "kelvad/animation/tests/AnimationTestSupport.h"

namespace {

using animation_testing::CTempSkin;

// The content does not matter, since the file search goes by name and decodes nothing.
void touch(const std::filesystem::path& file) {
    CTempSkin::writeText(file, "x");
}

// Drops the folders but keeps the order, so a comparison checks the playing order as well.
std::vector<std::string> names(const std::vector<std::string>& paths) {
    std::vector<std::string> out;
    for (const std::string& path : paths) {
        out.push_back(std::filesystem::path(path).filename().string());
    }
    return out;
}

// The pattern has to cover the whole name and case counts. A star also matches nothing, as in
// busy_.png, while a question mark takes exactly one character, so busy_17.png fails against
// busy_?.png.
TEST(FrameFiles, PatternsMatchLikeFileSearches) {
    struct SCase {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const SCase cases[] = {
        {"busy_01.png", "busy_*.png", true},      {"busy_.png", "busy_*.png", true},
        {"busy_01.jng", "busy_*.png", false},     {"disc_busy_01.png", "busy_*.png", false},
        {"busy_1_2.png", "busy_*.png", true},     {"Busy_01.png", "busy_*.png", false},
        {"busy_7.png", "busy_?.png", true},       {"busy_17.png", "busy_?.png", false},
        {"busy_01.png.bak", "busy_*.png", false},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(matchesFramePattern(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
    }
}

TEST(FrameFiles, FramesSortByPlainTextSoOnlyPaddedNumbersPlayInOrder) {
    CTempSkin skin;
    // Written out of order, so that the expected lists cannot come from the order of creation.
    for (const char* name : {"busy_1.png", "busy_2.png", "busy_10.png", "busy_3.png"}) {
        touch(skin.active() / name);
    }
    for (const char* name : {"done_03.png", "done_01.png", "done_10.png", "done_02.png"}) {
        touch(skin.active() / name);
    }
    // Comparison goes character by character: busy_10 and busy_2 first differ at 1 against 2, so
    // frame 10 plays second. With padding, done_03 comes before done_10 as intended.
    EXPECT_EQ(names(findAnimationFrameFiles("busy_*", skin.activeFolder(), "")),
              (std::vector<std::string>{"busy_1.png", "busy_10.png", "busy_2.png", "busy_3.png"}));
    EXPECT_EQ(
        names(findAnimationFrameFiles("done_*", skin.activeFolder(), "")),
        (std::vector<std::string>{"done_01.png", "done_02.png", "done_03.png", "done_10.png"}));
    // Full paths are handed out.
    EXPECT_EQ(findAnimationFrameFiles("done_*", skin.activeFolder(), "").front(),
              skin.activeFolder() + "done_01.png");
}

// The order is active jng, active png, fallback jng, fallback png. Results are never merged: in
// the first case a single a_01.jng hides both png files, even though a_02 exists only as png.
TEST(FrameFiles, TheFirstSearchWithAMatchGivesTheWholeList) {
    struct SCase {
        const char* what;
        std::vector<std::string> active;
        std::vector<std::string> fallback;
        std::vector<std::string> expected;
        bool fromFallback;
    };
    const SCase cases[] = {
        {"jng before png in the active skin",
         {"a_01.png", "a_02.png", "a_01.jng"},
         {},
         {"a_01.jng"},
         false},
        {"the active skin's png before the fallback's jng",
         {"a_01.png", "a_02.png"},
         {"a_01.jng"},
         {"a_01.png", "a_02.png"},
         false},
        {"the fallback skin when the active has none",
         {"b_01.png"},
         {"a_01.png", "a_02.png"},
         {"a_01.png", "a_02.png"},
         true},
        {"the fallback's jng before its png",
         {},
         {"a_01.png", "a_01.jng", "a_02.jng"},
         {"a_01.jng", "a_02.jng"},
         true},
        {"nothing anywhere", {"b_01.png"}, {"c_01.jng"}, {}, false},
        {"other extensions do not count", {"a_01.gif", "a_01.svg"}, {}, {}, false},
    };
    for (const SCase& c : cases) {
        // A new skin for each case, so files of an earlier case cannot match.
        CTempSkin skin;
        for (const std::string& name : c.active) {
            touch(skin.active() / name);
        }
        for (const std::string& name : c.fallback) {
            touch(skin.fallback() / name);
        }
        const std::vector<std::string> found =
            findAnimationFrameFiles("a_*", skin.activeFolder(), skin.fallbackFolder());
        EXPECT_EQ(names(found), c.expected) << c.what;
        // Calling front on an empty list is undefined, so the folder is checked only when
        // something was found. A reverse search limited to position 0 returns 0 exactly when the
        // path starts with that folder.
        if (!found.empty()) {
            EXPECT_EQ(found.front().rfind(
                          c.fromFallback ? skin.fallbackFolder() : skin.activeFolder(), 0),
                      0U)
                << c.what;
        }
    }
}

// An empty folder name and a folder that does not exist both count as no match; neither throws.
TEST(FrameFiles, MissingOrEmptyFoldersGiveNoFrames) {
    EXPECT_TRUE(findAnimationFrameFiles("busy_*", "", "").empty());
    EXPECT_TRUE(findAnimationFrameFiles("busy_*", "/nonexistent/tw-anim/", "").empty());
}

}  // namespace
