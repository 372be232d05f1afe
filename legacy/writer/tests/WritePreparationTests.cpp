/*
 * Runs the write set-up functions against a fake drive and judges them by what the drive ends up
 * holding: the write parameters page, the commands per opcode, the reserved blocks and the format
 * state. A test opens a fake disc, may queue refusals, calls a set-up function, then reads back
 * the fake and context fields such as writePrepared and writeBlockMode. Opening another disc or
 * clearing the trace restarts the command counts, so they must be read before either. Refusals hit
 * the next matching commands, so they are queued right before the call they are meant for.
 */
#include <vector>

#include <gtest/gtest.h>

#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/WritePreparation.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

// Medium codes for medium(). The Profile given to open() is chosen separately, so a test has to
// keep the two in step itself.
constexpr int kCdR = 1;
constexpr int kDvdMinusR = 5;
constexpr int kDvdMinusRw = 7;
constexpr int kDvdPlusRw = 8;
constexpr int kDvdMinusRwRo = 10;
constexpr int kBdR = 14;

class WritePreparationTest : public ContextFixture {
protected:
    // Commands of the opcode since the disc was opened.
    int sent(uint8_t opcode) const { return static_cast<int>(commandsWith(opcode).size()); }
    // Makes the next `times` MODE SELECT(10) commands fail with sense 5/26/00, an illegal request
    // for an invalid field in the parameter list. Later ones are accepted again, so n refusals
    // push a set-up function on to form n + 1 of the page, or make it fail when there is no such
    // form.
    void refuseModeSelects(int times) {
        m_fake.addFault({0x55, 1, times, FakeFault::sense, 0x05, 0x26, 0x00});
    }
};

TEST_F(WritePreparationTest, RestrictedOverwritePageAndItsFallbacks) {
    open(FakeDisc::blank(Profile::dvdRwRestricted));
    int32_t address = -1;
    ASSERT_TRUE(prepareRestrictedOverwrite(medium(kDvdMinusRwRo), 1, address, true));
    EXPECT_EQ(address, 0);
    const auto& page = m_fake.page05();
    EXPECT_EQ(page[2] & 0x0F, 0) << "packet writing";
    EXPECT_EQ(page[2] & 0x20, 0x20) << "link size valid";
    // 0x25 is the fixed-packet bit 0x20 plus track mode 5; the top two bits, the multi-session
    // field, are 0.
    EXPECT_EQ(page[3], 0x25) << "fixed packets, track mode 5, no multi-session";
    EXPECT_EQ(page[4] & 0x0F, 8);
    EXPECT_EQ(page[5], 16);
    EXPECT_EQ(page[13], 16);
    // The pause length is big-endian: 150 is 0x0096, so byte 14 holds 0 and byte 15 holds 0x96.
    EXPECT_EQ(page[14] << 8 | page[15], 150);

    // The first form refused: the second one (variable packets) is taken.
    refuseModeSelects(1);
    // Falling back clears the fixed-packet bit and the packet size together, while the link size
    // stays 16.
    ASSERT_TRUE(prepareRestrictedOverwrite(medium(kDvdMinusRwRo), 1, address, false));
    EXPECT_EQ(m_fake.page05()[3] & 0x20, 0);
    EXPECT_EQ(m_fake.page05()[13], 0);
    EXPECT_EQ(m_fake.page05()[5], 16);
}

TEST_F(WritePreparationTest, RestrictedOverwriteFailsWhenNoPageFormIsTaken) {
    open(FakeDisc::blank(Profile::dvdRwRestricted));
    // A test write set before: the page the drive holds has the test-write bit.
    std::vector<uint8_t> page;
    ASSERT_TRUE(getWriteParametersPage(*m_ctx, page));
    // The bit is added to the page just read, so the other fields go back to the drive unchanged.
    page[2] |= 0x10;
    ASSERT_TRUE(setWriteParametersPage(*m_ctx, page));
    // The MODE SELECT that stored the test-write bit has to leave the trace, or the count below
    // would be 6 instead of 5.
    m_fake.clearTrace();
    refuseModeSelects(5);
    // -1 cannot be mistaken for the start address 0 that a successful set-up gives, so it shows
    // that a failure leaves the output untouched.
    int32_t address = -1;
    EXPECT_FALSE(prepareRestrictedOverwrite(medium(kDvdMinusRwRo), 1, address, true));
    EXPECT_EQ(sent(0x55), 5) << "the page and its four other forms";
    EXPECT_TRUE(posted("refused every form of the write parameters page"));
    EXPECT_EQ(sent(0x2A), 0);
    EXPECT_EQ(address, -1);
}

TEST_F(WritePreparationTest, WriteParametersPerMedium) {
    // CD: track at once with a pause of 150 blocks, test write kept.
    open(FakeDisc::blank(Profile::cdR), kMmcWriterDriver);
    std::vector<uint8_t> page;
    ASSERT_TRUE(getWriteParametersPage(*m_ctx, page));
    page[2] = 0x12;  // test write, SAO
    ASSERT_TRUE(setWriteParametersPage(*m_ctx, page));
    ASSERT_TRUE(setWriteParameters(medium(kCdR), 0, nullptr));
    // Only the write type is replaced: the low nibble goes from 2 to 1 and bit 0x10 survives,
    // turning 0x12 into 0x11.
    EXPECT_EQ(m_fake.page05()[2], 0x11);
    EXPECT_EQ(m_fake.page05()[14] << 8 | m_fake.page05()[15], 150);

    // BD-R needs a speed request; without one nothing is sent.
    open(FakeDisc::blank(Profile::bdR));
    EXPECT_FALSE(setWriteParameters(medium(kBdR), 0, nullptr));
    EXPECT_TRUE(m_fake.trace().empty());
    const SpeedRequest speed{4, 0};
    ASSERT_TRUE(setWriteParameters(medium(kBdR), 0, &speed));
    EXPECT_TRUE(m_ctx->writePrepared);
    EXPECT_EQ(m_ctx->writeBlockMode, 5);

    // DVD+RW is formatted before a write.
    open(FakeDisc::unformatted(Profile::dvdPlusRw));
    ASSERT_TRUE(setWriteParameters(medium(kDvdPlusRw), 0, nullptr));
    EXPECT_EQ(sent(0x04), 1);
    EXPECT_TRUE(m_fake.disc().formatted);
}

TEST_F(WritePreparationTest, OverwriteResumesOnlyAStoppedFormat) {
    open(FakeDisc::blank(Profile::dvdPlusRw));
    ASSERT_TRUE(prepareOverwrite(medium(kDvdPlusRw), 1, 0, 0));
    EXPECT_EQ(sent(0x04), 0) << "a completed format stays";

    FakeDisc stopped = FakeDisc::blank(Profile::dvdPlusRw);
    stopped.backgroundFormat = 1;
    open(stopped);
    ASSERT_TRUE(prepareOverwrite(medium(kDvdPlusRw), 1, 0, 0));
    // Asserted rather than expected, because the descriptor read next means nothing unless a
    // format was sent.
    ASSERT_EQ(sent(0x04), 1);
    EXPECT_EQ(m_fake.lastFormatDescriptor()[7], 1) << "restart";

    // Random-access writing ends with the cache flushed.
    m_fake.clearTrace();
    EXPECT_TRUE(finishOverwrite(medium(kDvdPlusRw)));
    EXPECT_GE(sent(0x35), 1);
}

// Builds a job with a single track. `closes` sets closeLayout, which isFinalTrack() needs before
// it calls the track final. Tests pass pointers into job.tracks, so the job must outlive the call
// and its track list must not grow meanwhile.
WriteJob oneTrackSession(int32_t length, bool closes) {
    WriteJob job;
    job.closeLayout = closes;
    WriteTrack track;
    track.number = 1;
    track.length = length;
    job.tracks.push_back(track);
    return job;
}

TEST_F(WritePreparationTest, TrackAtOnceOnDvdReservesTheTrack) {
    open(FakeDisc::blank(Profile::dvdR));
    const WriteJob job = oneTrackSession(5000, false);
    // The drive takes neither link size 16 nor fixed packets: the last form is written.
    refuseModeSelects(3);
    // Both outputs start at values the set-up does not produce here, so the zeros checked below
    // prove that it wrote them.
    int32_t counter = 9;
    int32_t address = -1;
    ASSERT_TRUE(prepareTrackAtOnce(medium(kDvdMinusR), &job, &job.tracks[0], true, 0, &counter,
                                   &address, false));
    // Three refused forms plus the accepted one.
    EXPECT_EQ(sent(0x55), 4);
    const auto& page = m_fake.page05();
    EXPECT_EQ(page[3] & 0x20, 0) << "variable packets";
    EXPECT_EQ(page[13], 0);
    EXPECT_EQ(page[2] & 0x20, 0);
    // The multi-session field is the top two bits of byte 3: 3 allows another session, 0 closes
    // the disc.
    EXPECT_EQ(page[3] >> 6, 3) << "the disc stays open";
    EXPECT_EQ(m_fake.reservedBlocks(), 5000u);
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(address, 0);
    EXPECT_TRUE(m_ctx->writePrepared);
    EXPECT_EQ(m_ctx->writeBlockMode, 4);

    // The last track of the closing session closes the disc; four refusals fail the set-up.
    const WriteJob closing = oneTrackSession(5000, true);
    EXPECT_TRUE(isFinalTrack(&closing, &closing.tracks[0]));
    EXPECT_FALSE(isFinalTrack(&job, &job.tracks[0]));
    // The counter and address outputs are optional; null is accepted for both.
    ASSERT_TRUE(prepareTrackAtOnce(medium(kDvdMinusR), &closing, &closing.tracks[0], true, 0,
                                   nullptr, nullptr, true));
    EXPECT_EQ(m_fake.page05()[3] >> 6, 0);
    refuseModeSelects(4);
    EXPECT_FALSE(prepareTrackAtOnce(medium(kDvdMinusR), &closing, &closing.tracks[0], true, 0,
                                    nullptr, nullptr, true));
    EXPECT_FALSE(prepareTrackAtOnce(medium(kDvdMinusR), &closing, &closing.tracks[0], false, 0,
                                    nullptr, nullptr, true))
        << "without the prepare flag";
}

TEST_F(WritePreparationTest, TrackAtOnceOnCdAndBd) {
    open(FakeDisc::blank(Profile::cdR), kMmcWriterDriver);
    WriteJob job = oneTrackSession(300, true);
    job.tracks[0].kind = trackKindAudio;
    job.tracks[0].control = 0;
    // The track mode must not reach the page for audio: the low nibble of byte 3 is expected to be
    // 0, matching the control value and not 15.
    job.tracks[0].trackMode = 15;
    job.tracks[0].sectorType = -3;
    int32_t address = -1;
    ASSERT_TRUE(
        prepareTrackAtOnce(medium(kCdR), &job, &job.tracks[0], true, 0, nullptr, &address, false));
    const auto& page = m_fake.page05();
    EXPECT_EQ(page[4] & 0x0F, 0) << "raw audio blocks";
    EXPECT_EQ(page[3] & 0x0F, 0) << "audio control nibble";
    EXPECT_EQ(page[3] >> 6, 3) << "not the last session: stays open";
    EXPECT_EQ(page[8], 0);
    EXPECT_EQ(address, 0);
    // Same job, but the last argument is now true. The disc is closed only when this flag and
    // closeLayout are both set; with the flag false the field above was 3.
    ASSERT_TRUE(
        prepareTrackAtOnce(medium(kCdR), &job, &job.tracks[0], true, 0, nullptr, &address, true));
    EXPECT_EQ(m_fake.page05()[3] >> 6, 0);
    EXPECT_FALSE(
        prepareTrackAtOnce(medium(kCdR), nullptr, &job.tracks[0], true, 0, nullptr, &address, true))
        << "a track outside a session";

    // The drive-class driver lets the drive object set the track up.
    open(FakeDisc::blank(Profile::cdR), kCwDriver);
    WriteJob data = oneTrackSession(300, true);
    address = -1;
    ASSERT_TRUE(
        prepareTrackAtOnce(medium(kCdR), &data, &data.tracks[0], true, 0, nullptr, &address, true));
    EXPECT_EQ(address, 0);
    EXPECT_TRUE(m_ctx->writePrepared);
    EXPECT_EQ(m_ctx->writeBlockMode, 4);
    data.tracks[0].trackMode = 7;  // no track mode the drive layer knows
    EXPECT_FALSE(
        prepareTrackAtOnce(medium(kCdR), &data, &data.tracks[0], true, 0, nullptr, &address, true));

    open(FakeDisc::blank(Profile::bdR));
    // On DVD-R the counter is reset to 0; here it has to keep its 7.
    int32_t counter = 7;
    ASSERT_TRUE(
        prepareTrackAtOnce(medium(kBdR), &job, &job.tracks[0], true, 0, &counter, &address, false));
    EXPECT_EQ(counter, 7) << "left alone on BD";
    EXPECT_EQ(m_fake.reservedBlocks(), 300u);

    open(FakeDisc::blank(Profile::dvdPlusRw));
    // DVD+RW succeeds without the prepare flag and sends nothing, whereas DVD-R fails without it.
    EXPECT_TRUE(prepareTrackAtOnce(medium(kDvdPlusRw), &job, &job.tracks[0], false, 0, nullptr,
                                   nullptr, false));
    EXPECT_TRUE(m_fake.trace().empty());
}

}  // namespace
