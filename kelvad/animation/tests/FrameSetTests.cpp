// Frame sets: loading, composing over the background, the quick and the fine frame, reloading
// on a new size, broken files and the frame fitting of the controls.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "kelvad/animation/AnimationFrames.h"
#include "kelvad/animation/FrameComposer.h"
#include "kelvad/animation/RenderTaskGroup.h"
#include "kelvad/animation/tests/AnimationTestSupport.h"
#include "kelvad/util/ImageConversion.h"

namespace {

using animation_testing::CTempSkin;

// The colour of a pixel of a composed frame as 0xRRGGBB.
std::uint32_t pixel(vanto::gui::IImage& image, int x, int y) {
    const wxImage wx = toWxImage(image);
    // Red ends up in the highest byte, the reverse of the 0x00BBGGRR order of the page colour:
    // pure red reads as 0xFF0000.
    return static_cast<std::uint32_t>(wx.GetRed(x, y)) << 16 |
           static_cast<std::uint32_t>(wx.GetGreen(x, y)) << 8 | wx.GetBlue(x, y);
}

// GoogleTest builds a new fixture for each test, so every test starts with empty skin folders.
class FrameSetTest : public testing::Test {
protected:
    // Three frames of 40 x 20: red, green, blue.
    void writeThreeFrames(const char* prefix = "busy_") {
        CTempSkin::writeFrame(skin.active() / (std::string(prefix) + "01.png"), 40, 20, 255, 0, 0);
        CTempSkin::writeFrame(skin.active() / (std::string(prefix) + "02.png"), 40, 20, 0, 255, 0);
        CTempSkin::writeFrame(skin.active() / (std::string(prefix) + "03.png"), 40, 20, 0, 0, 255);
    }
    // Reads no file yet, so a test may still add or overwrite frames until it asks the set its
    // first question.
    vanto::P<CAnimationFrames> make(const char* pattern, bool loop = true) {
        return vanto::newObject<CAnimationFrames>(vanto::String::fromUTF8Bytes(pattern), loop,
                                                  skin.sources());
    }

    // Lives longer than the sets created in a test body, so the files are removed only after those
    // sets are gone.
    CTempSkin skin;
};

TEST_F(FrameSetTest, NothingIsReadBeforeTheFirstQuestion) {
    writeThreeFrames();
    const auto frames = make("busy_*");
    EXPECT_EQ(frames->GetFrameSet().decodedFiles(), 0);
    // The framework variant gives its size without loading.
    EXPECT_EQ(frames->GetFrameSize(), (vanto::CSize{0, 0}));
    // This question triggers the load, and it decodes all three files rather than only listing
    // them; the size is known from here on.
    EXPECT_EQ(frames->GetFrameCount(), 3);
    EXPECT_EQ(frames->GetFrameSize(), (vanto::CSize{40, 20}));
    EXPECT_EQ(frames->GetFrameSet().decodedFiles(), 3);
}

// The cut is by length and does not look at the characters: "busy*" loses its y and becomes "bus",
// and a pattern of two characters or fewer gives an empty name.
TEST_F(FrameSetTest, TheSettingsNameIsThePatternWithoutItsLastTwoCharacters) {
    struct SCase {
        const char* pattern;
        const char* name;
    };
    for (const SCase& c : {SCase{"busy_*", "busy"}, SCase{"disc_done_*", "disc_done"},
                           SCase{"busy*", "bus"}, SCase{"ab", ""}, SCase{"a", ""}}) {
        EXPECT_EQ(make(c.pattern)->GetName().toStdString(), c.name) << c.pattern;
    }
    EXPECT_TRUE(make("busy_*", true)->GetLoopDefault());
    EXPECT_FALSE(make("busy_*", false)->GetLoopDefault());
}

TEST_F(FrameSetTest, FramesComeInFrameOrderAtTheSizeAskedFor) {
    writeThreeFrames();
    const auto frames = make("busy_*");
    const std::uint32_t colours[] = {0xFF0000, 0x00FF00, 0x0000FF};
    for (int i = 0; i < 3; ++i) {
        const vanto::P<vanto::gui::IImage> frame = frames->GetFrame(i, 80, 40);
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ(frame->getSize(), (vanto::CSize{80, 40}));
        // Sampled at the centre of the scaled frame, away from the edges.
        EXPECT_EQ(pixel(*frame, 40, 20), colours[i]) << i;
    }
    // An index outside 0 to 2 gives null instead of wrapping round or failing.
    EXPECT_FALSE(frames->GetFrame(3, 80, 40));
    EXPECT_FALSE(frames->GetFrame(-1, 80, 40));
}

TEST_F(FrameSetTest, AFrameIsComposedOverTheColourAndTheBackgroundByItsAlpha) {
    // Half-transparent red over a green background picture over a white form.
    CTempSkin::writeFrame(skin.active() / "half_01.png", 10, 10, 255, 0, 0, 128);
    // Lies in the animations folder too, but does not match half_* and so does not become a frame.
    CTempSkin::writeFrame(skin.active() / "bg.png", 10, 10, 0, 255, 0, 255);
    SFrameSetSources sources = skin.sources();
    const std::string background = (skin.active() / "bg.png").string();
    const auto decode = sources.decode;
    sources.background = [decode, background] { return decode(background); };
    const auto frames = vanto::newObject<CAnimationFrames>(vanto::String(u"half_*"), true, sources);
    const vanto::P<vanto::gui::IImage> frame = frames->GetFrame(0, 10, 10);
    ASSERT_TRUE(frame);
    const std::uint32_t composed = pixel(*frame, 5, 5);
    // Alpha 128 of 255 is about 0.502: red gives 255 x 0.502 = 128, and the green below keeps 255
    // x 0.498 = 127. The tolerance of 2 allows for rounding.
    EXPECT_NEAR(static_cast<int>(composed >> 16), 128, 2);
    EXPECT_NEAR(static_cast<int>(composed >> 8 & 0xFF), 127, 2);
    EXPECT_EQ(composed & 0xFF, 0U);

    // Without a background the form colour shows through.
    const auto plain =
        vanto::newObject<CAnimationFrames>(vanto::String(u"half_*"), true, skin.sources());
    const std::uint32_t overWhite = pixel(*plain->GetFrame(0, 10, 10), 5, 5);
    // White already has full red, so red stays at 255, while green and blue keep only the
    // uncovered share of about 127.
    EXPECT_EQ(overWhite >> 16, 255U);
    EXPECT_NEAR(static_cast<int>(overWhite & 0xFF), 127, 2);
}

// The first request returns a quickly composed frame and leaves the fine one to a background
// render; a request after that render has ended returns the fine one.
TEST_F(FrameSetTest, TheFineFrameReplacesTheQuickOneAndTheFileIsReadOnce) {
    writeThreeFrames();
    const auto frames = make("busy_*");
    const vanto::P<vanto::gui::IImage> quick = frames->GetFrame(0, 64, 32);
    ASSERT_TRUE(quick);
    frames->GetFrameSet().waitForRenders();
    const vanto::P<vanto::gui::IImage> fine = frames->GetFrame(0, 64, 32);
    ASSERT_TRUE(fine);
    // Comparing addresses is sound because both references are still held, so the second frame
    // cannot reuse the first one's memory.
    EXPECT_NE(fine.get(), quick.get());
    EXPECT_EQ(fine->getSize(), (vanto::CSize{64, 32}));
    // Once fine, the same frame is handed out again without composing.
    EXPECT_EQ(frames->GetFrame(0, 64, 32).get(), fine.get());
    // Still three, one read per file: the fine render works from the picture already decoded.
    EXPECT_EQ(frames->GetFrameSet().decodedFiles(), 3);
}

// The set holds frames for one size at a time. Three reads at 40 x 20 plus three at 100 x 50 make
// six, although only frame 1 was asked for at first.
TEST_F(FrameSetTest, ANewSizeDropsEveryCachedFrameAndReadsEveryFileAgain) {
    writeThreeFrames();
    const auto frames = make("busy_*");
    ASSERT_TRUE(frames->GetFrame(1, 40, 20));
    ASSERT_TRUE(frames->GetFrame(2, 40, 20));
    EXPECT_EQ(frames->GetFrameSet().decodedFiles(), 3);
    const vanto::P<vanto::gui::IImage> larger = frames->GetFrame(1, 100, 50);
    ASSERT_TRUE(larger);
    EXPECT_EQ(larger->getSize(), (vanto::CSize{100, 50}));
    EXPECT_EQ(frames->GetFrameSet().decodedFiles(), 6);
    // The other index was dropped too: asked at the new size, it reads nothing more.
    EXPECT_EQ(frames->GetFrame(2, 100, 50)->getSize(), (vanto::CSize{100, 50}));
    EXPECT_EQ(frames->GetFrameSet().decodedFiles(), 6);
}

TEST_F(FrameSetTest, AFrameThatCannotBeDecodedLeavesOnlyItsIndexEmpty) {
    writeThreeFrames();
    CTempSkin::writeText(skin.active() / "busy_02.png", "this is no picture");
    const auto frames = make("busy_*");
    // The broken file keeps its place in the count, so the frames after it keep their indices.
    EXPECT_EQ(frames->GetFrameCount(), 3);
    EXPECT_TRUE(frames->GetFrame(0, 40, 20));
    EXPECT_FALSE(frames->GetFrame(1, 40, 20));
    EXPECT_TRUE(frames->GetFrame(2, 40, 20));
    // Asked again after the renders, because a late background result must not fill the empty
    // index either.
    frames->GetFrameSet().waitForRenders();
    EXPECT_FALSE(frames->GetFrame(1, 40, 20));
}

// The set takes its size from the first frame alone; the two good frames after it do not stand in.
TEST_F(FrameSetTest, ABrokenFirstFrameLeavesTheSetWithoutASize) {
    writeThreeFrames();
    CTempSkin::writeText(skin.active() / "busy_01.png", "");
    const auto frames = make("busy_*");
    EXPECT_EQ(frames->GetFrameCount(), 3);
    EXPECT_EQ(frames->GetFrameSize(), (vanto::CSize{0, 0}));
    // Fitted into any area, a frame without a size covers nothing: nothing is drawn.
    EXPECT_EQ(fitFrameRect({0, 0, 200, 100}, frames->GetFrameSize()).width, 0);
}

TEST_F(FrameSetTest, APatternWithoutFilesGivesNoFrames) {
    const auto frames = make("nothing_*");
    EXPECT_EQ(frames->GetFrameCount(), 0);
    EXPECT_FALSE(frames->GetFrame(0, 40, 20));
}

TEST_F(FrameSetTest, DestroyingASetWithQueuedRendersWaitsForThem) {
    for (int i = 1; i <= 12; ++i) {
        // The index is padded to two digits because frames sort as text. The enlargement to 500 x
        // 500 gives the renders enough work to be still pending when the set is dropped.
        CTempSkin::writeFrame(
            skin.active() / ("big_" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".png"),
            300, 300, 10, 20, 30);
    }
    for (int round = 0; round < 3; ++round) {
        auto frames = make("big_*");
        for (int i = 0; i < 12; ++i) {
            // There is deliberately no waitForRenders here; waiting would leave nothing queued for
            // the destruction to deal with.
            ASSERT_TRUE(frames->GetFrame(i, 500, 500));
        }
        // Dropping the last reference cancels what is queued and waits for what runs.
        frames = nullptr;
    }
}

// The shorter side of the area is kept and the other follows the frame's proportion. A 10 x 40
// frame in 200 x 100 gets width 100 x 10 / 40 = 25 and x = 87.5, rounded to 88; a 40 x 10 frame
// gets width 400 and so x = -100.
TEST(FitFrameRect, TheLongerSideOfTheAreaIsShortenedAndCentred) {
    struct SCase {
        vanto::CRect area;
        vanto::CSize frame;
        vanto::CRect fitted;
    };
    const SCase cases[] = {
        // Wider than high: the width follows the height.
        {{0, 0, 200, 100}, {40, 40}, {50, 0, 100, 100}},
        {{0, 0, 200, 100}, {40, 20}, {0, 0, 200, 100}},
        // Higher than wide, or square: the height follows the width.
        {{0, 0, 100, 200}, {40, 20}, {0, 75, 100, 50}},
        {{0, 0, 100, 100}, {40, 20}, {0, 25, 100, 50}},
        // A frame much wider than the area's proportion reaches beyond it.
        {{0, 0, 200, 100}, {10, 40}, {88, 0, 25, 100}},
        {{0, 0, 200, 100}, {40, 10}, {-100, 0, 400, 100}},
        // No size: covers nothing.
        {{0, 0, 200, 100}, {0, 0}, {0, 0, 0, 0}},
        {{0, 0, 200, 100}, {40, 0}, {0, 0, 0, 0}},
        {{0, 0, 200, 100}, {0, 40}, {0, 0, 0, 0}},
    };
    for (const SCase& c : cases) {
        const vanto::CRect fitted = fitFrameRect(c.area, c.frame);
        EXPECT_EQ(fitted, c.fitted)
            << c.frame.width << "x" << c.frame.height << " in " << c.area.width << "x"
            << c.area.height << ": " << fitted.x << "," << fitted.y << " " << fitted.width << "x"
            << fitted.height;
    }
}

TEST(RenderTaskGroup, CancelDropsWhatWaitsAndWaitSeesTheRunningTaskEnd) {
    // A single worker, so the blocking first task makes the next five queue up.
    CRenderTaskGroup group(1);
    std::atomic<bool> release{false};
    std::atomic<int> ran{0};
    std::atomic<bool> started{false};
    group.run([&] {
        started = true;
        while (!release) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ++ran;
    });
    for (int i = 0; i < 5; ++i) {
        group.run([&] { ++ran; });
    }
    // Without this wait the first task might still be queued, and cancel would then count six
    // instead of five.
    while (!started) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(group.cancel(), 5U);
    // Released from another thread, since wait blocks this one until the running task ends.
    std::thread releaser([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    });
    group.wait();
    // Only the first task counted; the five cancelled ones must never run.
    EXPECT_EQ(ran, 1);
    releaser.join();
    // The group takes new work after a cancel, on fresh workers.
    group.run([&] { ++ran; });
    group.wait();
    EXPECT_EQ(ran, 2);
}

TEST(RenderTaskGroup, TheDestructorWaitsForTheRunningTask) {
    // Declared outside the block, so it outlives the group and can be read after the destructor.
    std::atomic<bool> finished{false};
    {
        CRenderTaskGroup group;
        group.run([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            finished = true;
        });
        // Gives the worker time to take up the task, so that the destructor meets a running task
        // and not a waiting one.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(finished);
}

}  // namespace
