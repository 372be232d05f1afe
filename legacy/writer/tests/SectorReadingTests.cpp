/*
 * Reads sectors through readSectors on the fake drive and compares the bytes, the commands sent
 * and the settings the reader keeps. readAll repeats the call, as one call may deliver part of a
 * request. The first group covers chunk sizes, the choice between READ(10) and READ CD, and what
 * happens on refused or unreadable transfers. The second group opens discs with the SCSI reader
 * driver, where the audio command has to be found and Mode 2 forms are told apart block by block.
 */
#include <cstring>
#include <numeric>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/fs/CDSector.h"
#include "legacy/scsi/ScsiCDRom.h"
#include "legacy/writer/SectorReaderDevice.h"
#include "legacy/writer/SectorReading.h"
#include "legacy/writer/tests/ContextFixture.h"
#include "vorx/Properties.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

constexpr int kCdRom = 0;
constexpr int kCdR = 1;
constexpr int kDvdPlusR = 6;

std::vector<uint8_t> pattern(size_t size, uint8_t seed) {
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) {
        // i * 7 repeats every 256 bytes, so without i / 2048 all blocks would look alike and a
        // misplaced block would pass.
        out[i] = static_cast<uint8_t>(i * 7 + seed + i / 2048);
    }
    return out;
}

class SectorReadingTest : public ContextFixture {
protected:
    // Commands of the opcode since the disc was opened.
    int sent(uint8_t opcode) const { return static_cast<int>(commandsWith(opcode).size()); }
    // Reads the whole request chunk by chunk, as a caller does.
    bool readAll(MediumDriver& md, SectorReadRequest request, std::vector<uint8_t>& out) {
        // The block size is reported by readSectors, not chosen here.
        uint32_t size = 0;
        const uint64_t blocks = static_cast<uint64_t>(request.blockCount);
        // Room for 2352 bytes a block; the resize at the end cuts this to what arrived.
        out.assign(blocks * 2352, 0);
        uint64_t at = 0;
        // Each round hands over the remaining space and moves the request on by got / size blocks.
        // Zero bytes count as a failure, or the loop would not end. The request is a copy, so a
        // test can pass its own again.
        while (request.blockCount > 0) {
            uint64_t got = 0;
            if (!readSectors(md, out.data() + at, out.size() - at, request, got, size) ||
                got == 0) {
                return false;
            }
            at += got;
            request.startBlock += static_cast<int64_t>(got / size);
            request.blockCount -= static_cast<int64_t>(got / size);
        }
        out.resize(at);
        return true;
    }
};

TEST_F(SectorReadingTest, DataSectorsReadBackInChunksOfTheDrivesSize) {
    open(FakeDisc::recorded(Profile::dvdPlusR, 400));
    const auto data = pattern(400 * 2048, 3);
    m_fake.writeBlocks(0, data);
    SectorReadRequest request;
    request.blockCount = 400;
    std::vector<uint8_t> back;
    ASSERT_TRUE(readAll(medium(kDvdPlusR), request, back));
    EXPECT_EQ(back, data);
    const auto reads = commandsWith(0x28);
    ASSERT_FALSE(reads.empty());
    // Whole DVD write units per command.
    for (size_t i = 0; i + 1 < reads.size(); ++i) {
        // The last command is left out of this check, as it may carry a remainder.
        EXPECT_EQ((reads[i][7] << 8 | reads[i][8]) % 16, 0);
    }
}

TEST_F(SectorReadingTest, AudioAndCheckedSectorsGoThroughReadCd) {
    open(FakeDisc::audioCd({100, 100}), kMmcWriterDriver);
    const auto audio = pattern(30 * 2352, 9);
    m_fake.writeRawBlocks(100, audio);
    SectorReadRequest request;
    request.startBlock = 100;
    request.blockCount = 30;
    request.sectorType = -3;
    std::vector<uint8_t> back;
    ASSERT_TRUE(readAll(medium(kCdRom), request, back));
    EXPECT_EQ(back, audio);
    const auto cdb = commandsWith(0xBE).at(0);
    EXPECT_EQ(cdb[9], 0x10) << "user data of an audio block: all 2352 bytes";
    EXPECT_EQ(cdb[1], 0x00);

    // A checked read of 2048-byte data asks the drive for Mode 1 sectors.
    open(FakeDisc::recorded(Profile::cdR, 100), kMmcWriterDriver);
    m_fake.writeBlocks(0, pattern(2048, 1));
    SectorReadRequest checked;
    checked.blockCount = 1;
    checked.checkType = 1;
    ASSERT_TRUE(readAll(medium(kCdR), checked, back));
    EXPECT_EQ(back, pattern(2048, 1));
    ASSERT_EQ(sent(0x28), 0);
    // 08h is 2 << 2: the expected sector type sits in bits 2 to 4, and 2 is Mode 1.
    EXPECT_EQ(commandsWith(0xBE).at(0)[1], 0x08) << "expected sector type 2";

    // Without a buffer a checked request still reads one block; an unchecked one nothing.
    m_fake.clearTrace();
    uint64_t got = 0;
    uint32_t size = 0;
    EXPECT_TRUE(readSectors(medium(kCdR), nullptr, 0, checked, got, size));
    EXPECT_EQ(commandsWith(0xBE).size(), 1u);
    checked.checkType = 0;
    EXPECT_TRUE(readSectors(medium(kCdR), nullptr, 0, checked, got, size));
    // Still one command in the trace, the one from the checked call; the block size is filled in
    // even so.
    EXPECT_EQ(commandsWith(0xBE).size(), 1u);
    EXPECT_EQ(size, 2048u);
}

TEST_F(SectorReadingTest, ExactSizeRetryIsRememberedForLaterReads) {
    open(FakeDisc::recorded(Profile::cdR, 100), kMmcWriterDriver);
    // Starts off, so the first transfer offers more than 2048 bytes a block and runs into the
    // refusal.
    m_ctx->exactReadBufferSize = false;
    const auto data = pattern(10 * 2048, 5);
    // The drive refuses transfers of more than 2048 bytes a block.
    int refused = 0;
    m_fake.setVendorHandler(0x28, [&](const ScsiRequest& request, ScsiResult& result) {
        const uint32_t lba = static_cast<uint32_t>(request.cdb[2] << 24 | request.cdb[3] << 16 |
                                                   request.cdb[4] << 8 | request.cdb[5]);
        const uint32_t count = request.cdb[7] << 8 | request.cdb[8];
        if (request.data.size() != size_t{count} * 2048) {
            ++refused;
            result.setCheckCondition(0x05, 0x24, 0x00);
            return false;
        }
        std::copy_n(data.begin() + lba * 2048, size_t{count} * 2048, request.data.begin());
        // The handler takes the place of the drive, so it reports the transferred bytes itself.
        result.transferred = size_t{count} * 2048;
        return true;
    });
    SectorReadRequest request;
    request.blockCount = 10;
    std::vector<uint8_t> back;
    ASSERT_TRUE(readAll(medium(kCdR), request, back));
    EXPECT_EQ(back, data);
    EXPECT_EQ(refused, 1);
    EXPECT_TRUE(m_ctx->exactReadBufferSize);
    ASSERT_TRUE(readAll(medium(kCdR), request, back));
    EXPECT_EQ(refused, 1) << "later reads use 2048 at once";
}

// Counts its calls through callerData, turns the first two attempts down and accepts the third.
int acceptThirdAttempt(SectorReadRequest* request, int attempt, int64_t, uint32_t, int, uint8_t*) {
    ++*static_cast<int*>(request->callerData);
    return attempt == 3 ? 1 : 0;
}

TEST_F(SectorReadingTest, UnreadableBlocksAreRetriedOneByOne) {
    open(FakeDisc::recorded(Profile::dvdPlusR, 64));
    m_fake.writeBlocks(0, pattern(32 * 2048, 2));
    m_fake.addMediumError(5);
    SectorReadRequest request;
    request.blockCount = 32;
    std::vector<uint8_t> buffer(32 * 2048);
    uint64_t got = 0;
    uint32_t size = 0;
    // Without a callback block 5 ends the read, and got stays 0 although blocks 0 to 4 were read
    // one by one.
    EXPECT_FALSE(readSectors(medium(kDvdPlusR), buffer.data(), buffer.size(), request, got, size));
    EXPECT_EQ(got, 0u);
    EXPECT_TRUE(posted("MEDIUM ERROR"));
    // 1 chunk, blocks 0-4 once each, block 5 three times.
    EXPECT_EQ(sent(0x28), 1 + 5 + 3);

    int callbacks = 0;
    request.retryCallback = acceptThirdAttempt;
    request.callerData = &callbacks;
    ASSERT_TRUE(readSectors(medium(kDvdPlusR), buffer.data(), buffer.size(), request, got, size));
    EXPECT_EQ(got, 32u * 2048);
    // Attempts 1, 2 and 3 on block 5; returning 1 on the third lets the read go on to block 31.
    EXPECT_EQ(callbacks, 3);
    const auto expected = pattern(32 * 2048, 2);
    // Block 5 could not be read, so the comparison starts at block 6, byte 12288.
    EXPECT_TRUE(std::equal(buffer.begin() + 6 * 2048, buffer.end(), expected.begin() + 6 * 2048));
}

}  // namespace

namespace {

// Mode 2 sectors of a raw data track: Form 1 blocks (data bit set, check data over sub-header
// and data) and Form 2 blocks by the mask, each filled with its block number.
std::vector<uint8_t> mode2Sectors(int32_t first, const std::vector<bool>& form2) {
    std::vector<uint8_t> out(form2.size() * 2352, 0);
    for (size_t i = 0; i < form2.size(); ++i) {
        uint8_t* sector = out.data() + i * 2352;
        writeSectorHeader(sector, first + static_cast<int32_t>(i), 2);
        // In the submode byte 20h is the Form 2 bit and 08h the data bit.
        const uint8_t submode = form2[i] ? 0x20 : 0x08;
        // The four sub-header bytes are stored twice.
        const uint8_t subheader[8] = {0, 0, submode, 0, 0, 0, submode, 0};
        std::memcpy(sector + 16, subheader, 8);
        // The fill is the position in the list plus one, whatever first is; a Form 2 block holds
        // 2324 data bytes.
        std::memset(sector + 24, static_cast<int>(i + 1), form2[i] ? 2324 : 2048);
        // Encoding comes last, because the check data is computed over the sub-header and data
        // written above.
        form2[i] ? encodeMode2Form2(sector) : encodeMode2Form1(sector);
    }
    return out;
}

FakeDisc rawDataDisc(uint32_t blocks) {
    FakeDisc disc = FakeDisc::recorded(Profile::cdRom, blocks);
    disc.tracks[0].raw = true;
    return disc;
}

class ReaderSectorReadingTest : public SectorReadingTest {
protected:
    void openReader(const FakeDisc& disc) {
        open(disc, kScsi2ReaderDriver);
        // Makes sure that the tests below run through the SCSI read table. A failed assertion
        // leaves this helper, not the calling test.
        ASSERT_EQ(medium(kCdRom).table, &kScsiCdReadTable);
    }
};

TEST_F(ReaderSectorReadingTest, AudioReadCommandIsFoundOnceOrTakenFromTheSettings) {
    openReader(FakeDisc::audioCd({100}));
    const auto audio = pattern(10 * 2352, 4);
    m_fake.writeRawBlocks(20, audio);
    SectorReadRequest request;
    request.startBlock = 20;
    request.blockCount = 10;
    request.sectorType = -3;
    std::vector<uint8_t> back;
    ASSERT_TRUE(readAll(medium(kCdRom), request, back));
    EXPECT_EQ(back, audio);
    // The read view keeps the command that worked, which is why the second read below goes out
    // without another 40h.
    EXPECT_EQ(m_ctx->readView->GetCddaCommand(), 0x28) << "40h and 08h were refused";
    EXPECT_EQ(sent(0x40), 1);
    EXPECT_EQ(sent(0x08), 1);
    ASSERT_TRUE(readAll(medium(kCdRom), request, back));
    EXPECT_EQ(sent(0x40), 1) << "the search runs once";

    openReader(FakeDisc::audioCd({100}));
    // Set before the first audio read, so that it is there when the command is chosen.
    medium(kCdRom).properties->Set("CDDACommand", 0xD8, vorx::kPropertyInt32);
    int vendorReads = 0;
    m_fake.setVendorHandler(0xD8, [&](const ScsiRequest& request, ScsiResult& result) {
        ++vendorReads;
        std::fill(request.data.begin(), request.data.end(), 0);
        result.transferred = request.data.size();
        return true;
    });
    ASSERT_TRUE(readAll(medium(kCdRom), request, back));
    EXPECT_EQ(m_ctx->readView->GetCddaCommand(), 0xD8);
    EXPECT_GE(vendorReads, 1);
    EXPECT_EQ(sent(0x40), 0) << "no search";
}

TEST_F(ReaderSectorReadingTest, Mode2FormsAreCheckedBlockByBlock) {
    openReader(rawDataDisc(8));
    // Form 1, Form 2, Form 1, Form 1.
    m_fake.writeRawBlocks(0, mode2Sectors(0, {false, true, false, false}));
    uint64_t got = 0;
    uint32_t size = 0;
    // The EEh fill shows that the zeros below were really written.
    std::vector<uint8_t> buffer(4 * 2352, 0xEE);

    // Form 2 (type 12) without a check: the Form 1 blocks read as zeros.
    SectorReadRequest form2;
    form2.blockCount = 4;
    form2.sectorType = 12;
    form2.readFlags = 0x10;
    ASSERT_TRUE(readSectors(medium(kCdRom), buffer.data(), buffer.size(), form2, got, size));
    ASSERT_EQ(got, 4u * size);
    EXPECT_EQ(buffer[0 * size + 8], 0) << "Form 1 block zeroed";
    // Byte 2 of the delivered block is the submode and byte 8 the first data byte; block 1 was
    // filled with 1 + 1 = 2.
    EXPECT_EQ(buffer[1 * size + 2], 0x20) << "the Form 2 block from its sub-header on";
    EXPECT_EQ(buffer[1 * size + 8], 2);

    // Form 1 data (type 10) checked over the mixed range fails; over Form 1 blocks alone
    // it reads after the check data was compared.
    SectorReadRequest form1;
    form1.blockCount = 2;
    form1.sectorType = 10;
    form1.readFlags = 0x10;
    form1.checkType = 1;
    // Blocks 0 and 1 are Form 1 and Form 2, so the check refuses the range; blocks 2 and 3 are
    // both Form 1 and hold 3 and 4.
    EXPECT_FALSE(readSectors(medium(kCdRom), buffer.data(), buffer.size(), form1, got, size));
    form1.startBlock = 2;
    ASSERT_TRUE(readSectors(medium(kCdRom), buffer.data(), buffer.size(), form1, got, size));
    EXPECT_EQ(got, 2u * 2048);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(buffer[2048], 4);

    EXPECT_EQ(detectMode2Form(*m_ctx->readView, 0, 4), kFormMixed);
    EXPECT_EQ(detectMode2Form(*m_ctx->readView, 2, 2), kFormOne);
    EXPECT_EQ(detectMode2Form(*m_ctx->readView, 1, 1), kFormTwo);
    // A range of no blocks has an answer of its own instead of counting as either form.
    EXPECT_EQ(detectMode2Form(*m_ctx->readView, 1, 0), kFormNoBlocks);
    // A Form 1 block whose check data does not match its data.
    auto damaged = mode2Sectors(5, {false});
    // Byte 100 lies in the user data, which starts at 24; the check data was computed before the
    // change and is not renewed.
    damaged[100] ^= 0xFF;
    m_fake.writeRawBlocks(5, damaged);
    EXPECT_EQ(detectMode2Form(*m_ctx->readView, 5, 1), kFormNone);
}

}  // namespace
