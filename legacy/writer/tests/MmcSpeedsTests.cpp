/*
 * Checks the speed arithmetic first on plain numbers, then the speed commands against a simulated
 * drive. The drive tests load a blank DVD+R, call the function and read the logged command bytes,
 * or the data block sent with SET STREAMING. Vendor handlers and faults replace the drive's normal
 * answers, so each is installed just before the calls it should affect.
 */
#include <gtest/gtest.h>

#include "legacy/writer/MmcSpeeds.h"
#include "legacy/writer/tests/ContextFixture.h"
#include "platform/scsi/fake/FakeAnswer.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

constexpr int kCdR = 1, kDvdRam = 4, kDvdR = 5, kDvdPlusR = 6, kBdR = 14;

TEST(SpeedUnits, FactorsAndRates) {
    // A factor times the unit of its medium loses its fraction: 2.4 x 176 = 422.4 becomes 422,
    // while 16 x 1385 is exactly 22160.
    EXPECT_EQ(factorToKbps(2.4, kCdR), 422u);
    EXPECT_DOUBLE_EQ(kbpsToFactor(4496, kBdR), 1.0);
    EXPECT_EQ(speedUnit(-1), 176u);
    EXPECT_EQ(speedUnit(18), 1385u);
    EXPECT_EQ(factorToKbps(16, kDvdR), 22160u);

    const std::pair<double, std::vector<uint32_t>> lists[] = {
        {0, {}}, {1, {1}}, {3, {1, 2}}, {4, {1, 2, 4}}, {7.9, {1, 2, 4, 6}}};
    for (const auto& [max, list] : lists) {
        EXPECT_EQ(speedListFor(max), list) << max;
    }
    // After 1 the list goes up in steps of two, so 48 gives 1 + 24 = 25 entries. It stops at 40
    // entries, which is why 100 ends at 78.
    EXPECT_EQ(speedListFor(48).back(), 48u);
    EXPECT_EQ(speedListFor(48).size(), 25u);
    EXPECT_EQ(speedListFor(100).size(), 40u);
    EXPECT_EQ(speedListFor(100).back(), 78u);
    EXPECT_EQ(speedListForDouble(5).back(), 4.0);

    const auto& cd = cdReadSpeedLists();
    ASSERT_EQ(cd.size(), 14u);
    EXPECT_EQ(cd[closestSpeedList(cd, 50).value()].back(), 48u);
    EXPECT_EQ(closestSpeedList(cd, 60), 13u);
    EXPECT_FALSE(closestSpeedList(cd, 0));
    EXPECT_EQ(dvdReadSpeedLists().back().back(), 16u);

    // A rate close to a nominal step snaps to it: 8467 / 176 is about 48.1, giving 48 x 176 =
    // 8448. With 7000 / 1385, about 5.05, no DVD-R step is near and the result is 0. The BD-R and
    // index 0 rates come back unchanged.
    const struct {
        int index;
        double kbps, rounded;
    } rounding[] = {{kDvdR, 8310, 8310},     {kDvdR, 7000, 0},   {kDvdRam, 4155, 4155},
                    {kBdR, 12345, 12345},    {kCdR, 8467, 8448}, {kDvdPlusR, 11088, 11080},
                    {kDvdPlusR, 3324, 3324}, {0, 999, 999},      {3, 1385, 0}};
    for (const auto& r : rounding) {
        EXPECT_DOUBLE_EQ(roundToNominalSpeed(r.index, r.kbps), r.rounded) << r.kbps;
    }
}

class MmcSpeedsTest : public ContextFixture {};

TEST_F(MmcSpeedsTest, TheDrivesPerformance) {
    DeviceContext& ctx = open(FakeDisc::blank(Profile::dvdPlusR));
    EXPECT_EQ(getMaximumPerformance(ctx, true), 22160u);
    // Bit 0x04 of byte 1 selects write performance; the read query differs in that bit alone.
    EXPECT_EQ(commandsWith(0xAC).front()[1], 0x14);
    EXPECT_EQ(getMaximumPerformance(ctx, false), 22160u);
    EXPECT_EQ(commandsWith(0xAC).back()[1], 0x10);

    // On input count is the most descriptors wanted, on success the number received. A failed call
    // leaves it at 60.
    uint32_t count = 60;
    std::vector<uint8_t> data;
    ASSERT_TRUE(getPerformance(ctx, 0, 0, 3, 16, count, data));
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(data.size(), 8u + 4 * 16);

    // A drive claiming more than 100 descriptors is not believed.
    m_fake.setVendorHandler(0xAC, [](const ScsiRequest& request, ScsiResult& result) {
        std::vector<uint8_t> answer(8 + 16, 0);
        // The length field does not count its own four bytes, so 4 + 120 * 16 announces 120
        // descriptors although one is present.
        platform::scsi::fake::putBE32(answer, 0, 4 + 120 * 16);
        return platform::scsi::fake::reply(request, result, answer, request.data.size());
    });
    m_sink->clear();
    EXPECT_EQ(getMaximumPerformance(ctx, true), 0u);
    EXPECT_TRUE(posted("SCSI_ERROR"));
    count = 60;
    EXPECT_FALSE(getPerformance(ctx, 0, 0, 3, 16, count, data));
    EXPECT_EQ(count, 60u);
}

TEST_F(MmcSpeedsTest, WriteSpeedsBySetStreamingOrSetCdSpeed) {
    open(FakeDisc::blank(Profile::dvdPlusR));
    // Method 1 without a speed: as fast as the drive can, for both.
    EXPECT_TRUE(setWriteSpeed(medium(kDvdPlusR), {}, 0, 1));
    EXPECT_EQ(hex(commandsWith(0xBB).back().data(), 6), "BB 00 FF FF FF FF");
    EXPECT_EQ(calls(0xB6), 0);

    // Method 0: the default descriptor up to the end of what is written; with no end known
    // the drive is asked to restore its defaults.
    EXPECT_TRUE(setWriteSpeed(medium(kDvdPlusR), {4, 0}, 1000, 0));
    auto sent = m_fake.streaming();
    ASSERT_EQ(sent.size(), 28u);
    EXPECT_EQ(sent[0], 0x00);
    // Bytes 8 to 11 hold the end address and 24 to 27 the write time in milliseconds; both happen
    // to be 1000 here.
    EXPECT_EQ(hex(sent.data() + 8, 4), "00 00 03 E8");
    EXPECT_EQ(hex(sent.data() + 20, 4), "00 00 15 A4");  // 5540 kB/s
    EXPECT_EQ(hex(sent.data() + 24, 4), "00 00 03 E8");
    EXPECT_TRUE(setWriteSpeed(medium(kDvdPlusR), {4, 0}, 0, 0));
    EXPECT_EQ(m_fake.streaming()[0], 0x04);

    // Method 2: the drive's own descriptor nearest 8x.
    EXPECT_TRUE(setWriteSpeed(medium(kDvdPlusR), {8, 0}, 0, 2));
    sent = m_fake.streaming();
    EXPECT_EQ(hex(sent.data() + 20, 4), "00 00 2B 50");  // 11088 kB/s as the drive lists it
    // 0x23053F is block 2295103, so the end address too comes from the drive's descriptor.
    EXPECT_EQ(hex(sent.data() + 8, 4), "00 23 05 3F");

    // A refused SET STREAMING falls back on SET CD SPEED with the rate asked for.
    m_fake.addFault(FakeFault{.opcode = 0xB6, .key = 5, .asc = 0x24});
    EXPECT_TRUE(setWriteSpeed(medium(kDvdPlusR), {0, 2770}, 0, 0));
    // 0x0AD2 is 2770, the write rate; the FF FF before it leaves the read rate at maximum.
    EXPECT_EQ(hex(commandsWith(0xBB).back().data(), 6), "BB 00 FF FF 0A D2");
    m_fake.addFault(FakeFault{.opcode = 0xB6, .key = 5, .asc = 0x24});
    m_fake.addFault(FakeFault{.opcode = 0xBB, .key = 5, .asc = 0x24});
    EXPECT_FALSE(setWriteSpeed(medium(kDvdPlusR), {0, 2770}, 0, 0));
}

}  // namespace
