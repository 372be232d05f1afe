#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vanto/media/PlaybackQueue.h"

namespace vanto::media {
namespace {

// 16-bit stereo: 4 bytes a frame.
struct StereoQueue {
    CPlaybackQueue queue;
    StereoQueue() { queue.setLayout(4, 2); }

    std::vector<std::int16_t> block(std::int64_t frames, bool playing, double volume = 1.0) {
        std::vector<std::int16_t> samples(static_cast<std::size_t>(frames * 2), 99);
        queue.fill(samples.data(), frames, playing, volume);
        return samples;
    }
};

TEST(PlaybackQueue, HalfABlockPlaysFollowedByCountedSilence) {
    StereoQueue stereo;
    const std::vector<std::int16_t> data = {1, 2, 3, 4};  // two frames
    stereo.queue.write(data.data(), 8);
    EXPECT_EQ(stereo.block(4, true), (std::vector<std::int16_t>{1, 2, 3, 4, 0, 0, 0, 0}));
    EXPECT_EQ(stereo.queue.getUnderrunFrames(), 2);
    EXPECT_EQ(stereo.block(4, true), std::vector<std::int16_t>(8, 0));
    EXPECT_EQ(stereo.queue.getUnderrunFrames(), 6);
    // Six frames of silence at 4 frames a second: the position lags the clock by 1.5 s.
    EXPECT_DOUBLE_EQ(stereo.queue.playedPosition(3.0, 4), 1.5);
    // Without a rate the clock's position stands.
    EXPECT_DOUBLE_EQ(stereo.queue.playedPosition(3.0, 0), 3.0);
    stereo.queue.resetUnderruns();
    EXPECT_EQ(stereo.queue.getUnderrunFrames(), 0);
}

TEST(PlaybackQueue, NotPlayingGivesSilenceAndKeepsTheQueue) {
    StereoQueue stereo;
    const std::vector<std::int16_t> data = {5, 6};
    stereo.queue.write(data.data(), 4);
    EXPECT_EQ(stereo.block(2, false), std::vector<std::int16_t>(4, 0));
    EXPECT_EQ(stereo.queue.getUnderrunFrames(), 0);
    EXPECT_EQ(stereo.queue.getBufferedBytes(), 4);
    stereo.queue.clear();
    EXPECT_EQ(stereo.queue.getBufferedBytes(), 0);
}

TEST(PlaybackQueue, VolumeScalesWhatCameAndClips) {
    StereoQueue stereo;
    const std::vector<std::int16_t> data = {30000, -30000, 100, -101};
    stereo.queue.write(data.data(), 8);
    EXPECT_EQ(stereo.block(2, true, 2.0), (std::vector<std::int16_t>{32767, -32768, 200, -202}));
}

}  // namespace
}  // namespace vanto::media
