/*
 * Checks how a write job's tracks become a disc layout and the TOC listing that is logged with it.
 * Each test fills a WriteJob, passes it to buildDiscLayout with the opened context, and then reads
 * the layout's tracks and the last text posted.
 */
#include <gtest/gtest.h>

#include "legacy/writer/SessionLayout.h"
#include "legacy/writer/tests/WriterFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

class SessionLayoutTest : public WriterFixture {
protected:
    void SetUp() override {
        WriterFixture::SetUp();
        open(FakeDisc::blank(Profile::cdR));
    }
};

// The data track covers blocks 0 to 1000; the audio track's pregap of 150 puts its start at 1150,
// and 300 blocks more end it at 1450, the listed total. The layout has its own mode numbers:
// trackMode 3 comes out as 2, while 15 stays 15.
TEST_F(SessionLayoutTest, TracksFollowEachOtherWithTheirPregaps) {
    WriteJob job;
    job.kind = 1;
    job.sessionFormat = 0x20;
    job.startOffset = -150;
    WriteTrack data;
    data.pregap = 150;
    data.length = 1000;
    data.trackMode = 3;
    data.sectorType = 10;
    WriteTrack audio;
    audio.number = 2;
    audio.kind = trackKindAudio;
    audio.pregap = 150;
    audio.start = 1150;
    audio.length = 300;
    audio.trackMode = 15;
    audio.sectorType = -3;
    job.tracks = {data, audio};
    DiscLayout layout;
    ASSERT_TRUE(buildDiscLayout(m_ctx, job, layout));
    EXPECT_EQ(layout.GetDiscType(), 2);
    ASSERT_EQ(layout.trackCount(), 2);
    EXPECT_EQ(layout.GetTrack(0).mode, 2);
    EXPECT_EQ(MsfToFrames(layout.GetTrack(0).start), 0);
    EXPECT_EQ(MsfToFrames(layout.GetTrack(0).pregap), 150);
    EXPECT_EQ(layout.GetTrack(1).mode, 15);
    EXPECT_EQ(MsfToFrames(layout.GetTrack(1).start), 1150);
    EXPECT_EQ(MsfToFrames(layout.GetTrack(1).length), 300);
    EXPECT_EQ(texts().back(),
              "TOC\nTrack\tStart\tEnd\tLength\tPregap\tPostgap\n"
              "00\t00000\t01000\t01000\t00150\t00000\n"
              "01\t01150\t01450\t00300\t00150\t00000\n"
              "Length:1450\n");

}

TEST_F(SessionLayoutTest, MoreTracksThanTheRecordHoldsAreRefused) {
    WriteJob job;
    for (int i = 0; i < 101; ++i) {
        WriteTrack track;
        track.number = i + 1;
        track.start = i * 100;
        track.length = 100;
        job.tracks.push_back(track);
    }
    DiscLayout layout;
    EXPECT_FALSE(buildDiscLayout(m_ctx, job, layout));
    EXPECT_EQ(texts().back(), "The session has 101 tracks; a disc holds at most 100.\n");
    // Dropping one track brings the job to exactly 100, the highest count accepted, and the layout
    // object used in the refused call can be used again.
    job.tracks.pop_back();
    EXPECT_TRUE(buildDiscLayout(m_ctx, job, layout));
    EXPECT_EQ(layout.trackCount(), 100);
}

}  // namespace
