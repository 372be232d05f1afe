/*
 * Checks how drive features, mode pages and write types are read from a fake drive and which of
 * them are kept in the driver context. The first feature request loads the whole configuration
 * into the context; later ones are served from there, with single requests for what the load
 * missed. Mode pages are located in raw MODE SENSE data and prepared in place for MODE SELECT.
 * Most checks count commands, because a repeated request is the sign that something was not kept.
 */
#include <gtest/gtest.h>

#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/tests/WriterFixture.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

// SetUp leaves a blank CD-R open and an empty trace, so commands sent while opening do not enter
// the counts.
class MmcFeaturesTest : public WriterFixture {
protected:
    void SetUp() override {
        WriterFixture::SetUp();
        open(FakeDisc::blank(Profile::cdR));
        m_fake.clearTrace();
    }
    // GET CONFIGURATION commands since the last clearTrace, as (request type, feature).
    std::vector<std::pair<int, int>> configurationRequests() const {
        std::vector<std::pair<int, int>> out;
        for (const auto& entry : m_fake.trace()) {
            if (entry.cdb[0] == 0x46) {
                // Bits 0 and 1 of byte 1 are the request type, bytes 2 and 3 the starting feature.
                // For type 2 that is the one feature asked for.
                out.emplace_back(entry.cdb[1] & 3, entry.cdb[2] << 8 | entry.cdb[3]);
            }
        }
        return out;
    }
};

TEST_F(MmcFeaturesTest, EachFeatureIsAskedOncePerContext) {
    // The result puts the 8-byte configuration header in front of the descriptor, so the 12-byte
    // descriptor of feature 0001h gives 20 bytes. Its length field is 20 - 4 = 16.
    const std::vector<uint8_t> core = getFeature(m_ctx, 0x0001, 12);
    ASSERT_EQ(core.size(), 20u);
    EXPECT_EQ(core[3], 16) << "data length: descriptor + 4";
    EXPECT_EQ(core[7], 0x09) << "current profile CD-R";
    EXPECT_EQ(core[9], 0x01);
    EXPECT_EQ(core[11], 8);
    // The load: header, then the whole answer.
    EXPECT_EQ(configurationRequests(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}}));

    EXPECT_EQ(getFeature(m_ctx, 0x0001, 12), core);
    EXPECT_TRUE(getFeature(m_ctx, 0x0001, 21).empty()) << "longer than the cached answer";
    EXPECT_FALSE(getFeature(m_ctx, 0x0000, 16).empty());
    // Asked twice on purpose: the absence is kept as well, so feature 0105h appears once in the
    // requests below.
    EXPECT_TRUE(getFeature(m_ctx, 0x0105, 12).empty());
    EXPECT_TRUE(getFeature(m_ctx, 0x0105, 12).empty());
    EXPECT_TRUE(getFeature(m_ctx, 0x0030, 12).empty());
    EXPECT_EQ(configurationRequests(),
              (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {2, 0x0105}, {2, 0x0030}}))
        << "features the load missed are asked once, one at a time";

    EXPECT_TRUE(hasProfile(m_ctx, 0x0009));
    EXPECT_TRUE(hasProfile(m_ctx, 0x0012)) << "listed though not current";
    EXPECT_FALSE(hasProfile(m_ctx, 0x7777));
    // hasProfile reads the profile list of feature 0000h that is already in the context, so even
    // an unknown profile costs no command.
    EXPECT_EQ(configurationRequests().size(), 4u);

    DriverContext fresh;
    fresh.writer = &m_device;
    EXPECT_FALSE(getFeature(fresh, 0x0001, 12).empty());
    // The features belong to the context and not to the device: the new one sends its own two load
    // commands, 4 + 2 = 6.
    EXPECT_EQ(configurationRequests().size(), 6u) << "another context loads again";
}

TEST_F(MmcFeaturesTest, DriveWithoutConfigurationEndsWithEveryFeatureAbsent) {
    // The refusal lasts for 100 calls, far more than the two expected, so giving up has to come
    // from the code and not from the drive.
    m_fake.addFault({0x46, 1, 100, FakeFault::sense, 0x05, 0x20, 0x00});
    EXPECT_TRUE(getFeature(m_ctx, 0x0105, 12).empty());
    // After the failed load feature 0001h is tried alone, although 0105h was wanted. When that
    // fails too, the context treats each later feature as absent.
    EXPECT_EQ(configurationRequests(), (std::vector<std::pair<int, int>>{{0, 0}, {2, 1}}));
    EXPECT_TRUE(getFeature(m_ctx, 0x0000, 8).empty());
    EXPECT_TRUE(getFeature(m_ctx, 0x0020, 8).empty());
    EXPECT_EQ(configurationRequests().size(), 2u) << "no further requests";
    EXPECT_FALSE(hasProfile(m_ctx, 0x0009));
}

TEST_F(MmcFeaturesTest, ShortAnswerIsRefusedWithItsHeaderDumped) {
    std::vector<uint8_t> out;
    // The drive has no descriptor for 0105h: its answer is the 8-byte header.
    EXPECT_FALSE(getConfiguration(m_ctx, 2, 0x0105, out, 12, false, 0));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(texts(), (std::vector<std::string>{"00 00 00 04 00 00 00 09 \n"}));
    ASSERT_TRUE(getConfiguration(m_ctx, 2, 0x0001, out, 8, true, 0));
    EXPECT_EQ(out.size(), 8u);
    // Feature 0001h would bring 20 bytes. Only 8 are kept, so the length field is rewritten to 8 -
    // 4 = 4.
    EXPECT_EQ(out[3], 4) << "the length matches what was kept";
}

TEST_F(MmcFeaturesTest, InquiryAndModePages) {
    std::vector<uint8_t> id;
    ASSERT_TRUE(inquiry(m_ctx, id));
    ASSERT_EQ(id.size(), 44u);
    EXPECT_EQ(std::string(id.begin() + 8, id.begin() + 16), "TARNWELL");

    std::vector<uint8_t> caps;
    ASSERT_TRUE(getCapabilitiesPage(m_ctx, caps, -1));
    EXPECT_EQ(caps[0] & 0x3F, 0x2A);
    EXPECT_GE(caps.size(), 33u);
    // The second byte of a mode page counts the bytes that follow it, so it is 2 less than the
    // size.
    EXPECT_EQ(caps[1], caps.size() - 2);

    // The uncached read above has already sent MODE SENSE, so the count is taken relative to this
    // point.
    const auto sensesBefore = m_fake.callCount(0x5A);
    std::vector<uint8_t> cached;
    ASSERT_TRUE(getCachedCapabilitiesPage(m_ctx, cached));
    EXPECT_EQ(cached.size(), 22u) << "read with a limit of 22 bytes";
    ASSERT_TRUE(getCachedCapabilitiesPage(m_ctx, cached));
    EXPECT_EQ(m_fake.callCount(0x5A) - sensesBefore, 2) << "header and page, once";

    std::vector<uint8_t> page5;
    ASSERT_TRUE(getWriteParametersPage(m_ctx, page5));
    EXPECT_GE(page5.size(), 56u);
    EXPECT_EQ(page5[0] & 0x3F, 0x05);
    // The write type is in the low four bits; the upper four hold other settings and are kept.
    page5[2] = (page5[2] & 0xF0) | 0x02;
    // The page is cut to the length it states itself, plus its two leading bytes, before it goes
    // back to the drive.
    page5.resize(page5[1] + 2u);
    ASSERT_TRUE(setWriteParametersPage(m_ctx, page5));
    EXPECT_EQ(m_fake.writeType(), 2);

    EXPECT_TRUE(readTimeoutPage(m_ctx).empty()) << "the drive has no page 1Dh";
}

TEST(FindModePage, PagesCutAtTheLimitAndTheHeaderOptions) {
    DriverContext ctx;
    // Header (mode data length 22, one 8-byte block descriptor), page 01h of 4 bytes, then
    // page 05h claiming 10 bytes of which the data holds 4.
    std::vector<uint8_t> data = {0, 22, 0x12, 0, 0,    0, 0, 8, 0,    0, 0,    0,
                                 0, 0,  8,    0, 0x81, 2, 0, 0, 0x85, 8, 0x01, 0x04};
    size_t offset = 0, length = 0;
    ASSERT_TRUE(findModePage(ctx, data.data(), data.size(), 0x01, offset, length));
    // The first page begins after the 8-byte header and the 8-byte block descriptor, at 16. It
    // takes 2 + 2 = 4 bytes, which puts page 05h at 20, and of its 10 bytes the 4 up to the end of
    // the data count.
    EXPECT_EQ(std::make_pair(offset, length), std::make_pair(size_t{16}, size_t{4}));
    ASSERT_TRUE(findModePage(ctx, data.data(), data.size(), 0x05, offset, length));
    EXPECT_EQ(std::make_pair(offset, length), std::make_pair(size_t{20}, size_t{4}));
    EXPECT_FALSE(findModePage(ctx, data.data(), data.size(), 0x2A, offset, length));

    // The last argument decides over the medium type in byte 2: true keeps 12h, false sets it to
    // 0. The buffer is changed in place and the page's offset is returned.
    EXPECT_EQ(preparePageForSelect(ctx, data.data(), data.size(), 0x05, true), 20);
    EXPECT_EQ(data[2], 0x12);
    EXPECT_EQ(data[20], 0x05) << "PS cleared";
    EXPECT_EQ(preparePageForSelect(ctx, data.data(), data.size(), 0x01, false), 16);
    EXPECT_EQ(data[2], 0);
}

TEST_F(MmcFeaturesTest, WriteTypeProbe) {
    EXPECT_EQ(supportedWriteTypes(m_ctx),
              kWriteTypeTao | kWriteTypeSao | kWriteTypeRaw | kWriteTypeRawSubcode);
    const int selects = m_fake.callCount(0x55);
    EXPECT_EQ(supportedWriteTypes(m_ctx),
              kWriteTypeTao | kWriteTypeSao | kWriteTypeRaw | kWriteTypeRawSubcode);
    EXPECT_EQ(m_fake.callCount(0x55), selects) << "kept once found";

    DriverContext noRaw;
    noRaw.writer = &m_device;
    noRaw.sink = m_sink.get();
    m_sink->clear();
    // The fault meets the third MODE SELECT from here, the raw probe. Raw with subcode depends on
    // it and is skipped, which leaves TAO and SAO after three commands.
    m_fake.addFault({0x55, 3, 1, FakeFault::sense, 0x05, 0x26, 0x00});
    EXPECT_EQ(supportedWriteTypes(noRaw), kWriteTypeTao | kWriteTypeSao);
    EXPECT_EQ(m_fake.callCount(0x55) - selects, 3) << "block type 3 is not tried";
    int refusals = 0;
    for (const auto& message : m_sink->messages()) {
        refusals += message.id == -50 ? 1 : 0;
    }
    EXPECT_EQ(refusals, 1);

    DriverContext none;
    none.writer = &m_device;
    // All three probes sent are refused and the faults are then used up. The next call finds each
    // type, which shows that 0 is not taken as a kept result.
    m_fake.addFault({0x55, 1, 3, FakeFault::sense, 0x05, 0x26, 0x00});
    EXPECT_EQ(supportedWriteTypes(none), 0u);
    EXPECT_EQ(supportedWriteTypes(none),
              kWriteTypeTao | kWriteTypeSao | kWriteTypeRaw | kWriteTypeRawSubcode)
        << "a result of 0 is probed again";
}

}  // namespace
