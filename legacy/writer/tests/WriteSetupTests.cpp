/*
 * Checks the set-up of track and disc-at-once writing against a fake drive, and two calculations,
 * the speed code and the layer 0 size, that need no drive. The drive tests open a blank disc,
 * build a job with dataJob(), call prepareTrackWrite() or prepareDiscAtOnce(), and compare the
 * page, cue sheet, reservations or layer size the drive received with the state left in the
 * context. Queued faults show which refusals lead to another form of the page, which are tolerated
 * and which end the set-up with writePrepared still false.
 */
#include <gtest/gtest.h>

#include "legacy/writer/DiscAtOnceSetup.h"
#include "legacy/writer/TrackSetup.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

constexpr int kCdR = 1;
constexpr int kDvdMinusR = 5;
constexpr int kDvdPlusR = 6;
constexpr int kDvdPlusRDl = 9;
constexpr uint8_t kModeSelect = 0x55;

// Builds a job with one track. Kind 1, used here for CD session at once, adds a pregap of 150
// blocks and starts the job at -150, so the track's own data begins at address 0.
WriteJob dataJob(int32_t blocks, int32_t kind = 0) {
    WriteJob job;
    job.kind = kind;
    WriteTrack track;
    track.length = blocks;
    if (kind == 1) {
        track.pregap = 150;
        job.startOffset = -150;
    }
    job.tracks = {track};
    return job;
}

// Reads the big-endian packet size from bytes 10 to 13. Each shifted byte is widened to uint32_t
// first, since shifting a promoted int by 24 could run into its sign bit.
uint32_t packetSize(const std::array<uint8_t, 52>& page) {
    return uint32_t{page[10]} << 24 | uint32_t{page[11]} << 16 | uint32_t{page[12]} << 8 | page[13];
}

TEST(WriterSpeedCode, FactorsTheDeviceKnows) {
    // Factors 1, 2 and 4 have codes 0, 1 and 2, while 6, 24 and 80 are their own codes. 99 marks a
    // factor without a code, including 0 and values between or above the known ones.
    const std::pair<int, int> cases[] = {{1, 0},   {2, 1},   {4, 2},   {3, 99}, {6, 6},
                                         {24, 24}, {80, 80}, {82, 99}, {0, 99}, {7, 99}};
    for (const auto& [factor, code] : cases) {
        EXPECT_EQ(writerSpeedCode(factor), code) << factor;
    }
}

TEST(Layer0Size, DvdMinusRDoubleLayer) {
    // T - C = C: half the job, already a multiple of 16.
    EXPECT_EQ(dvdMinusLayer0Size(2000000, 4000000, 7000000, 0, false), 3500000);
    // Less room after the boundary than before it: layer 0 takes what layer 1 cannot.
    EXPECT_EQ(dvdMinusLayer0Size(2000000, 3000000, 3000000, 0, false), 2000000);
    // A requested size wins over half the job and is rounded up to 16 blocks: 400001 becomes 25001
    // * 16 = 400016. With no request and the last argument true, the job of 200000 gets the fixed
    // minimum.
    EXPECT_EQ(dvdMinusLayer0Size(2000000, 4000000, 1000000, 400001, false), 400016);
    EXPECT_EQ(dvdMinusLayer0Size(2000000, 4000000, 200000, 0, true), kMinimumLayer0Blocks);
}

class WriteSetupTest : public ContextFixture {};

TEST_F(WriteSetupTest, CdTrackSetUpResetsThePageToTrackAtOnce) {
    open(FakeDisc::blank(Profile::cdR));
    WriteOptions options;
    options.testWrite = true;
    options.speedX = 16;
    ASSERT_TRUE(prepareTrackWrite(medium(kCdR), dataJob(1000), &options));
    const auto& page = m_fake.page05();
    EXPECT_EQ(page[2] & 0x0F, 1) << "track at once";
    EXPECT_NE(page[2] & 0x10, 0) << "test write";
    EXPECT_EQ(page[14] << 8 | page[15], 150);
    EXPECT_EQ(m_ctx->writeBlockMode, 0);
    // Options are required: a null pointer fails the set-up.
    EXPECT_FALSE(prepareTrackWrite(medium(kCdR), dataJob(1000), nullptr));
}

TEST_F(WriteSetupTest, UnderrunProtectionFollowsTheMediumsWriteCapabilities) {
    // The drive's DVD-R write feature offers underrun protection; its capabilities page does
    // not. The medium's capabilities decide, with the medium's own override.
    struct Case {
        const char* name;
        bool disable;
        // -1 means the property is not set at all, which differs from 0, an explicit statement
        // that the medium has no protection.
        int override;  // Caps_WriteBurnProof, -1 for none
        bool bufe;
    } const cases[] = {
        {"offered", false, -1, true},
        {"switched off", true, -1, false},
        {"medium says none", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dropping the old context gives each case one of its own, so an override set for one case
        // cannot decide another.
        m_ctx.reset();
        open(FakeDisc::blank(Profile::dvdR));
        if (c.override >= 0) {
            medium(kDvdMinusR).properties->Set("Caps_WriteBurnProof", c.override, 1);
        }
        WriteOptions options;
        options.disableBurnProof = c.disable;
        ASSERT_TRUE(prepareTrackWrite(medium(kDvdMinusR), dataJob(1000), &options));
        // Bit 0x40 of byte 2 enables buffer underrun protection in the write parameters page.
        EXPECT_EQ((m_fake.page05()[2] & 0x40) != 0, c.bufe);
    }
}

TEST_F(WriteSetupTest, DvdMinusRPageFallsBackToUnfixedPackets) {
    open(FakeDisc::blank(Profile::dvdR));
    // Three refusals: with pause, without pause, without link.
    m_fake.addFault({kModeSelect, 1, 3, FakeFault::sense, 0x05, 0x26, 0x00});
    WriteOptions options;
    // The fourth form is accepted. It gives up fixed packets and their size but keeps track mode 5
    // and data block type 8.
    ASSERT_TRUE(prepareTrackWrite(medium(kDvdMinusR), dataJob(1000), &options));
    const auto& page = m_fake.page05();
    EXPECT_EQ(page[3] & 0x20, 0) << "no fixed packets";
    EXPECT_EQ(packetSize(page), 0u);
    EXPECT_EQ(page[3] & 0x0F, 5);
    EXPECT_EQ(page[4] & 0x0F, 8);

    // One refusal more than before uses up the last form, so nothing is left to try.
    m_fake.addFault({kModeSelect, 1, 4, FakeFault::sense, 0x05, 0x26, 0x00});
    EXPECT_FALSE(prepareTrackWrite(medium(kDvdMinusR), dataJob(1000), &options)) << "four refusals";
}

TEST_F(WriteSetupTest, DvdPlusRRefusingThePageIsStillReady) {
    open(FakeDisc::blank(Profile::dvdPlusR));
    // Ten refusals are more than the four that make DVD-R fail, yet DVD+R set-up must not depend
    // on the page being accepted.
    m_fake.addFault({kModeSelect, 1, 10, FakeFault::sense, 0x05, 0x26, 0x00});
    WriteOptions options;
    EXPECT_TRUE(prepareTrackWrite(medium(kDvdPlusR), dataJob(1000), &options));
}

TEST_F(WriteSetupTest, CdSessionAtOnceSendsTheCueSheet) {
    open(FakeDisc::blank(Profile::cdR), kMmcWriterDriver);
    WriteOptions options;
    options.writeMode = 1;
    WriteJob job = dataJob(1000, 1);
    EXPECT_FALSE(prepareDiscAtOnce(medium(kCdR), job, &options));
    EXPECT_TRUE(m_fake.trace().empty()) << "write mode 1 is refused before any command";

    options.writeMode = 4;
    // More than one session in the layout sets the multi-session field to 3; with layoutSessions
    // at 1 the same job gives 0 further down.
    job.layoutSessions = 2;  // another session follows
    ASSERT_TRUE(prepareDiscAtOnce(medium(kCdR), job, &options));
    EXPECT_EQ(m_fake.writeType(), 2);
    EXPECT_EQ(m_fake.page05()[3] >> 6, 3) << "next session allowed";
    EXPECT_TRUE(m_ctx->cueSheetSent);
    EXPECT_TRUE(m_ctx->writePrepared);
    EXPECT_EQ(m_ctx->writeBlockMode, 5);
    EXPECT_EQ(m_ctx->currentWriteMode, 4);
    const std::vector<uint8_t> sent = m_fake.cueSheet();
    // A cue sheet entry takes 8 bytes, so the four entries make 32.
    ASSERT_EQ(sent.size(), 32u) << "lead-in, pregap, track, lead-out";
    // The context has to keep the same bytes the drive received; cueSheetLength tells how many of
    // them count.
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), m_ctx->cueSheetCopy.begin()));
    EXPECT_EQ(m_ctx->cueSheetLength, 32u);

    job.layoutSessions = 1;
    ASSERT_TRUE(prepareDiscAtOnce(medium(kCdR), job, &options));
    EXPECT_EQ(m_fake.page05()[3] >> 6, 0) << "the last session";
}

TEST_F(WriteSetupTest, RefusedCueSheetLeavesTheSetUpUnprepared) {
    open(FakeDisc::blank(Profile::cdR), kMmcWriterDriver);
    // 0x5D is SEND CUE SHEET. Its refusal must fail the whole set-up, with neither flag set, so
    // the context does not pass for ready.
    m_fake.addFault({0x5D, 1, 1, FakeFault::sense, 0x05, 0x26, 0x00});
    WriteOptions options;
    options.writeMode = 4;
    EXPECT_FALSE(prepareDiscAtOnce(medium(kCdR), dataJob(1000, 1), &options));
    EXPECT_FALSE(m_ctx->cueSheetSent);
    EXPECT_FALSE(m_ctx->writePrepared);
    EXPECT_TRUE(posted("SCSI_ERROR"));
}

TEST_F(WriteSetupTest, DvdMinusRReservesEachTrack) {
    open(FakeDisc::blank(Profile::dvdR));
    WriteJob job = dataJob(1000);
    WriteTrack second = job.tracks[0];
    second.number = 2;
    // The second track begins right behind the 1000 blocks of the first.
    second.start = 1000;
    job.tracks.push_back(second);
    WriteOptions options;
    // The fault skips the first RESERVE TRACK and refuses the second, with the sense for no more
    // track reservations allowed. The total then stays at 1000 blocks instead of 2000, as the
    // earlier reservation is not undone.
    m_fake.addFault({0x53, 2, 1, FakeFault::sense, 0x05, 0x72, 0x05});
    EXPECT_FALSE(prepareDiscAtOnce(medium(kDvdMinusR), job, &options));
    EXPECT_EQ(calls(0x53), 2);
    EXPECT_EQ(m_fake.reservedBlocks(), 1000u) << "the first stays reserved";
    EXPECT_FALSE(m_ctx->writePrepared);

    open(FakeDisc::blank(Profile::dvdR));
    ASSERT_TRUE(prepareDiscAtOnce(medium(kDvdMinusR), dataJob(1000), &options));
    EXPECT_EQ(m_fake.writeType(), 2);
    EXPECT_TRUE(m_ctx->writePrepared);
    EXPECT_EQ(m_ctx->writeBlockMode, 5);
}

TEST_F(WriteSetupTest, DvdPlusRDoubleLayerSetsLayerZero) {
    open(FakeDisc::blank(Profile::dvdPlusRDualLayer));
    WriteOptions options;
    // An explicit size is used as it stands: 100000 is already a multiple of 16, and half the job
    // would have been 150000.
    options.layer0Blocks = 100000;
    ASSERT_TRUE(prepareDiscAtOnce(medium(kDvdPlusRDl), dataJob(300000), &options));
    EXPECT_EQ(m_fake.layer0Blocks(), 100000u);

    open(FakeDisc::blank(Profile::dvdPlusRDualLayer));
    // Zero asks for a size derived from the job: 150020 / 16 is 9376.25, so 9377 * 16 = 150032
    // blocks.
    options.layer0Blocks = 0;
    ASSERT_TRUE(prepareDiscAtOnce(medium(kDvdPlusRDl), dataJob(300040), &options));
    EXPECT_EQ(m_fake.layer0Blocks(), 150032u) << "half the job (150020), up to 16 blocks";
}

}  // namespace
