/*
 * Checks the commands and data used to prepare recordable media: the bytes of FORMAT UNIT, the
 * two-step read of the format capacities, and the image of an empty volume. The tests that need a
 * drive run on the fake one and look at what it was sent and what was posted; speed conversion and
 * the area format are tested as plain values.
 */
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/writer/RecordableFormats.h"
#include "legacy/writer/tests/WriterFixture.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

class RecordableFormatsTest : public WriterFixture {};

TEST_F(RecordableFormatsTest, FormatUnitSendsTheParameterListWithItsTimeout) {
    open(FakeDisc::blank(Profile::dvdPlusRw));
    std::vector<uint8_t> cdb, data;
    std::chrono::milliseconds timeout{};
    m_fake.setVendorHandler(0x04, [&](const ScsiRequest& request, ScsiResult&) {
        cdb.assign(request.cdb.begin(), request.cdb.begin() + request.cdbLength);
        data.assign(request.data.begin(), request.data.end());
        timeout = request.timeout;
        return true;
    });
    // Four bytes of block count, then 98h with the format type 26h in its upper six bits, then
    // three type-dependent bytes.
    const uint8_t descriptor[8] = {0x00, 0x23, 0x05, 0x40, 0x98, 0, 0, 0x01};
    struct Case {
        bool immediate;
        uint8_t optionsByte;
        std::chrono::milliseconds timeout;
    };
    // The immediate bit is 02h in the options byte. Without it the command returns when formatting
    // is done, hence the longer 1800 s.
    for (const Case c : {Case{true, 0x82, std::chrono::seconds(240)},
                         Case{false, 0x80, std::chrono::seconds(1800)}}) {
        SCOPED_TRACE(c.immediate);
        ASSERT_TRUE(formatUnit(m_ctx, descriptor, c.immediate));
        // 11h is the format-data bit 10h plus format code 1, which the three-argument form uses.
        EXPECT_EQ(cdb, (std::vector<uint8_t>{0x04, 0x11, 0, 0, 0, 0}));
        const std::vector<uint8_t> expected = {0,    c.optionsByte, 0,    8, 0x00, 0x23,
                                               0x05, 0x40,          0x98, 0, 0,    0x01};
        EXPECT_EQ(data, expected);
        EXPECT_EQ(timeout, c.timeout);
    }
    // The format code keeps its low four bits only.
    ASSERT_TRUE(formatUnit(m_ctx, descriptor, 0x27, true));
    // 27h & 0Fh = 7, plus the format-data bit 10h.
    EXPECT_EQ(cdb[1], 0x17);
}

TEST_F(RecordableFormatsTest, FailuresPostTheScsiErrorReport) {
    open(FakeDisc::blank(Profile::cdR));
    const uint8_t descriptor[8] = {};
    EXPECT_FALSE(formatUnit(m_ctx, descriptor, true));
    // Starts filled, to show that a failure empties the list.
    std::vector<uint8_t> list{1, 2, 3};
    EXPECT_FALSE(readFormatCapacities(m_ctx, list));
    EXPECT_TRUE(list.empty());
    int reports = 0;
    for (const std::string& text : texts()) {
        reports += text.rfind("SCSI_ERROR from", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(reports, 2);
}

TEST_F(RecordableFormatsTest, ReadFormatCapacitiesAsksForTheWholeList) {
    open(FakeDisc::unformatted(Profile::dvdPlusRw));
    std::vector<uint8_t> list;
    ASSERT_TRUE(readFormatCapacities(m_ctx, list));
    // Header, the current capacity and one DVD+RW format: list length 16, 20 bytes asked.
    const auto asked = commandsWith(0x23);
    ASSERT_EQ(asked.size(), 2u);
    // Bytes 7 and 8 hold the allocation length. The 4-byte header is read alone first to learn the
    // list length, then 4 + 16 = 20 bytes are asked for.
    EXPECT_EQ(asked[0][7] << 8 | asked[0][8], 4);
    EXPECT_EQ(asked[1][7] << 8 | asked[1][8], 20);
    ASSERT_EQ(list.size(), 20u);
    EXPECT_EQ(list[3], 16);
    EXPECT_EQ(list[8] & 0x03, 0x01) << "unformatted";
    // The second descriptor starts at byte 12, so its type byte is 16.
    EXPECT_EQ(list[16] >> 2, 0x26);
}

TEST_F(RecordableFormatsTest, EmptyVolumeImageIsPaddedToTheMinimum) {
    EmptyVolumeImage image(m_engine.get());
    EXPECT_TRUE(image.atEnd()) << "nothing to read before the build";
    ASSERT_TRUE(image.build());
    EXPECT_EQ(image.sizeInBlocks(), EmptyVolumeImage::kMinimumBlocks);
    // Larger than the image and filled with EEh, so a write past block 511 shows up.
    std::vector<uint8_t> blocks(600 * 2048, 0xEE);
    uint64_t total = 0;
    while (!image.atEnd()) {
        const uint64_t got = image.read(blocks.data() + total * 2048, 100);
        // A read that delivers no blocks would otherwise keep the loop going forever.
        ASSERT_GT(got, 0u);
        total += got;
    }
    EXPECT_EQ(total, 512u);
    EXPECT_EQ(std::memcmp(blocks.data() + 16 * 2048 + 1, "CD001", 5), 0);
    // The set terminator names the medium empty.
    bool marked = false;
    // The terminator is a descriptor of type FFh somewhere after block 16; its exact position is
    // left open.
    for (uint64_t block = 17; block < 32 && !marked; ++block) {
        const uint8_t* b = blocks.data() + block * 2048;
        marked = b[0] == 0xFF && std::memcmp(b + 8, "EMPTY MEDIA", 11) == 0;
    }
    EXPECT_TRUE(marked);
    EXPECT_EQ(blocks[511 * 2048 + 2047], 0) << "padding reads as zeros";
    EXPECT_EQ(blocks[512 * 2048], 0xEE) << "nothing beyond the image";
}

TEST(ConvertSpeed, SnapsToTheTargetsNominalList) {
    struct Case {
        int from;
        double speed;
        int to;
        double expected;
    };
    // The converted speed drops to the nearest listed value not above it, 17.07 to 16, and a
    // result below the start of the list becomes its first value, 0.135 to 1.
    const Case cases[] = {
        {1, 40, 3, 16},   // 0.4264861193 x 40 + 0.0128916583 = 17.07
        {0, 2, 7, 1},     // 0.135 is below 1
        {5, 8, 5, 8},     // the diagonal
        {4, 0.5, 0, 4},   // 11.33 x 0.5 = 5.66 -> 4
        {8, 1, 0, 10},    // 11.51 -> 10
        {3, 16, 1, 32},   // 2.06 x 16 = 32.99 -> 32
        {1, 100, 0, 52},  // far beyond the list: its top
        {14, 6, 16, 6},   // types without a conversion keep the speed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.speed << " " << c.to);
        EXPECT_DOUBLE_EQ(convertSpeed(c.from, c.speed, c.to), c.expected);
    }
    // 2.5X lands on 2.4 only where the target knows it.
    const double onePointEightFive = (2.5 - 0.0001498017) / 0.0915453435;  // type 0 -> 8 gives 2.5
    EXPECT_DOUBLE_EQ(convertSpeed(0, onePointEightFive, 8), 2.4);
    const double toFive = (2.5 + 0.0001343463) / 0.1363789138;  // type 0 -> 5 gives 2.5
    EXPECT_DOUBLE_EQ(convertSpeed(0, toFive, 5), 2);
}

TEST(RAAreaFormat, AnswersItsValuesAndEnds) {
    auto* format = new CRAAreaFormat({1, 0, 2048, 16, 1000, 10, 990, 500, 400});
    // The ends are sums of the values passed in: 10 + 990 = 1000 and 500 + 400 = 900.
    EXPECT_EQ(format->GetFirstEnd(), 1000u);
    EXPECT_EQ(format->GetSecondEnd(), 900u);
    EXPECT_EQ(format->GetUnitBlocks(), 16u);
    EXPECT_EQ(format->GetCapacity(), 1000u);
    auto seen = vorx::query<vorx::IRAAreaFormat>(format, vorx::kIdRAAreaFormat);
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->GetBlockSize(), 2048u);
    // An interface the object does not offer gives an empty result.
    EXPECT_FALSE(vorx::query<vorx::IInterface>(format, vorx::kIdVolume));
    format->Release();
}

}  // namespace
