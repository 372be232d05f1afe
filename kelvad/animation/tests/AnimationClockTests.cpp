// The frame thread on its own: ticking, the index over the frames, starts and stops.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "kelvad/animation/AnimationClock.h"

namespace {

class CCountingTicks : public IAnimationTicks {
public:
    std::atomic<int> frames{4};
    std::atomic<int> posts{0};
    int CountFrames() override { return frames; }
    void PostRepaint() override { ++posts; }
};

void waitUntil(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!condition() && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class AnimationClockTest : public testing::Test {
protected:
    int start(int rate, bool loop) {
        const std::lock_guard guard(lock);
        clock.setFrameRate(rate);
        clock.setLoop(loop);
        const int generation = clock.create();
        return generation;
    }
    bool resume(int generation) {
        const std::lock_guard guard(lock);
        return clock.resume(generation);
    }
    int index() {
        const std::lock_guard guard(lock);
        return clock.currentIndex();
    }

    std::recursive_mutex lock;
    CCountingTicks ticks;
    CAnimationClock clock{lock, ticks};
};

TEST_F(AnimationClockTest, TheThreadWaitsForItsResumeAndThenTicks) {
    const int generation = start(1000, true);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(ticks.posts, 0);
    EXPECT_FALSE(resume(generation + 1));
    EXPECT_TRUE(resume(generation));
    EXPECT_FALSE(resume(generation));
    waitUntil([&] { return ticks.posts > 10; });
    EXPECT_GT(ticks.posts, 10);
    clock.stop();
    EXPECT_FALSE(clock.isRunning());
}

TEST_F(AnimationClockTest, WithoutFramesTheThreadEndsWithoutATick) {
    ticks.frames = 0;
    resume(start(1000, true));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(ticks.posts, 0);
    clock.stop();
}

TEST_F(AnimationClockTest, AStopBeforeTheResumeEndsTheThreadAndOutdatesTheResume) {
    const int generation = start(1000, true);
    clock.stop();
    EXPECT_FALSE(clock.isRunning());
    EXPECT_FALSE(resume(generation));
    EXPECT_EQ(ticks.posts, 0);
}

TEST_F(AnimationClockTest, AOneShotRunStaysOnTheLastFrameAndGoesOnTicking) {
    resume(start(1000, false));
    waitUntil([&] { return index() == 3 && ticks.posts > 10; });
    EXPECT_EQ(index(), 3);
    const int posts = ticks.posts;
    waitUntil([&] { return ticks.posts > posts + 5; });
    EXPECT_EQ(index(), 3);
    clock.stop();
}

TEST_F(AnimationClockTest, FrameRatesOutsideOneToAThousandFallBackToEight) {
    struct SCase {
        int skin;
        int played;
    };
    for (const SCase& c : {SCase{0, 8}, SCase{-1, 8}, SCase{1, 1}, SCase{50, 50}, SCase{1000, 1000},
                           SCase{1001, 8}}) {
        EXPECT_EQ(CAnimationClock::effectiveFrameRate(c.skin), c.played) << c.skin;
    }
}

}  // namespace
