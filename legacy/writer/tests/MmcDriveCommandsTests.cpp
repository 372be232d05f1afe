/*
 * Checks the drive commands for read speed, audio playback and block verification by the command
 * blocks and parameter lists that reach a fake drive. Each test opens a disc whose type decides
 * the path: a CD takes its speed from SET CD SPEED alone, while other media go on to SET STREAMING
 * when that is refused. The medium index passed to a command has to fit the disc that was opened.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "legacy/writer/MmcDriveCommands.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

constexpr int kCdRom = 0, kDvdRom = 3, kDvdPlusR = 6;

class MmcDriveCommandsTest : public ContextFixture {};

TEST_F(MmcDriveCommandsTest, ReadSpeedsFallBackToStreamingOffCd) {
    open(FakeDisc::recorded(Profile::dvdRom, 1000));
    EXPECT_TRUE(setReadSpeed(medium(kDvdRom), 8));
    // Speed 8 on DVD is 8 * 1385 = 11080 kB/s, or 2B48h. The write speed is sent as FFFFh.
    EXPECT_EQ(hex(commandsWith(0xBB).back().data(), 6), "BB 00 2B 48 FF FF");
    EXPECT_EQ(calls(0xB6), 0);

    // Speed 0: SET CD SPEED as fast as possible, refused; then streaming with the drive's
    // nearest performance (or the page's read speed up to the capacity when the drive names
    // none), restoring the defaults, refused once; then without.
    const struct {
        Profile profile;
        const char* readSize;
        const char* endBlock;
    } cases[] = {{Profile::dvdRom, "00 00 1B 90", "00 00 03 E7"},
                 {Profile::dvdPlusR, "00 00 56 90", "00 23 05 3F"}};
    for (const auto& c : cases) {
        // Each case runs with a new context and a newly opened disc. The command lists start over
        // with it, which is why front() and the count of 2 below belong to this case alone.
        m_ctx.reset();
        open(c.profile == Profile::dvdRom ? FakeDisc::recorded(c.profile, 1000)
                                          : FakeDisc::blank(c.profile));
        const int index = c.profile == Profile::dvdRom ? kDvdRom : kDvdPlusR;
        // Each fault is used up by one command: SET CD SPEED fails once and leads to streaming,
        // whose second attempt then goes through.
        m_fake.addFault(FakeFault{.opcode = 0xBB, .key = 5, .asc = 0x24});
        m_fake.addFault(FakeFault{.opcode = 0xB6, .key = 5, .asc = 0x24});
        EXPECT_TRUE(setReadSpeed(medium(index), 0));
        EXPECT_EQ(hex(commandsWith(0xBB).front().data(), 6), "BB 00 FF FF FF FF");
        EXPECT_EQ(commandsWith(0xB6).size(), 2u);
        const auto sent = m_fake.streaming();
        ASSERT_EQ(sent.size(), 28u);
        EXPECT_EQ(sent[0], 0x01);  // random access, defaults no longer asked for
        EXPECT_EQ(hex(sent.data() + 8, 4), c.endBlock);
        EXPECT_EQ(hex(sent.data() + 12, 4), c.readSize);
        // The read time is 1000 ms, so the read size in front of it is an amount per second.
        EXPECT_EQ(hex(sent.data() + 16, 4), "00 00 03 E8");
    }
}

TEST_F(MmcDriveCommandsTest, CdReadSpeedsAndAudioCommands) {
    open(FakeDisc::audioCd({3000, 2000}), kMmcWriterDriver);
    EXPECT_TRUE(setReadSpeed(medium(kCdRom), 8));
    // On a CD a single speed counts as 176 kB/s: 8 * 176 = 1408 = 0580h.
    EXPECT_EQ(hex(commandsWith(0xBB).back().data(), 6), "BB 00 05 80 FF FF");
    m_fake.addFault(FakeFault{.opcode = 0xBB, .key = 5, .asc = 0x24});
    EXPECT_FALSE(setReadSpeed(medium(kCdRom), 8));
    EXPECT_EQ(calls(0xB6), 0);

    EXPECT_TRUE(playAudio(medium(kCdRom), 3000, 1500));
    EXPECT_EQ(hex(commandsWith(0x45).back().data(), 10), "45 00 00 00 0B B8 00 05 DC 00");
    // Stopping is sent as PLAY AUDIO with start and length both zero.
    EXPECT_TRUE(stopAudio(medium(kCdRom)));
    EXPECT_EQ(hex(commandsWith(0x45).back().data(), 10), "45 00 00 00 00 00 00 00 00 00");
    EXPECT_TRUE(pauseAudio(medium(kCdRom), true));
    // The flag goes straight into bit 0 of byte 8. That is the resume bit of PAUSE/RESUME, so true
    // continues playback and false halts it.
    EXPECT_EQ(commandsWith(0x4B).back()[8], 0x01);
    EXPECT_TRUE(pauseAudio(medium(kCdRom), false));
    EXPECT_EQ(commandsWith(0x4B).back()[8], 0x00);
}

TEST_F(MmcDriveCommandsTest, VerifyingComparesTheBlocksSent) {
    DeviceContext& ctx = open(FakeDisc::recorded(Profile::dvdRom, 64));
    std::vector<uint8_t> data(4 * 2048);
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<uint8_t>(i * 7);
    }
    m_fake.writeBlocks(8, data);
    // verifyBlocks takes no data argument: the blocks to compare must already lie in the device's
    // transfer buffer.
    std::memcpy(ctx.device->transferBuffer(), data.data(), data.size());
    EXPECT_TRUE(verifyBlocks(medium(kDvdRom), 8, 4, 2048));
    EXPECT_EQ(hex(commandsWith(0x2F).back().data(), 10), "2F 00 00 00 00 08 00 00 04 00");
    // One flipped bit in the last of the four blocks must be enough to fail, so the comparison has
    // to reach the end. The rest of the buffer is still in place from the first call.
    ctx.device->transferBuffer()[3 * 2048 + 5] ^= 1;
    m_sink->clear();
    EXPECT_FALSE(verifyBlocks(medium(kDvdRom), 8, 4, 2048));
    EXPECT_TRUE(posted("SCSI_ERROR"));
}

}  // namespace
