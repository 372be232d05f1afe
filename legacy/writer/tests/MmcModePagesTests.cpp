/*
 * Checks how mode pages are read and written and how mechanism status and buffer space are
 * obtained, for both the MMC writer driver and the SCSI-2 reader driver. The driver given to open
 * selects the command set: ten-byte mode commands for the first, six-byte ones for the second. A
 * page is fetched as an object, changed in its own data and handed back to setModePage, and the
 * fake's copy then shows what arrived. Refusals are added as faults to see which of them lead to a
 * second attempt.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "legacy/writer/MmcModePages.h"
#include "legacy/writer/tests/ContextFixture.h"
#include "platform/scsi/fake/FakeAnswer.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

class MmcModePagesTest : public ContextFixture {};

TEST_F(MmcModePagesTest, APageComesBackAsItsOwnObject) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::cdR), kMmcWriterDriver);
    const auto page = getModePage(ctx, 0x2A, -1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetPageCode(), 0x2A);
    EXPECT_EQ(page->GetPageControl(), 0);
    // The page's second byte is 1Eh = 30, and its two leading bytes bring it to 32.
    ASSERT_EQ(page->GetLength(), 32u);
    EXPECT_EQ(page->GetData()[0] & 0x3F, 0x2A);
    EXPECT_EQ(page->GetData()[1], 0x1E);
    EXPECT_EQ(commandsWith(0x5A).size(), 2u);

    // A page the drive lacks gives a null result and posts message -51.
    EXPECT_FALSE(getModePage(ctx, 0x1D, -1));
    EXPECT_EQ(m_sink->messages().back().id, -51);
}

TEST_F(MmcModePagesTest, APageIsWrittenOverTheDrivesOwn) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::cdR), kMmcWriterDriver);
    auto page = getModePage(ctx, 0x05, -1);
    ASSERT_TRUE(page);
    // PS is valid in data read from a drive but reserved in MODE SELECT, so a page handed back
    // unchanged must still be accepted.
    page->GetData()[0] |= 0x80;  // as read, with PS
    page->GetData()[2] = 0x12;   // test write, session at once
    EXPECT_TRUE(setModePage(ctx, *page));
    EXPECT_EQ(m_fake.page05()[2], 0x12);
    EXPECT_EQ(calls(0x55), 1);

    // The first try is refused: the second keeps the medium type and succeeds.
    m_sink->clear();
    // One refusal costs one more command: the count goes from 1 to 3. Message -50 is posted for it
    // although the call as a whole succeeds.
    m_fake.addFault(FakeFault{.opcode = 0x55, .key = 5, .asc = 0x26});
    page->GetData()[2] = 0x01;
    EXPECT_TRUE(setModePage(ctx, *page));
    EXPECT_EQ(calls(0x55), 3);
    EXPECT_EQ(m_fake.page05()[2], 0x01);
    const auto posted = ids();
    EXPECT_NE(std::find(posted.begin(), posted.end(), -50), posted.end());

    // A unit attention still means the page was taken.
    m_fake.addFault(FakeFault{.opcode = 0x55, .key = 6, .asc = 0x28});
    EXPECT_TRUE(setModePage(ctx, *page));
    // Just one command was added, so a unit attention does not start the second attempt.
    EXPECT_EQ(calls(0x55), 4);

    // Both attempts are refused here, and there is no third to rescue the call.
    m_fake.addFault(FakeFault{.opcode = 0x55, .times = 2, .key = 5, .asc = 0x26});
    EXPECT_FALSE(setModePage(ctx, *page));
}

TEST_F(MmcModePagesTest, TheScsi2ReaderUsesShortModeCommands) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::cdR), kScsi2ReaderDriver);
    // MODE SENSE(6) answers a 4-byte header and 8 bytes of block descriptor: the page is at 12.
    const auto page = getModePage(ctx, 0x05, -1);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->GetLength(), m_fake.page05().size());
    EXPECT_EQ(std::memcmp(page->GetData(), m_fake.page05().data(), page->GetLength()), 0);
    EXPECT_EQ(calls(0x5A), 0);
    // MODE SENSE(6) has a single byte for the transfer length, so 255 is the most it can ask for.
    EXPECT_EQ(commandsWith(0x1A).back()[4], 255);

    page->GetData()[2] = 0x02;
    EXPECT_TRUE(setModePage(ctx, *page));
    EXPECT_EQ(m_fake.page05()[2], 0x02);
    const auto select = commandsWith(0x15);
    ASSERT_EQ(select.size(), 1u);
    // 10h is the page format bit; the save bit, bit 0, stays clear.
    EXPECT_EQ(select[0][1], 0x10);

    // The FFh filling shows that the call writes the zeros itself. No status command is sent for
    // this driver, and the result is still true.
    std::vector<uint8_t> status(16, 0xFF);
    EXPECT_TRUE(getMechanismStatus(ctx, status.data(), 16));
    EXPECT_EQ(status, std::vector<uint8_t>(16, 0));
    EXPECT_EQ(calls(0xBD), 0);
}

TEST_F(MmcModePagesTest, MechanismStatusAndBufferFill) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::cdR), kMmcWriterDriver);
    std::vector<uint8_t> status(8, 0xFF);
    EXPECT_TRUE(getMechanismStatus(ctx, status.data(), 8));
    EXPECT_EQ(status[7], 0);
    EXPECT_EQ(commandsWith(0xBD).back()[8], 0x1C);
    uint32_t length = 0;
    uint32_t free = 0;
    EXPECT_TRUE(getBufferCapacity(ctx, &length, &free));
    EXPECT_GT(length, 0u);
    // Either output may be left out by passing null.
    EXPECT_TRUE(getBufferCapacity(ctx, nullptr, nullptr));

    struct Case {
        uint32_t free;
        bool inBlocks;
        int mode;
        int32_t blocks;
    };
    // An answer in bytes is divided by the block size and rounded down: 300000 / 2048 gives 146
    // and 1000 gives 0. With mode 0 a count in blocks is taken as it is, up to 131072. With mode 1
    // the division happens even if the drive sets its block flag.
    const Case cases[] = {{300000, false, 0, 146},
                          {200000, true, 0, 131072},
                          {300000, true, 1, 146},
                          {1000, false, 0, 0},
                          {4096, true, 0, 4096}};
    for (const Case& c : cases) {
        std::vector<uint8_t> answer(12, 0);
        answer[3] = c.inBlocks ? 1 : 0;
        platform::scsi::fake::putBE32(answer, 8, c.free);
        m_fake.setVendorHandler(0x5C, [answer](const ScsiRequest& request, ScsiResult& result) {
            return platform::scsi::fake::reply(request, result, answer, request.data.size());
        });
        // The marker shows that the query leaves the transfer buffer alone. Byte 11 would take the
        // lowest byte of the free space, and in no case is that 3Ch.
        std::memset(ctx.device->transferBuffer(), 0x3C, 12);
        EXPECT_EQ(getFreeBufferBlocks(ctx, 2048, c.mode), c.blocks) << c.free;
        // Mode 0 asks the drive to count in blocks by setting bit 0 of byte 1; mode 1 leaves it
        // clear.
        EXPECT_EQ(commandsWith(0x5C).back()[1], c.mode == 0 ? 1 : 0);
        EXPECT_EQ(ctx.device->transferBuffer()[11], 0x3C);
    }
    m_fake.addFault(FakeFault{.opcode = 0x5C, .key = 5, .asc = 0x24});
    // A failed command gives -1, which keeps it apart from 0, the result when less than one block
    // is free.
    EXPECT_EQ(getFreeBufferBlocks(ctx, 2048, 0), -1);
}

}  // namespace
