/*
 * Checks how blocks in the host's transfer buffer reach the drive: cut to the share the cue sheet
 * calls for, held back until the drive's buffer has room, or completed into raw sectors. The
 * fixture opens a fake blank CD-R and answers WRITE(12) itself, storing address, count and bytes
 * in m_writes. A test sets the context's state with sheet(), fills the buffer with fill(), calls a
 * writer and compares m_writes with byteOf(). Since sheet() also sets the write modes, a test that
 * wants another mode sets it afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "legacy/fs/CDSector.h"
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
        // Opcode AAh is WRITE(12). The handler keeps its own copy of the data, so a later fill()
        // cannot change what was recorded, and it reports the full length as transferred.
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
            // Cue sheet times count from 150 frames before block 0, so -150 becomes 00:00:00 and
            // block 10 becomes 160 frames, 00:02:10.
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
        // With block mode 4 and the sheet marked as sent, writeBlocksFromCueSheet() trims blocks
        // by the entry that covers them; WithoutRawCueSheetTheBlocksGoUnchanged shows that
        // changing either one turns this off.
        m_ctx->cueSheetLength = static_cast<uint32_t>(at);
        m_ctx->cueSheetSent = true;
        m_ctx->writeBlockMode = 4;
        m_ctx->currentWriteMode = 0;
    }
    // Blocks whose every byte tells the block and its offset apart.
    void fill(uint32_t blocks, uint32_t size) {
        uint8_t* buffer = m_ctx->device->transferBuffer();
        for (uint32_t i = 0; i < blocks * size; ++i) {
            // The factor 31 shifts the pattern from block to block: byte 16 of block 2 is 2 * 31 +
            // 16 = 78, while the same byte of block 1 is 47. Values wrap at 256. byteOf() must use
            // the same formula.
            buffer[i] = static_cast<uint8_t>(i / size * 31 + i % size);
        }
    }
    static uint8_t byteOf(uint32_t block, uint32_t offset) {
        return static_cast<uint8_t>(block * 31 + offset);
    }

    std::vector<Write> m_writes;
};

// Index 0 of track 1 covers blocks 0 and 1, so the write starts at block 2 and 8 of the 10 blocks
// remain. Form 10h sends 2048 bytes of each 2352, from byte 16 on, so the first byte sent is
// byteOf(2, 16) = 78.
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

// Track 2 starts at block 5 with form 00h, which sends 2352 bytes a block instead of 2048. Blocks
// 0 to 4 therefore go as 5 * 2048 bytes, and blocks 5 to 9 as 5 * 2352 in a second command.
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
    // Set after sheet(), which puts it back to 0. In mode 1 the host's blocks carry 96 bytes
    // behind the sector, and 2448 - 96 = 2352 are sent.
    m_ctx->currentWriteMode = 1;
    fill(3, 2448);
    ASSERT_TRUE(writeBlocksFromCueSheet(medium(kCdR), 0, 3, 2448, 1));
    ASSERT_EQ(m_writes.size(), 1u);
    EXPECT_EQ(m_writes[0].data.size(), 3u * 2352);
    EXPECT_EQ(m_writes[0].data[2352], byteOf(1, 0));
}

TEST_F(BlockWritingTest, WithoutRawCueSheetTheBlocksGoUnchanged) {
    sheet({{0, 0, 0x01, -150}, {1, 1, 0x10, 0}, {0xAA, 1, 0x01, 10}});
    // First the mode fits but no sheet was sent, then a sheet was sent but the mode differs. Form
    // 10h would otherwise cut the blocks to 2048 bytes.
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
    // Columns are form, write mode, bytes skipped at the front and bytes dropped at the end. Form
    // 12h in mode 3 keeps 2448 - 16 - 384 = 2048 bytes; form 14h in mode 2 skips the whole 2352
    // byte sector and keeps the 96 that follow. Forms 15h and 40h, and mode 4 with form 10h, cut
    // nothing.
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

// The buffer capacity the drive reports: free bytes from the script, one answer per call
// (the last one repeats), in bytes.
void scriptFreeBuffer(platform::scsi::fake::CFakeMmcDrive& fake, std::vector<uint32_t> answers,
                      int& asked) {
    // The handler holds asked by reference and stays installed after this returns, so the counter
    // must outlive the writes that use it. answers must not be empty, since size() - 1 would wrap
    // round.
    fake.setVendorHandler(0x5C, [answers, &asked](const ScsiRequest& request, ScsiResult& result) {
        const uint32_t free =
            answers[std::min<size_t>(static_cast<size_t>(asked), answers.size() - 1)];
        ++asked;
        std::vector<uint8_t> answer(12, 0);
        answer[1] = 10;
        answer[8] = static_cast<uint8_t>(free >> 24);
        answer[9] = static_cast<uint8_t>(free >> 16);
        answer[10] = static_cast<uint8_t>(free >> 8);
        answer[11] = static_cast<uint8_t>(free);
        std::copy(answer.begin(), answer.end(), request.data.begin());
        result.transferred = answer.size();
        return true;
    });
}

TEST_F(BlockWritingTest, BufferWaitingWriterWaitsThenSendsWhatFits) {
    struct Case {
        const char* name;
        std::vector<uint32_t> freeBytes;
        bool done;
        std::vector<std::pair<uint32_t, uint32_t>> writes;  // lba, blocks
    } const cases[] = {
        {"room at once", {8 * 2048}, true, {{100, 4}}},
        {"room after a wait", {0, 2048, 6 * 2048}, true, {{100, 4}}},
        // After 250 ms the block that fits goes first, the rest when it fits.
        {"one block fits for long", {2048}, true, {{100, 1}, {101, 3}}},
        {"the buffer never empties", {0}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_writes.clear();
        m_ctx->writePrepared = false;
        int asked = 0;
        scriptFreeBuffer(m_fake, c.freeBytes, asked);
        fill(4, 2048);
        const auto before = m_clock.now();
        EXPECT_EQ(writeBlocksWhenBufferFree(medium(kCdR), 100, 4, 2048, 1, 1), c.done);
        ASSERT_EQ(m_writes.size(), c.writes.size());
        // Blocks sent so far, which is also the buffer index of the next write's first block: in
        // the split case the second write must have byteOf(1, 7) = 38 at offset 7.
        uint32_t sent = 0;
        for (size_t i = 0; i < c.writes.size(); ++i) {
            EXPECT_EQ(m_writes[i].lba, c.writes[i].first);
            EXPECT_EQ(m_writes[i].count, c.writes[i].second);
            // The blocks arrive in order, none lost or repeated across the two writes.
            for (uint32_t b = 0; b < m_writes[i].count; ++b) {
                EXPECT_EQ(m_writes[i].data[b * 2048 + 7], byteOf(sent + b, 7));
            }
            sent += m_writes[i].count;
        }
        if (!c.done) {
            EXPECT_GE(m_clock.now() - before, std::chrono::minutes(10)) << "waited its bound";
        }
    }
}

// The sector's error detection code computed bit by bit (CRC-32 over x^32+x^31+x^16+x^15+
// x^4+x^3+x+1, least significant bit first).
uint32_t sectorEdc(const uint8_t* data, size_t size) {
    uint32_t edc = 0;
    for (size_t i = 0; i < size; ++i) {
        edc ^= data[i];
        for (int bit = 0; bit < 8; ++bit) {
            // D8018001h is the polynomial 8001801Bh with its bits reversed, because the lowest bit
            // is shifted out first. The register starts at 0 and is not inverted at the end.
            edc = (edc >> 1) ^ ((edc & 1) != 0 ? 0xD8018001u : 0);
        }
    }
    return edc;
}

TEST_F(BlockWritingTest, RawSectorWriterCompletesDataSectorsOnly) {
    // An audio track, then a mode 1 data track, both sent as raw sectors built by the host.
    sheet({{1, 1, 0x00, 0}, {2, 1, 0x10, 2}, {0xAA, 1, 0x01, 4}});
    m_ctx->writeBlockMode = 2;
    fill(4, 2352);
    // Taken before the call, because comparing with the transfer buffer afterwards would miss
    // changes made in place.
    const std::vector<uint8_t> before(m_ctx->device->transferBuffer(),
                                      m_ctx->device->transferBuffer() + 4 * 2352);
    ASSERT_TRUE(writeRawSectors(medium(kCdR), 0, 4, 2352, 0));
    ASSERT_EQ(m_writes.size(), 1u);
    const std::vector<uint8_t>& sent = m_writes[0].data;
    ASSERT_GE(sent.size(), 4u * 2352);
    // Audio blocks go as they are.
    EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + 2 * 2352, before.begin()));
    for (uint32_t block = 2; block < 4; ++block) {
        SCOPED_TRACE(block);
        std::vector<uint8_t> sector(sent.begin() + block * 2352, sent.begin() + (block + 1) * 2352);
        // Scrambling is its own inverse.
        scrambleSector(sector.data());
        const uint8_t sync[12] = {0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0};
        EXPECT_TRUE(std::equal(std::begin(sync), std::end(sync), sector.begin()));
        // The write starts at block 0, so the loop index is the sector's address: block 2 is 152
        // frames, 00:02:02. The header holds it in BCD, with the tens in the high nibble.
        const uint32_t frames = block + 150;
        EXPECT_EQ(sector[12], (frames / 4500 / 10) << 4 | frames / 4500 % 10);
        EXPECT_EQ(sector[13], (frames / 75 % 60 / 10) << 4 | frames / 75 % 60 % 10);
        EXPECT_EQ(sector[14], (frames % 75 / 10) << 4 | frames % 75 % 10);
        EXPECT_EQ(sector[15], 1) << "mode 1";
        EXPECT_TRUE(std::equal(sector.begin() + 16, sector.begin() + 2064,
                               before.begin() + block * 2352 + 16))
            << "user data kept";
        // The code covers sync, header and user data, bytes 0 to 2063, and follows them lowest
        // byte first.
        const uint32_t edc = sectorEdc(sector.data(), 2064);
        EXPECT_EQ(
            sector[2064] | sector[2065] << 8 | sector[2066] << 16 | uint32_t{sector[2067]} << 24,
            edc);
    }
}

}  // namespace
