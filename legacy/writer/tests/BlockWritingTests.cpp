#include <gtest/gtest.h>

#include <cstring>

#include "legacy/writer/BlockWriting.h"
#include "legacy/writer/tests/ContextFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

constexpr int kCdR = 1;

// One WRITE(12) of the drive class as the drive received it.
struct Write {
    uint32_t lba;
    uint32_t count;
    std::vector<uint8_t> data;
};

class BlockWritingTest : public ContextFixture {
protected:
    void SetUp() override {
        ContextFixture::SetUp();
        open(FakeDisc::blank(Profile::cdR), kMmcDvdDriver);
        m_fake.setVendorHandler(0xAA, [this](const ScsiRequest& request, ScsiResult& result) {
            const uint32_t lba = uint32_t{request.cdb[2]} << 24 | uint32_t{request.cdb[3]} << 16 |
                                 uint32_t{request.cdb[4]} << 8 | request.cdb[5];
            m_writes.push_back({lba,
                                uint32_t{request.cdb[8]} << 8 | request.cdb[9],
                                {request.data.begin(), request.data.end()}});
            result.transferred = request.data.size();
            return true;
        });
    }
    // A cue sheet of (track, index, form, lba) entries as the set-up left it.
    void sheet(std::initializer_list<std::array<int, 4>> entries) {
        size_t at = 0;
        for (const auto& e : entries) {
            uint8_t* entry = m_ctx->cueSheetCopy.data() + at;
            const int frames = e[3] + 150;
            const uint8_t bytes[8] = {0x41,
                                      static_cast<uint8_t>(e[0]),
                                      static_cast<uint8_t>(e[1]),
                                      static_cast<uint8_t>(e[2]),
                                      0,
                                      static_cast<uint8_t>(frames / 4500),
                                      static_cast<uint8_t>(frames / 75 % 60),
                                      static_cast<uint8_t>(frames % 75)};
            std::memcpy(entry, bytes, 8);
            at += 8;
        }
        m_ctx->cueSheetLength = static_cast<uint32_t>(at);
        m_ctx->cueSheetSent = true;
        m_ctx->writeBlockMode = 4;
        m_ctx->currentWriteMode = 0;
    }
    // Blocks whose every byte tells the block and its offset apart.
    void fill(uint32_t blocks, uint32_t size) {
        uint8_t* buffer = m_ctx->device->transferBuffer();
        for (uint32_t i = 0; i < blocks * size; ++i) {
            buffer[i] = static_cast<uint8_t>(i / size * 31 + i % size);
        }
    }
    static uint8_t byteOf(uint32_t block, uint32_t offset) {
        return static_cast<uint8_t>(block * 31 + offset);
    }

    std::vector<Write> m_writes;
};

TEST_F(BlockWritingTest, PregapTheDriveMakesIsNotSent) {
    sheet({{0, 0, 0x01, -150}, {1, 0, 0x01, 0}, {1, 1, 0x10, 2}, {0xAA, 1, 0x01, 10}});
    fill(10, 2352);
    ASSERT_TRUE(writeBlocksFromCueSheet(medium(kCdR), 0, 10, 2352, 1));
    ASSERT_EQ(m_writes.size(), 1u);
    EXPECT_EQ(m_writes[0].lba, 2u);
    EXPECT_EQ(m_writes[0].count, 8u);
    ASSERT_EQ(m_writes[0].data.size(), 8u * 2048);
    for (uint32_t block = 0; block < 8; ++block) {
        for (uint32_t offset : {0u, 1u, 2047u}) {
            EXPECT_EQ(m_writes[0].data[block * 2048 + offset], byteOf(block + 2, 16 + offset));
        }
    }
}

TEST_F(BlockWritingTest, FormChangeSplitsTheWrite) {
    sheet({{0, 0, 0x14, -150}, {1, 1, 0x10, 0}, {2, 1, 0x00, 5}, {0xAA, 1, 0x01, 10}});
    fill(10, 2352);
    ASSERT_TRUE(writeBlocksFromCueSheet(medium(kCdR), 0, 10, 2352, 2));
    ASSERT_EQ(m_writes.size(), 2u);
    EXPECT_EQ(m_writes[0].lba, 0u);
    EXPECT_EQ(m_writes[0].data.size(), 5u * 2048);
    EXPECT_EQ(m_writes[0].data[2048], byteOf(1, 16));
    EXPECT_EQ(m_writes[1].lba, 5u);
    EXPECT_EQ(m_writes[1].data.size(), 5u * 2352);
    EXPECT_EQ(m_writes[1].data[0], byteOf(5, 0));
    EXPECT_EQ(m_writes[1].data[4 * 2352 + 2351], byteOf(9, 2351));
}

TEST_F(BlockWritingTest, SubchannelBytesAreDropped) {
    sheet({{0, 0, 0x01, -150}, {1, 1, 0x00, 0}, {0xAA, 1, 0x01, 10}});
    m_ctx->currentWriteMode = 1;
    fill(3, 2448);
    ASSERT_TRUE(writeBlocksFromCueSheet(medium(kCdR), 0, 3, 2448, 1));
    ASSERT_EQ(m_writes.size(), 1u);
    EXPECT_EQ(m_writes[0].data.size(), 3u * 2352);
    EXPECT_EQ(m_writes[0].data[2352], byteOf(1, 0));
}

TEST_F(BlockWritingTest, WithoutRawCueSheetTheBlocksGoUnchanged) {
    sheet({{0, 0, 0x01, -150}, {1, 1, 0x10, 0}, {0xAA, 1, 0x01, 10}});
    for (const auto& [sent, mode] : {std::pair{false, 4}, std::pair{true, 5}}) {
        m_writes.clear();
        m_ctx->cueSheetSent = sent;
        m_ctx->writeBlockMode = mode;
        fill(4, 2352);
        ASSERT_TRUE(writeBlocksFromCueSheet(medium(kCdR), 0, 4, 2352, 1));
        ASSERT_EQ(m_writes.size(), 1u);
        EXPECT_EQ(m_writes[0].data.size(), 4u * 2352);
        EXPECT_EQ(m_writes[0].data[2352], byteOf(1, 0));
    }
}

TEST(HostShare, FormsAndWriteModes) {
    struct Case {
        uint8_t form;
        int32_t mode;
        uint32_t skip, drop;
    };
    const Case cases[] = {{0x00, 0, 0, 0},    {0x00, 1, 0, 96},   {0x14, 2, 2352, 0},
                          {0x10, 0, 16, 288}, {0x12, 3, 16, 384}, {0x22, 0, 16, 0},
                          {0x32, 1, 16, 96},  {0x15, 0, 0, 0},    {0x40, 1, 0, 0},
                          {0x10, 4, 0, 0}};
    for (const auto& c : cases) {
        const SectorShare share = hostShareOf(c.form, c.mode);
        EXPECT_EQ(share.skip, c.skip) << std::hex << int{c.form} << " mode " << c.mode;
        EXPECT_EQ(share.drop, c.drop) << std::hex << int{c.form} << " mode " << c.mode;
    }
}

TEST_F(BlockWritingTest, BufferWaitingWriterSkipsTheWaitRightAfterASetUp) {
    m_ctx->writePrepared = true;
    fill(4, 2048);
    ASSERT_TRUE(writeBlocksWhenBufferFree(medium(kCdR), 100, 4, 2048, 1, 0));
    EXPECT_EQ(calls(0x5C), 0) << "no buffer capacity asked";
    ASSERT_EQ(m_writes.size(), 1u);
    EXPECT_EQ(m_writes[0].count, 4u);
}

}  // namespace
