/*
 * Runs the disc-level MMC commands against a fake drive and checks the bytes sent, what is kept of
 * the answers, and when a wait or a refusal ends the call. Opening a fake disc yields the device
 * context the commands take; vendor handlers and faults then shape the drive's replies. Outcomes
 * are read back from the command trace, the message sink and the clock, which the fixture shares
 * with the code under test, so trace or sink is cleared where earlier entries would blur a check.
 */
#include <array>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcDriveCommands.h"
#include "legacy/writer/tests/ContextFixture.h"
#include "platform/scsi/fake/FakeAnswer.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

constexpr int kDvdPlusR = 6;

class MmcDiscCommandsTest : public ContextFixture {
protected:
    // Answers the opcode with the bytes (as much as the command asked for).
    void answer(uint8_t opcode, std::vector<uint8_t> bytes) {
        // The handler holds its own copy of the bytes, so it can answer long after this call has
        // returned. Calling answer again for an opcode replaces the earlier reply.
        m_fake.setVendorHandler(opcode, [bytes](const ScsiRequest& request, ScsiResult& result) {
            return platform::scsi::fake::reply(request, result, bytes, request.data.size());
        });
    }
};

TEST_F(MmcDiscCommandsTest, CommandBlocksCarryTheirArguments) {
    DeviceContext& ctx = open(FakeDisc::recorded(Profile::dvdPlusR, 100));
    // These commands are accepted without any effect, because only their command blocks matter
    // here. READ TOC (43h) is left to the fake's own answer.
    for (const uint8_t opcode : {0x53, 0x5B, 0xBF}) {
        m_fake.setVendorHandler(opcode, [](const auto&, auto&) { return true; });
    }
    // Numbers go into the block big-endian: 1000 is 03E8h and fills bytes 5 to 8 as 00 00 03 E8.
    // The close function keeps its low three bits, so 0Dh is sent as 05h, and track 0102h lands in
    // bytes 4 and 5.
    const struct {
        std::function<bool()> call;
        std::string cdb;
    } cases[] = {
        {[&] { return reserveTrack(ctx, 1000); }, "53 00 00 00 00 00 00 03 E8 00"},
        {[&] { return closeTrackSession(ctx, 0x0D, 0x0102, 0); }, "5B 00 05 00 01 02 00 00 00 00"},
        {[&] { return sendCloseTrackImmediate(ctx, 3); }, "5B 01 01 00 00 03 00 00 00 00"},
        {[&] { return sendCloseSession(ctx, 0, 0); }, "5B 00 02 00 00 00 00 00 00 00"},
        {[&] {
             std::array<uint8_t, 12> session{};
             return readSessionInformation(ctx, session);
         },
         "43 00 01 00 00 00 00 00 0C 00"},
        {[&] {
             // The list is 8 bytes long, which gives the 00 08 in bytes 8 and 9. Its own first two
             // bytes say 6, the count of bytes after them.
             return sendDiscStructure(ctx, 0x30, {0x00, 0x06, 0, 0, 1, 2, 3, 4});
         },
         "BF 00 00 00 00 00 00 30 00 08 00 00"},
    };
    for (const auto& c : cases) {
        // Without this, trace.back() could be a command of the previous case when a call sends
        // nothing.
        m_fake.clearTrace();
        EXPECT_TRUE(c.call()) << c.cdb;
        const auto trace = m_fake.trace();
        ASSERT_FALSE(trace.empty()) << c.cdb;
        EXPECT_EQ(hex(trace.back().cdb.data(), trace.back().cdb.size()), c.cdb);
    }
}

TEST_F(MmcDiscCommandsTest, InformationRecordsHoldOnlyWhatTheDriveSent) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::dvdPlusR));
    // The length field counts the bytes after itself, so 32 stands for an answer of 34 bytes.
    std::vector<uint8_t> info(34, 0xFF);
    info[0] = 0;
    info[1] = 32;
    answer(0x51, info);
    std::array<uint8_t, kDiscInformationSize> disc{};
    // With the third argument false, byte 32 stays zero although the drive offers it. With true,
    // the read below reaches byte 33 and bytes 9 to 11 come back as zero.
    ASSERT_TRUE(readDiscInformation(ctx, disc, false, true));
    EXPECT_EQ(disc[9], 0xFF);
    EXPECT_EQ(disc[32], 0);
    ASSERT_TRUE(readDiscInformation(ctx, disc, true, true));
    EXPECT_EQ((std::array<uint8_t, 3>{disc[9], disc[10], disc[11]}),
              (std::array<uint8_t, 3>{0, 0, 0}));
    EXPECT_EQ(disc[33], 0xFF);

    // The drive returns 34 bytes, but its length field says 26 + 2 = 28. Bytes from 28 on must
    // therefore be zero and not the ABh that was also on offer.
    std::vector<uint8_t> track(34, 0xAB);
    track[0] = 0;
    track[1] = 26;
    answer(0x52, track);
    std::array<uint8_t, kTrackInformationSize> out{};
    ASSERT_TRUE(readTrackInformation(ctx, 1, true, out));
    EXPECT_EQ(out[27], 0xAB);
    for (size_t i = 28; i < out.size(); ++i) {
        EXPECT_EQ(out[i], 0) << i;
    }
    EXPECT_EQ(commandsWith(0x52).back()[1], 0x01);

    // The drive offers 40 bytes but refuses the longer read: zeros, reported, still true.
    track.assign(40, 0x11);
    track[0] = 0;
    track[1] = 38;
    answer(0x52, track);
    // The count starts when the fault is added: the first read still delivers the length, 38 + 2 =
    // 40, and the refusal meets the second, longer read.
    m_fake.addFault(FakeFault{.opcode = 0x52, .atCall = 2, .key = 5, .asc = 0x24});
    std::array<uint8_t, kTrackInformationExtendedSize> extended{};
    m_sink->clear();
    EXPECT_TRUE(readTrackInformationExtended(ctx, 0, false, extended));
    EXPECT_EQ(extended, (std::array<uint8_t, kTrackInformationExtendedSize>{}));
    EXPECT_TRUE(posted("SCSI_ERROR"));

    m_fake.addFault(FakeFault{.opcode = 0x52, .key = 5, .asc = 0x24});
    // The buffer starts out non-zero, so the zeros found after the failed read prove that the
    // function clears it.
    out.fill(0x77);
    EXPECT_FALSE(readTrackInformation(ctx, 1, true, out));
    EXPECT_EQ(out, (std::array<uint8_t, kTrackInformationSize>{}));
}

TEST_F(MmcDiscCommandsTest, OpcIsAskedForOnlyWhenTheDriveKeepsTables) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::dvdPlusR));
    m_fake.setVendorHandler(0x54, [](const auto&, auto&) { return true; });
    // Two READ DISC INFORMATION commands are expected even without OPC. The flag set to true then
    // adds one command 54h.
    EXPECT_TRUE(readDiscInformationWithOpc(ctx, false));
    EXPECT_EQ(calls(0x54), 0);
    EXPECT_EQ(calls(0x51), 2);
    EXPECT_TRUE(readDiscInformationWithOpc(ctx, true));
    ASSERT_EQ(calls(0x54), 1);
    EXPECT_EQ(commandsWith(0x54).back()[1], 0x01);
}

TEST_F(MmcDiscCommandsTest, ShortStructuresAreRefusedQuietly) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::bdR));
    // A length field of 2 makes a structure of 4 bytes. That is below the minimum of 21, so the
    // call fails after a single command and without a message; the minimum of 8 fails too, while 4
    // is just met.
    answer(0xAD, {0x00, 0x02, 0x00, 0x00});
    std::vector<uint8_t> out;
    EXPECT_FALSE(readDiscStructureData(ctx, 0, 0, 0, 0, 0, out, 21, 0));
    EXPECT_TRUE(m_sink->messages().empty());
    EXPECT_EQ(calls(0xAD), 1);
    EXPECT_FALSE(readBdDiscInformation(ctx, out, 8));
    EXPECT_TRUE(m_sink->messages().empty());
    EXPECT_TRUE(readBdDiscInformation(ctx, out, 4));
    EXPECT_EQ(out.size(), 4u);
    std::vector<uint8_t> whole(30, 0x5A);
    whole[0] = 0;
    whole[1] = 28;
    answer(0xAD, whole);
    ASSERT_TRUE(readDiscStructureData(ctx, 1, 0, 0, 0, 0, out, 21, 0));
    EXPECT_EQ(out, whole);
    // The transfer length follows the drive's length field, 28 + 2 = 30, and not the minimum of
    // 21.
    EXPECT_EQ(commandsWith(0xAD).back()[9], 30);
    std::array<uint8_t, 64> info{};
    ASSERT_TRUE(readBdDiscInformation64(ctx, info, 0));
    // Byte 27 is filled and byte 28 is zero: 28 bytes arrive, as many as the length field counts,
    // and the rest of the 64 is cleared.
    EXPECT_EQ(info[27], 0x5A);
    EXPECT_EQ(info[28], 0);
}

TEST_F(MmcDiscCommandsTest, LongCommandsWaitUntilTheDriveIsDone) {
    DeviceContext& ctx = open(FakeDisc::recorded(Profile::cdRw, 100));
    m_fake.setCommandTime(std::chrono::milliseconds(100));
    m_fake.setBlankTime(std::chrono::seconds(120));
    std::vector<double> progress;
    EXPECT_TRUE(blankAndWait(ctx, false, 10, [&](double p) { progress.push_back(p); }));
    EXPECT_EQ(m_fake.disc().status, platform::scsi::fake::DiscStatus::blank);
    EXPECT_GE(m_clock.now(), std::chrono::seconds(120));
    EXPECT_FALSE(progress.empty());

    // A BLANK answered with NOT READY is still waited for; an illegal request fails at once.
    m_fake.addFault(FakeFault{.opcode = 0xA1, .key = 2, .asc = 0x04, .ascq = 0x07});
    EXPECT_TRUE(blankAndWait(ctx, true, 10, {}));
    // The successful waits above sent TEST UNIT READY, so the trace has to be empty before
    // checking that a refused BLANK sends none.
    m_fake.clearTrace();
    m_fake.addFault(FakeFault{.opcode = 0xA1, .key = 5, .asc = 0x24});
    EXPECT_FALSE(blankAndWait(ctx, true, 10, {}));
    EXPECT_TRUE(commandsWith(0x00).empty());
}

TEST_F(MmcDiscCommandsTest, AWaitEndsAtItsBound) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::dvdPlusR));
    m_fake.setVendorHandler(0x5B, [](const auto&, auto&) { return true; });
    // Each test of a drive that stays busy takes it a second.
    m_fake.setVendorHandler(0x00, [this](const auto&, ScsiResult& result) {
        // The poll itself moves the clock on. The wait can therefore run out its bound without a
        // drive that ever becomes ready.
        m_clock.sleepFor(std::chrono::seconds(1));
        result.setCheckCondition(2, 0x04, 0x07);
        return false;
    });
    const auto start = m_clock.now();
    EXPECT_FALSE(closeAndWait(ctx, closeSessionFunction, 0, 20, {}));
    const auto waited = m_clock.now() - start;
    // The bound of 20 is in minutes: 20 * 60 * 1000 = 1200000 ms. The 2 seconds above it leave
    // room for the last poll and the pause around it.
    EXPECT_GE(waited, std::chrono::milliseconds(1200000));
    EXPECT_LT(waited, std::chrono::milliseconds(1202000));
    EXPECT_EQ(commandsWith(0x5B).back()[1], 0x01);
}

TEST_F(MmcDiscCommandsTest, TheCacheFlushFailsWhenTheDriveRefusesIt) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::dvdPlusR));
    EXPECT_TRUE(fixate(medium(kDvdPlusR)));
    EXPECT_EQ(ids(), (std::vector<int32_t>{57, 58}));
    EXPECT_EQ(calls(0x35), 2);

    m_sink->clear();
    // Two refusals match the two flush commands a fixate sent above, so a second attempt cannot
    // succeed either. Message 57 still comes first, but 58 must be missing.
    m_fake.addFault(FakeFault{.opcode = 0x35, .times = 2, .key = 3, .asc = 0x0C});
    EXPECT_FALSE(fixate(medium(kDvdPlusR)));
    // This local hides the fixture's posted(), hence the this-> in the check below.
    const auto posted = ids();
    EXPECT_EQ(posted.front(), 57);
    EXPECT_EQ(std::count(posted.begin(), posted.end(), 58), 0);
    EXPECT_TRUE(this->posted("SCSI_ERROR"));

    const FlushTrack track{3, 4};
    m_fake.addFault(FakeFault{.opcode = 0x35, .times = 2, .key = 3, .asc = 0x0C});
    EXPECT_FALSE(flushCache(ctx, &track, 0));
}

TEST_F(MmcDiscCommandsTest, ACacheFlushKeepsTheDrivesTimeouts) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::dvdPlusR));
    // The flush is given a timeout of its own, 600, so the value kept for opcode 35h is noted
    // first and must be back in place afterwards.
    const uint32_t former = getCommandTimeout(ctx, 0x35);
    EXPECT_TRUE(synchronizeCache(medium(kDvdPlusR), 600));
    EXPECT_EQ(getCommandTimeout(ctx, 0x35), former);
    EXPECT_TRUE(synchronizeCacheImmediate(medium(kDvdPlusR), 600, {}));
    // Bit 1 of byte 1 is the immediate bit of SYNCHRONIZE CACHE, with which the drive answers
    // before the flush is done.
    EXPECT_EQ(commandsWith(0x35).back()[1], 0x02);
    m_fake.addFault(FakeFault{.opcode = 0x35, .key = 3, .asc = 0x0C});
    EXPECT_FALSE(synchronizeCache(medium(kDvdPlusR), 600));
}

}  // namespace
