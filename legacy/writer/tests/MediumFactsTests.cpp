/*
 * Checks what the writer learns from a loaded medium: its free blocks, the identifiers recorded on
 * it and the write speeds offered for it. A test loads a fake disc, picks the medium driver by its
 * index and compares the result with fixed numbers. Where the fake's own answer does not serve, a
 * handler set for one opcode builds the bytes by hand. Opening a disc first drops the previous
 * context, so a driver reference must not be used after the next open.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "legacy/writer/FreeCapacity.h"
#include "legacy/writer/MediumIdentity.h"
#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/WriteSpeeds.h"
#include "legacy/writer/tests/ContextFixture.h"
#include "platform/scsi/fake/FakeAnswer.h"

namespace {

using platform::scsi::ScsiRequest;
using platform::scsi::ScsiResult;
using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::FakeFault;
using platform::scsi::fake::Profile;

class MediumFactsTest : public ContextFixture {
protected:
    // Opens the disc and answers its medium driver by the profile's disc type.
    MediumDriver& openMedium(const FakeDisc& disc, int index,
                             const DriverDescriptor& driver = kMmcDvdDriver) {
        m_ctx.reset();
        open(disc, driver);
        return medium(index);
    }
    // Builds the GET PERFORMANCE answer: an 8-byte header, then 16 bytes for each speed with the
    // write speed, big-endian, in the last four. The length field does not count its own four
    // bytes, so five speeds make 88 bytes and a length of 84. The list is captured by value
    // because the handler runs after this call has returned.
    void answerWriteSpeeds(const std::vector<uint32_t>& speeds) {
        m_fake.setVendorHandler(0xAC, [speeds](const ScsiRequest& request, ScsiResult& result) {
            std::vector<uint8_t> answer(8 + speeds.size() * 16, 0);
            platform::scsi::fake::putBE32(answer, 0, static_cast<uint32_t>(answer.size() - 4));
            for (size_t i = 0; i < speeds.size(); ++i) {
                platform::scsi::fake::putBE32(answer, 8 + i * 16 + 12, speeds[i]);
            }
            return platform::scsi::fake::reply(request, result, answer, request.data.size());
        });
    }
};

TEST_F(MediumFactsTest, FreeBlocksByMediumFamily) {
    // The last two rows are recorded discs, where the expected count is 0 and not a failure.
    const struct {
        FakeDisc disc;
        int index;
        int32_t free;
    } cases[] = {
        {FakeDisc::blank(Profile::cdR), 1, 360000},
        {FakeDisc::blank(Profile::dvdPlusR), 6, 2295104},
        {FakeDisc::blank(Profile::dvdR), 5, 2298496},
        {FakeDisc::blank(Profile::dvdPlusRDualLayer), 9, 4173824},
        {FakeDisc::blank(Profile::bdR), 14, 12219392},
        {FakeDisc::blank(Profile::dvdRam), 4, 2236704},
        {FakeDisc::recorded(Profile::dvdR, 1000), 5, 0},
        {FakeDisc::recorded(Profile::cdRom, 1000), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        MediumDriver& m = openMedium(c.disc, c.index);
        EXPECT_EQ(getFreeBlocks(m), c.free);
    }
}

TEST_F(MediumFactsTest, TheCdMethodKeepsTheWriteParameters) {
    MediumDriver& m = openMedium(FakeDisc::blank(Profile::cdR), 1, kMmcWriterDriver);
    // Session at once, raw data blocks, buffer-underrun protection, a pause of 0.
    std::vector<uint8_t> page(m_fake.page05().begin(), m_fake.page05().end());
    // These values go into a copy of the drive's current page, and the same bytes are compared
    // after the count. A count that left its own settings in the drive would show up there.
    page[2] = 0x42;
    page[4] = 0x08;
    page[14] = page[15] = 0;
    ASSERT_TRUE(setWriteParametersPage(*m_ctx, page));
    EXPECT_EQ(getFreeBlocks(m), 360000);
    EXPECT_EQ(m_fake.page05()[2], 0x42);
    EXPECT_EQ(m_fake.page05()[4], 0x08);
    EXPECT_EQ(m_fake.page05()[15], 0);
    // Three MODE SELECT commands in all, including the one for the page set above. The drive's
    // page is therefore rewritten during the count and must end as it was.
    EXPECT_EQ(commandsWith(0x55).size(), 3u);

    // The drive class of the drive-class driver counts by itself.
    MediumDriver& cw = openMedium(FakeDisc::blank(Profile::cdR), 1, kCwDriver);
    EXPECT_EQ(getFreeBlocks(cw), 360000);
}

TEST_F(MediumFactsTest, IdentifiersRecordedOnTheDisc) {
    // One object serves all the discs in turn, so a field that a later call fails to reset would
    // keep the earlier disc's value.
    MediumIdentity identity;
    ASSERT_TRUE(identifyMedium(openMedium(FakeDisc::blank(Profile::dvdPlusR), 6), identity));
    EXPECT_EQ(identity.mediumIndex, 6);
    EXPECT_EQ(identity.freeBlocks, 2295104);
    EXPECT_EQ(std::string(identity.manufacturerId.begin(), identity.manufacturerId.begin() + 8),
              "TWMEDIA ");
    // The field holds 12 bytes; an identifier of 8 leaves the rest zero.
    EXPECT_EQ(identity.manufacturerId[8], 0);
    EXPECT_EQ(std::string(identity.mediumTypeId.begin(), identity.mediumTypeId.end()), "R08");
    EXPECT_EQ(identity.productRevision, 1);
    ASSERT_EQ(identity.speedCount, 2);
    EXPECT_NEAR(identity.speeds[0], 2.39, 0.01);
    EXPECT_DOUBLE_EQ(identity.speeds[1], 8.0);

    // Here the text fills all 12 bytes, blanks included, so no terminating zero follows. The speed
    // count must fall from the 2 of the DVD+R to 0.
    ASSERT_TRUE(identifyMedium(openMedium(FakeDisc::blank(Profile::dvdR), 5), identity));
    EXPECT_EQ(identity.mediumIndex, 5);
    EXPECT_EQ(std::string(identity.manufacturerId.begin(), identity.manufacturerId.end()),
              "TWDISCR01   ");
    EXPECT_EQ(identity.speedCount, 0);

    // Field 4 missing: only the first six bytes.
    m_fake.setVendorHandler(0xAD, [](const ScsiRequest& request, ScsiResult& result) {
        // A 4-byte header and 256 bytes of fields; the length 258 leaves out its own two bytes.
        // Fields are 8 bytes apart, each starting with its number: field 3 lies at 20, and field 5
        // at 28, where field 4 would be. Code that went by position alone would add "GHIJKL" to
        // the identifier.
        std::vector<uint8_t> answer(4 + 256, 0);
        platform::scsi::fake::putBE16(answer, 0, 258);
        answer[20] = 3;
        std::memcpy(answer.data() + 21, "ABCDEF", 6);
        answer[28] = 5;
        std::memcpy(answer.data() + 29, "GHIJKL", 6);
        return platform::scsi::fake::reply(request, result, answer, request.data.size());
    });
    // The DVD-R is still open, so the driver is fetched again without a new disc.
    ASSERT_TRUE(identifyMedium(medium(5), identity));
    EXPECT_EQ(std::string(identity.manufacturerId.begin(), identity.manufacturerId.begin() + 6),
              "ABCDEF");
    EXPECT_EQ(identity.manufacturerId[6], 0);
    // Removed before the next discs, whose identifiers are read with the same opcode.
    m_fake.setVendorHandler(0xAD, nullptr);

    ASSERT_TRUE(identifyMedium(openMedium(FakeDisc::blank(Profile::bdR), 14), identity));
    EXPECT_EQ(identity.mediumIndex, 14);
    EXPECT_EQ(std::string(identity.manufacturerId.begin(), identity.manufacturerId.begin() + 6),
              "TWBLUE");
    EXPECT_EQ(std::string(identity.mediumTypeId.begin(), identity.mediumTypeId.end()), "R06");
    EXPECT_EQ(identity.freeBlocks, 12219392);

    // A disc information that names no recordable BD leaves the identifiers empty.
    ASSERT_TRUE(identifyMedium(openMedium(FakeDisc::recorded(Profile::bdRom, 100), 13), identity));
    EXPECT_EQ(identity.mediumIndex, 13);
    EXPECT_EQ(identity.manufacturerId, (std::array<uint8_t, 12>{}));

    // Cleared so that the texts found below come from the DVD-RAM alone.
    m_sink->clear();
    ASSERT_TRUE(identifyMedium(openMedium(FakeDisc::blank(Profile::dvdRam), 4), identity));
    EXPECT_EQ(identity.mediumIndex, 4);
    EXPECT_EQ(identity.manufacturerId, (std::array<uint8_t, 12>{}));
    EXPECT_FALSE(texts().empty()) << "the physical format's bytes 21-36 are shown";

    // A CD has to be turned down without sending READ DISC STRUCTURE.
    EXPECT_FALSE(identifyMedium(openMedium(FakeDisc::blank(Profile::cdR), 1), identity));
    EXPECT_TRUE(commandsWith(0xAD).empty());
}

TEST_F(MediumFactsTest, WriteSpeedsSnapToNominalFactors) {
    // Speeds are in kB/s, as multiples of 1385 for DVD and 4496 for BD: 22160 is 16x, 3324 is
    // 2.4x, and 26976 is 6x BD.
    const struct {
        Profile profile;
        int index;
        std::vector<uint32_t> speeds;
    } cases[] = {
        {Profile::dvdPlusR, 6, {22160, 11080, 5540, 3324}},
        {Profile::dvdRwSequential, 7, {5540, 2770}},
        {Profile::dvdRam, 4, {6925, 4155, 2770}},
        {Profile::dvdPlusRDualLayer, 9, {11080, 5540, 3324}},
        {Profile::bdR, 14, {26976, 17984, 8992}},
        {Profile::bdRe, 16, {8992}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        MediumDriver& m = openMedium(FakeDisc::blank(c.profile), c.index);
        bool found = false;
        EXPECT_EQ(writeSpeedsOf(m, found), c.speeds);
        EXPECT_TRUE(found);
    }

    MediumDriver& dvd = openMedium(FakeDisc::blank(Profile::dvdR), 5);
    // 11080 is 8x and 16620 is 12x; 11100 is about 8.01x and adds no second 8x. 3000 is near no
    // nominal factor and ends the list, so 22160 is not reached and two entries remain.
    answerWriteSpeeds({11080, 16620, 11100, 3000, 22160});
    vorx::IEnum* list = getWriteSpeeds(dvd);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetCount(), 2);
    // The caller holds a reference to the list and has to give it back.
    list->Release();
    // With the unmatched speed in front, the list ends before 11080 and stays empty.
    answerWriteSpeeds({3000, 11080});
    bool found = false;
    EXPECT_TRUE(writeSpeedsOf(dvd, found).empty());
    EXPECT_TRUE(found) << "an empty list is still a list";

    // The CD writer's capabilities page lists no speeds: the write capabilities' factors.
    MediumDriver& cd = openMedium(FakeDisc::blank(Profile::cdR), 1, kMmcWriterDriver);
    // The maximum factor 8 yields 1, 2, 4, 6 and 8 times 176 kB/s.
    cd.properties->Set("Caps_WriteMaxSpeed", 8, 1);
    EXPECT_EQ(writeSpeedsOf(cd, found), (std::vector<uint32_t>{176, 352, 704, 1056, 1408}));
    EXPECT_TRUE(found);
    // A pressed DVD gives null, which callers must tell apart from an empty list.
    EXPECT_EQ(getWriteSpeeds(openMedium(FakeDisc::recorded(Profile::dvdRom, 10), 3)), nullptr);
}

}  // namespace
