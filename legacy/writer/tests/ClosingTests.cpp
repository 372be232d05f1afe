/*
 * Checks which CLOSE TRACK/SESSION commands end a track or a session on different media, and what
 * becomes of a refused one. A test opens a blank disc, calls closeTrack() or closeSession() on a
 * medium driver and reads the commands back from the fake drive's trace, mostly through closes().
 */
#include <gtest/gtest.h>

#include "legacy/writer/Closing.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

constexpr uint8_t kClose = 0x5B;

WriteJob oneTrack(bool last) {
    WriteJob job;
    WriteTrack track;
    track.length = 32;
    job.tracks = {track};
    // The job holds one session's tracks, so a layout of 2 sessions means that another one follows
    // and the disc must stay open.
    job.layoutSessions = last ? 1 : 2;
    return job;
}

class ClosingTest : public ContextFixture {
protected:
    // (immediate bit, function, number) of each CLOSE TRACK/SESSION.
    std::vector<std::array<int, 3>> closes() const {
        std::vector<std::array<int, 3>> out;
        for (const auto& cdb : commandsWith(kClose)) {
            out.push_back({cdb[1] & 1, cdb[2] & 7, cdb[4] << 8 | cdb[5]});
        }
        return out;
    }
};

TEST_F(ClosingTest, CloseFunctionsByMediumAndSession) {
    struct Case {
        Profile profile;
        int discType;
        bool last;
        int function;
    };
    const Case cases[] = {{Profile::dvdPlusR, 6, true, 5},
                          {Profile::dvdPlusR, 6, false, 2},
                          {Profile::bdR, 14, true, 6},
                          {Profile::bdR, 14, false, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.discType);
        open(FakeDisc::blank(c.profile));
        const WriteJob job = oneTrack(c.last);
        closeSession(medium(c.discType), &job, {});
        const auto sent = closes();
        ASSERT_FALSE(sent.empty());
        // Just the last close is compared; a closing may send others before it.
        EXPECT_EQ(sent.back()[1], c.function);
        EXPECT_EQ(sent.back()[0], 1) << "immediate";
    }
}

TEST_F(ClosingTest, SlotsWithoutCommands) {
    open(FakeDisc::blank(Profile::dvdPlusRw));
    WriteTrack track;
    EXPECT_TRUE(closeTrack(medium(8), &track, 0));
    EXPECT_TRUE(m_fake.trace().empty());
    open(FakeDisc::blank(Profile::dvdRam));
    const WriteJob job = oneTrack(true);
    EXPECT_TRUE(closeSession(medium(4), &job, {}));
    EXPECT_TRUE(m_fake.trace().empty());
}

TEST_F(ClosingTest, DvdMinusRCloseTrackAnsweredNotReadyStillWaits) {
    open(FakeDisc::blank(Profile::dvdR));
    // 02/04/08 is "not ready, long write in progress": the drive is already at work, so the
    // command counts as accepted and is not sent again.
    m_fake.addFault({kClose, 1, 1, FakeFault::sense, 0x02, 0x04, 0x08});
    WriteTrack track;
    EXPECT_TRUE(closeTrack(medium(5), &track, 0));
    EXPECT_EQ(closes().size(), 1u);
    EXPECT_GT(calls(0x00), 0) << "the wait polled the drive";
}

TEST_F(ClosingTest, FailedFixationFailsTheClosing) {
    open(FakeDisc::blank(Profile::cdR), kCwDriver);
    const WriteJob job = oneTrack(true);
    // Unlike the not ready answer above, 05/2C/00 is an illegal request (command sequence error):
    // the closing fails after this one command.
    m_fake.addFault({kClose, 1, 1, FakeFault::sense, 0x05, 0x2C, 0x00});
    EXPECT_FALSE(closeSession(medium(1), &job, {}));
    EXPECT_EQ(closes().size(), 1u);
}

TEST(ScaleProgress, SharesOfTheWholeAndUnknownValues) {
    std::vector<double> seen;
    // 0.2 is the part already done and 0.8 the share of this step: 50 becomes 20 + 50 * 0.8 = 60.
    // The value -1 passes through unscaled.
    const WaitProgress scaled = scaleProgress([&](double p) { seen.push_back(p); }, 0.2, 0.8);
    scaled(0);
    scaled(50);
    scaled(100);
    scaled(-1);
    EXPECT_EQ(seen, (std::vector<double>{20, 60, 100, -1}));
    EXPECT_FALSE(scaleProgress({}, 0.5, 0.5));
}

}  // namespace
