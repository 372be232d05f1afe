/*
 * Checks the engine objects that carry disc data, mode pages and drive identity. CCDInfo_Impl
 * wraps a CDInfoRecord of byte blocks: Allocate sizes one block at a time by part number, and
 * Clone makes an independent copy, trimming TOC blocks to their stated length. The mode page test
 * needs no drive, while the identification test opens a fake one to see what is made of its
 * INQUIRY data.
 */
#include <cstring>

#include <gtest/gtest.h>

#include "legacy/scsi/tests/DriveFixture.h"
#include "legacy/writer/EngineObjects.h"

namespace {

using platform::scsi::fake::FakeDisc;
using platform::scsi::fake::Profile;

TEST(CDInfo, AllocateCreatesEachBufferOnce) {
    vorx::Ref<vorx::ICDInfo> info = vorx::Ref<vorx::ICDInfo>::adopt(CCDInfo_Impl::create());
    EXPECT_EQ(info->GetTrackEntries(), nullptr);
    ASSERT_TRUE(info->Allocate(2, 10));
    EXPECT_EQ(info->GetTrackEntryCount(), 10u);
    // A part can be allocated once. The second call fails and leaves the ten entries as they were.
    EXPECT_FALSE(info->Allocate(2, 5));
    EXPECT_EQ(info->GetTrackEntryCount(), 10u);
    // Ten entries of 15 bytes each.
    EXPECT_EQ(static_cast<CCDInfo_Impl*>(info.get())->record().trackEntries.size(), 150u);

    const struct {
        int32_t part;
        uint32_t count;
        size_t size;
    } sizes[] = {{0, 0, 34}, {1, 0, 12}, {3, 4, 36}, {4, 2, 68},
                 {5, 3, 37}, {6, 2, 36}, {8, 3, 24}};
    for (const auto& s : sizes) {
        EXPECT_TRUE(info->Allocate(s.part, s.count)) << s.part;
    }
    const CDInfoRecord& record = static_cast<CCDInfo_Impl*>(info.get())->record();
    EXPECT_EQ(record.discInformation.size(), 34u);
    EXPECT_EQ(record.sessionBlock.size(), 12u);
    // A 4-byte header and four 8-byte track descriptors: 4 + 4 * 8 = 36. The full TOC below has
    // 11-byte descriptors: 4 + 3 * 11 = 37.
    EXPECT_EQ(record.toc.size(), 36u);
    EXPECT_EQ(record.trackInfos.size(), 68u);
    EXPECT_EQ(record.fullToc.size(), 37u);
    EXPECT_EQ(info->GetTextPackCount(), 2u);
    EXPECT_EQ(info->GetWideEntryCount(), 3u);
    // 7 and 9 are not parts that can be allocated.
    EXPECT_FALSE(info->Allocate(7, 1));
    EXPECT_FALSE(info->Allocate(9, 1));
    // Three entries have indexes 0 to 2, so 3 is the first one outside and reads as zero.
    EXPECT_EQ(info->GetWideEntry(3), 0u) << "outside the entries";
}

TEST(CDInfo, CloneCopiesTocBlocksByTheirLengthWithinTheBytesHeld) {
    CDInfoRecord record;
    record.discInformation = CDInfoRecord::defaultDiscInformation();
    record.toc.assign(36, 0xAA);
    record.toc[0] = 0;
    // The length field is big-endian and does not count its own two bytes, so 18 means 20 bytes in
    // all; the other 16 of the 36 are not cloned.
    record.toc[1] = 18;
    // A full TOC whose length field claims more than the block holds.
    record.fullToc.assign(15, 0x55);
    record.fullToc[0] = 0x12;
    // 0x1234 claims 4660 + 2 bytes, but only the 15 held may be copied.
    record.fullToc[1] = 0x34;
    record.wideEntryCount = 1;
    // Eight equal bytes read as the same number in either byte order.
    record.wideEntries.assign(8, 0x01);
    record.values52 = {1, 2, 3, 4};
    vorx::Ref<vorx::ICDInfo> info =
        vorx::Ref<vorx::ICDInfo>::adopt(CCDInfo_Impl::create(std::move(record)));
    vorx::Ref<vorx::ICDInfo> copy = vorx::Ref<vorx::ICDInfo>::adopt(info->Clone());
    const CDInfoRecord& cloned = static_cast<CCDInfo_Impl*>(copy.get())->record();
    EXPECT_EQ(cloned.toc.size(), 20u);
    EXPECT_EQ(cloned.fullToc.size(), 15u);
    EXPECT_NE(copy->GetDiscInformation(), info->GetDiscInformation()) << "a deep copy";
    EXPECT_EQ(std::memcmp(copy->GetDiscInformation(), info->GetDiscInformation(), 34), 0);
    EXPECT_EQ(copy->GetDiscInformation()[17], 0x61);
    EXPECT_EQ(copy->GetValue64(), 4u);
    EXPECT_EQ(copy->GetWideEntry(0), 0x0101010101010101u);
    EXPECT_EQ(CDInfoRecord::defaultSessionBlock()[5], 0x10);
}

TEST(ModePage, HoldsItsBytesCodeAndControl) {
    vorx::Ref<vorx::IModePage> page =
        vorx::Ref<vorx::IModePage>::adopt(CModePage_Impl::create(22, 0x2A, 1));
    EXPECT_EQ(page->GetLength(), 22u);
    EXPECT_EQ(page->GetPageCode(), 0x2A);
    EXPECT_EQ(page->GetPageControl(), 1);
    page->GetData()[21] = 7;
    EXPECT_TRUE(vorx::query<vorx::IModePage>(page.get(), vorx::kIdModePage));
    // Asking for an interface the object does not have gives an empty reference.
    EXPECT_FALSE(vorx::query<vorx::IModePage>(page.get(), vorx::kIdCDInfo));
}

class IdentifyingDeviceTest : public DriveFixture {};

TEST_F(IdentifyingDeviceTest, GenericModelAndProductWithoutTrailingBlanks) {
    const int16_t host = attach("YAMAHA", "CDR400t", FakeDisc::blank(Profile::cdR));
    CWScsiBaseDevice device(m_manager);
    ASSERT_TRUE(device.Open(host, 0));
    EXPECT_EQ(device.modelId(), CWScsiBaseDevice::kGenericModel) << "no table look-up";
    // The product field takes bytes 16 to 31 of the INQUIRY data. Its trailing blanks must have
    // become zeros, or the comparison as a C string would fail.
    const char* product = reinterpret_cast<const char*>(device.inquiryData() + 16);
    EXPECT_STREQ(product, "CDR400t");
    // The byte right after the field is zero too, so a product filling all 16 characters would
    // still be terminated.
    EXPECT_EQ(device.inquiryData()[32], 0);
}

}  // namespace
