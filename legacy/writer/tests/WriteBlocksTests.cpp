/*
 * Checks the block writing functions against a fake drive, from the address a write starts at to
 * retries, time limits and the messages posted. A test opens a medium, stages data in the device's
 * transfer buffer and calls a write function, which takes its data from that buffer. Results are
 * judged by the command bytes sent, the blocks read back from the fake and the counters in the
 * context. Retry and time-out tests measure on the fixture's clock, so minutes of drive time need
 * not pass for real.
 */
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <numeric>

#include <gtest/gtest.h>

#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/WriteBlocks.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

// Medium numbers as medium() takes them; they are a numbering separate from Profile.
constexpr int kCdR = 1, kDvdRam = 4, kDvdPlusR = 6, kDvdPlusRw = 8, kBdR = 14, kBdRe = 16;

class WriteBlocksTest : public ContextFixture {
protected:
    // Fills the transfer buffer with count blocks, each holding its number in every byte.
    std::vector<uint8_t> stage(uint32_t count, uint32_t firstNumber = 0) {
        std::vector<uint8_t> data(size_t{count} * 2048);
        for (uint32_t i = 0; i < count; ++i) {
            // Counting from 1 keeps the first block different from a blank one. memset stores only
            // the low byte, so numbers repeat after 256 blocks; the largest used here is 220, from
            // stage(120, 100).
            std::memset(data.data() + size_t{i} * 2048, static_cast<int>(firstNumber + i + 1),
                        2048);
        }
        // The write functions get no data pointer, so staging must follow open() and come before
        // the write that uses it.
        std::memcpy(m_ctx->device->transferBuffer(), data.data(), data.size());
        return data;
    }
};

TEST_F(WriteBlocksTest, TheNextWritableAddressComesFromTheDriveOrTheTrack) {
    const struct {
        Profile profile;
        int index;
        bool found;
    } cases[] = {{Profile::cdR, kCdR, true},
                 {Profile::dvdPlusR, kDvdPlusR, true},
                 {Profile::bdR, kBdR, true},
                 {Profile::dvdRam, kDvdRam, false},
                 {Profile::bdRe, kBdRe, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.profile));
        open(FakeDisc::blank(c.profile));
        // Starts at a value no case expects, so that a found address of 0 must have been stored by
        // the call.
        int32_t address = -5;
        EXPECT_EQ(getNextWritableAddress(medium(c.index), 1, 10, 1, address), c.found);
        if (c.found) {
            EXPECT_EQ(address, 0);
        }
        m_ctx.reset();
    }
}

TEST_F(WriteBlocksTest, ASanyoClassDriveThatMarksItsAddressValidIsWrittenWhereItSays) {
    // A CD-R with room after block 12000; the Sanyo family's class (model 43) over a drive that
    // answers as an MMC drive takes the address as the generic recorder class does.
    FakeDisc disc = FakeDisc::blank(Profile::cdR);
    disc.nextTrackStart = 12000;
    int32_t generic = -1;
    open(disc);
    ASSERT_TRUE(getNextWritableAddress(medium(kCdR), 1, 10, 1, generic));
    m_ctx.reset();
    open(disc, kMmcDvdDriver, 43);
    int32_t sanyo = -1;
    ASSERT_TRUE(getNextWritableAddress(medium(kCdR), 1, 10, 1, sanyo));
    // The drive may leave a gap after the recorded area, so only the lower bound is fixed; the
    // equality below is the real check.
    EXPECT_GE(generic, 12000);
    EXPECT_EQ(sanyo, generic);
}

TEST_F(WriteBlocksTest, BlocksGoOutAtTheirAddressAndReadBack) {
    open(FakeDisc::blank(Profile::dvdPlusR));
    const auto data = stage(32);
    ASSERT_TRUE(writeBlocks(medium(kDvdPlusR), 0, 32, 2048, 0));
    EXPECT_EQ(m_fake.readBlocks(0, 32), data);
    const auto sent = commandsWith(0x2A);
    ASSERT_EQ(sent.size(), 1u);
    // The address 0 is in bytes 2 to 5 and the count in bytes 7 and 8: 0x0020 is 32 blocks.
    EXPECT_EQ(hex(sent[0].data(), 10), "2A 00 00 00 00 00 00 00 20 00");
    EXPECT_EQ(m_ctx->writeCalls, 1u);
    EXPECT_EQ(m_ctx->writeTries, 1u);
    int32_t address = 0;
    ASSERT_TRUE(getNextWritableAddress(medium(kDvdPlusR), 1, 10, 1, address));
    EXPECT_EQ(address, 32);
}

TEST_F(WriteBlocksTest, BlocksLeftToTheDriveAfterTheDiscAtOnceSetUpAreDropped) {
    open(FakeDisc::blank(Profile::dvdPlusRw));
    // Of 150 blocks to drop, the first write uses up 100 and succeeds without sending a command.
    // The second drops the remaining 50 of its 120, which leaves 70 (0x46) to go out at address 50
    // (0x32), and their data must start 50 blocks into the buffer too.
    m_ctx->blocksToDrop = 150;
    stage(100);
    EXPECT_TRUE(writeBlocks(medium(kDvdPlusRw), 0, 100, 2048, 0));
    EXPECT_EQ(calls(0x2A), 0);
    EXPECT_EQ(m_ctx->blocksToDrop, 50);
    const auto data = stage(120, 100);
    ASSERT_TRUE(writeBlocks(medium(kDvdPlusRw), 0, 120, 2048, 0));
    const auto sent = commandsWith(0x2A);
    ASSERT_EQ(sent.size(), 1u);
    // The last 70 blocks of this run, from block 50 on.
    EXPECT_EQ(hex(sent[0].data(), 10), "2A 00 00 00 00 32 00 00 46 00");
    EXPECT_EQ(m_ctx->blocksToDrop, 0);
    EXPECT_EQ(m_fake.readBlocks(50, 70),
              std::vector<uint8_t>(data.begin() + 50 * 2048, data.end()));
}

TEST_F(WriteBlocksTest, ABusyDriveIsAskedAgainAndAFailedWriteIsNotHidden) {
    open(FakeDisc::blank(Profile::dvdPlusR));
    // Two busy answers and then success make three tries, but the call counts as one write.
    m_fake.addFault(FakeFault{.opcode = 0x2A, .times = 2, .key = 2, .asc = 0x04, .ascq = 0x08});
    const auto data = stage(16);
    ASSERT_TRUE(writeBlocks(medium(kDvdPlusR), 0, 16, 2048, 0));
    EXPECT_EQ(m_ctx->writeTries, 3u);
    EXPECT_EQ(m_ctx->writeCalls, 1u);
    EXPECT_EQ(m_fake.readBlocks(0, 16), data);

    // A medium error is no reason to try again: the write fails with the drive's sense.
    m_sink->clear();
    m_fake.addMediumError(20);
    stage(16);
    EXPECT_FALSE(writeBlocks(medium(kDvdPlusR), 16, 16, 2048, 0));
    // The try count carries on from 3, so 4 means a single attempt was made.
    EXPECT_EQ(m_ctx->writeTries, 4u);
    EXPECT_TRUE(posted("Write 16-31\nSCSI_ERROR"));
    ASSERT_FALSE(m_sink->messages().empty());
    EXPECT_EQ(m_sink->messages().back().id, 45);
}

// Runs the write on a thread of its own and answers its result; a write still running after
// the time limit fails the test and ends the program, since a hung write cannot be undone.
bool writeWithin(std::chrono::seconds limit, const std::function<bool()>& write) {
    // The async policy is required: a deferred task would run only inside get(), and wait_for
    // would report it as not ready at once.
    auto done = std::async(std::launch::async, write);
    if (done.wait_for(limit) != std::future_status::ready) {
        ADD_FAILURE() << "the write was still running after " << limit.count() << " s";
        // A normal failure would not get out of here, because the future's destructor waits for
        // the thread that hangs.
        std::_Exit(1);
    }
    return done.get();
}

TEST_F(WriteBlocksTest, ARefusedWriteIsTriedAFewTimesWithPausesAndNamesTheDriveAndTheSense) {
    // A simulated track-at-once write whose address the drive keeps refusing (5/21/02).
    open(FakeDisc::blank(Profile::dvdPlusR));
    // A repeat count this large keeps the fault in place for the whole test, so the write has to
    // give up by itself.
    m_fake.addFault(
        FakeFault{.opcode = 0x2A, .times = 1 << 30, .key = 5, .asc = 0x21, .ascq = 0x02});
    stage(16);
    EXPECT_FALSE(writeWithin(std::chrono::seconds(60),
                             [this] { return writeBlocks(medium(kDvdPlusR), 0, 16, 2048, 0); }));
    // Eight tries have seven pauses between them, and 50 + 100 + ... + 350 ms adds up to the 1400
    // ms checked next.
    EXPECT_EQ(m_ctx->writeTries, 8u);
    // Pauses of 50, 100, ... 350 ms between the tries, on the drive layer's clock.
    EXPECT_GE(m_clock.slept(), std::chrono::milliseconds(1400));
    EXPECT_TRUE(
        posted("The drive " + m_ctx->device->fileName() + " still answered ILLEGAL REQUEST"))
        << ::testing::PrintToString(texts());
    EXPECT_TRUE(posted("(5:21/02) after 8 tries")) << ::testing::PrintToString(texts());
}

TEST_F(WriteBlocksTest, AWriteToADriveThatStaysBusyEndsAtTheTimeLimitWithGrowingPauses) {
    open(FakeDisc::blank(Profile::dvdPlusR));
    m_fake.addFault(
        FakeFault{.opcode = 0x2A, .times = 1 << 30, .key = 2, .asc = 0x04, .ascq = 0x08});
    stage(16);
    const auto before = m_clock.now();
    EXPECT_FALSE(writeWithin(std::chrono::seconds(60),
                             [this] { return writeBlocks(medium(kDvdPlusR), 0, 16, 2048, 0); }));
    EXPECT_GE(m_clock.now() - before, std::chrono::seconds(360));
    // Shows that the pauses grow: at a steady 50 ms, 360 seconds would take 7200 tries.
    EXPECT_LT(m_ctx->writeTries, 500u);
    EXPECT_TRUE(posted("(2:04/08) after")) << ::testing::PrintToString(texts());
}

TEST_F(WriteBlocksTest, APostedWriteThatNeverEndsIsGivenUpAfterItsTimeOut) {
    open(FakeDisc::blank(Profile::dvdPlusR));
    std::promise<void> release;
    // A shared future can be copied into the handler, which a plain one cannot; the handler then
    // blocks the command until the promise is fulfilled.
    std::shared_future<void> released = release.get_future().share();
    m_fake.setVendorHandler(0x2A, [released](const auto&, auto&) {
        released.wait();
        return true;
    });
    stage(16);
    const auto before = m_clock.now();
    EXPECT_FALSE(writeWithin(std::chrono::seconds(60),
                             [this] { return writeBlocks(medium(kDvdPlusR), 0, 16, 2048, 0); }));
    const auto waited = m_clock.now() - before;
    // The window pins the limit from both sides: the write must not give up before 240 seconds nor
    // hang on much longer.
    EXPECT_GE(waited, std::chrono::seconds(240));
    EXPECT_LT(waited, std::chrono::seconds(260));
    EXPECT_TRUE(
        posted("The drive " + m_ctx->device->fileName() + " did not finish writing blocks 0-15"))
        << ::testing::PrintToString(texts());
    // Lets the held command come to its end before the fixture is taken down.
    release.set_value();
}

TEST_F(WriteBlocksTest, ASlowWriteIsReportedWithItsSeconds) {
    open(FakeDisc::blank(Profile::dvdPlusR));
    m_fake.setVendorHandler(0x2A, [this](const auto&, auto&) {
        // The delay is spent on the same clock the write is timed with, so the message must report
        // exactly 4 seconds.
        m_clock.sleepFor(std::chrono::seconds(4));
        return true;
    });
    stage(16);
    EXPECT_TRUE(writeBlocks(medium(kDvdPlusR), 0, 16, 2048, 0));
    ASSERT_FALSE(m_sink->messages().empty());
    const auto last = m_sink->messages().back();
    EXPECT_EQ(last.id, 45);
    EXPECT_EQ(number(last, "%_SECONDS%"), 4)
        << formatDriverMessage(driverMessageText(45), last.values.get());
}

TEST_F(WriteBlocksTest, TheDriveClassWritesForTheDriveClassDriverAndVerifyingWritesCompare) {
    open(FakeDisc::blank(Profile::cdR), kCwDriver);
    const auto data = stage(10);
    ASSERT_TRUE(writeBlocks(medium(kCdR), 0, 10, 2048, 0));
    // With this driver the drive class sends its own command, 0xAA, and the generic 0x2A must not
    // appear beside it.
    EXPECT_EQ(calls(0x2A), 0);
    EXPECT_EQ(calls(0xAA), 1);
    EXPECT_TRUE(traced("CWWrite 10 blocks to 0"));
    m_ctx.reset();

    open(FakeDisc::blank(Profile::dvdPlusRw));
    const auto rewritten = stage(16);
    ASSERT_TRUE(writeVerifyBlocks(medium(kDvdPlusRw), 32, 16, 2048));
    // The verifying write uses a command of its own, 0x2E, in place of 0x2A.
    EXPECT_EQ(calls(0x2E), 1);
    EXPECT_EQ(m_fake.readBlocks(32, 16), rewritten);
}

TEST_F(WriteBlocksTest, AWriteTheDriveClassRefusesLeavesTheNextCommandWaitedFor) {
    // The plain drive class has no write of its own.
    open(FakeDisc::blank(Profile::cdR), kPlainDriver);
    stage(4);
    EXPECT_FALSE(writeBlockRun(medium(kCdR), 0, 4, 2048, 0, BlockSender::driveClass));
    EXPECT_EQ(calls(0x2A) + calls(0xAA), 0);
    // The refused write must not leave the device in the mode where commands are posted without
    // waiting. Only a command that is waited for can bring this fault back as a false result.
    m_fake.addFault(FakeFault{.opcode = 0x00, .key = 2, .asc = 0x3A});
    EXPECT_FALSE(testUnitReady(*m_ctx)) << "the test must not be posted and forgotten";
}

TEST_F(WriteBlocksTest, ZeroBlocksGoOutOneWriteUnitAtATime) {
    open(FakeDisc::blank(Profile::dvdPlusRw));
    stage(16);
    // On the blank disc the call succeeds without a single write command.
    EXPECT_TRUE(writeZeroBlocks(medium(kDvdPlusRw), 64, 64));
    EXPECT_EQ(calls(0x2A), 0);
    m_fake.writeBlocks(0, std::vector<uint8_t>(40 * 2048, 0xEE));
    // Twenty blocks are rounded up to whole units of 16, so two writes clear blocks 0 to 31. Block
    // 32 keeps its 0xEE, which shows that the rounding stops there.
    EXPECT_TRUE(writeZeroBlocks(medium(kDvdPlusRw), 0, 20));
    EXPECT_EQ(calls(0x2A), 2);
    EXPECT_EQ(m_fake.readBlocks(0, 32), std::vector<uint8_t>(32 * 2048, 0));
    EXPECT_EQ(m_fake.readBlocks(32, 1), std::vector<uint8_t>(2048, 0xEE));
}

TEST_F(WriteBlocksTest, WriteUnitsFollowTheMediumClass) {
    open(FakeDisc::blank(Profile::dvdPlusR));
    // The indexes sit on the edges of the classes: 2 is the last one tried with single blocks, 3
    // and 12 bound the units of 16, and 13 begins those of 32.
    const std::pair<int, uint32_t> cases[] = {{0, 1},   {2, 1},   {3, 16}, {12, 16},
                                              {13, 32}, {16, 32}, {19, 32}};
    for (const auto& [index, unit] : cases) {
        EXPECT_EQ(getWriteUnit(medium(index)), unit) << index;
    }
}

}  // namespace
