// Node reading: entries named by identifier descriptors, read through a partition table, on
// volumes made by mkudffs and on damaged copies of them.

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/fs/udf/NodeIterator.h"
#include "legacy/fs/udf/tests/ImageReader.h"
#include "legacy/fs/udf/tests/UdfImageFixture.h"

using namespace fs::udf;
using fs::udf::testing::ImagePartition;
using fs::udf::testing::ImageReader;
using fs::udf::testing::UdfImage;

namespace {

constexpr uint64_t kBlock = 2048;

// A finished File Entry in a block: information length, short descriptors.
std::vector<uint8_t> fileEntryBlock(uint64_t length, uint32_t lengthOfAllocationDescriptors) {
    std::vector<uint8_t> block(kBlock, 0);
    FileEntryFields fields;
    fields.informationLength = length;
    fields.lengthOfAllocationDescriptors = lengthOfAllocationDescriptors;
    Timestamp t;
    t.year = 2024;
    t.month = 5;
    t.day = 6;
    fields.modificationTime = t;
    fields.encode(block.data(), block.size(), DescriptorVersioning::forRevision(0x0102));
    const size_t crcLength =
        std::min<size_t>(FileEntry::kCrcLengthBase + lengthOfAllocationDescriptors, kBlock - 16);
    writeLE16(block.data() + DescriptorTag::kCrcLengthOffset, uint16_t(crcLength));
    finishDescriptorTag(block.data(), block.size(), 0);
    return block;
}

std::vector<uint8_t> identifierDescriptor(uint16_t partition, uint32_t block,
                                          uint8_t characteristics) {
    FileIdentifierDescriptor fid;
    fid.fileCharacteristics = characteristics;
    fid.icb = Long_ad::icb(uint32_t(kBlock), LbAddr{block, partition}, 0);
    if (!(characteristics & kFileParent))
        fid.setName(u"name.txt", 8);
    std::vector<uint8_t> bytes(fid.size());
    fid.encode(bytes.data(), bytes.size(), DescriptorVersioning::forRevision(0x0102));
    return bytes;
}

TEST(NodeIterator, AnswersFromTheEntryTheIdentifierNames) {
    std::vector<uint8_t> image(4 * kBlock, 0);
    const auto entry = fileEntryBlock(5000, 0);
    std::copy(entry.begin(), entry.end(), image.begin() + 2 * kBlock);
    ImagePartition first(image, kBlock, 0, 4), second(image, kBlock, 0, 4);
    CPartitionTable table;
    table.addPartition(&first);
    table.addPartition(&second);

    struct Case {
        const char* what;
        uint16_t partition;
        uint32_t block;
        uint8_t characteristics;
        int64_t length;
        int64_t blocks;
        bool directory;
    } cases[] = {
        {"entry in partition 1", 1, 2, 0, 5000, 3, false},
        {"partition the table lacks", 5, 2, 0, -1, -1, false},
        {"parent entry", 0, 2, 0x0B, 5000, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fid = identifierDescriptor(c.partition, c.block, c.characteristics);
        CNodeIterator it(table, 0);
        it.setDescriptor(fid.data(), fid.size());
        EXPECT_EQ(it.getLength(), c.length);
        EXPECT_EQ(it.getBlockCount(), c.blocks);
        EXPECT_EQ(it.isDirectory(), c.directory);
        if (c.length < 0) {
            EXPECT_EQ(it.getPartition(), -1);
            EXPECT_EQ(it.getBlock(), -1);
            EXPECT_EQ(it.getModificationTime(),
                      Timestamp::decode(std::vector<uint8_t>(12, 0).data()));
            EXPECT_EQ(it.createExtentEnumerator(), nullptr);
        } else {
            EXPECT_EQ(it.getPartition(), c.partition);
            EXPECT_EQ(it.getBlock(), 2);
            EXPECT_EQ(it.getModificationTime().year, 2024);
            EXPECT_NE(it.createExtentEnumerator(), nullptr);
        }
    }
}

TEST(NodeIterator, BadEntriesAreCorrupt) {
    std::vector<uint8_t> image(4 * kBlock, 0);
    // Descriptors reaching beyond the block; a wrong tag; a damaged CRC.
    const auto tooLong = fileEntryBlock(10, 4000);
    std::copy(tooLong.begin(), tooLong.end(), image.begin() + 1 * kBlock);
    auto wrongTag = fileEntryBlock(10, 0);
    writeLE16(wrongTag.data(), kTagFileSetDescriptor);
    finishDescriptorTag(wrongTag.data(), wrongTag.size(), 0);
    std::copy(wrongTag.begin(), wrongTag.end(), image.begin() + 2 * kBlock);
    auto damaged = fileEntryBlock(10, 0);
    damaged[100] ^= 1;
    std::copy(damaged.begin(), damaged.end(), image.begin() + 3 * kBlock);
    ImagePartition partition(image, kBlock, 0, 4);
    CPartitionTable table;
    table.addPartition(&partition);
    for (uint32_t block : {1u, 2u, 3u}) {
        SCOPED_TRACE(block);
        const auto fid = identifierDescriptor(0, block, 0);
        CNodeIterator it(table, 0);
        it.setDescriptor(fid.data(), fid.size());
        EXPECT_THROW(it.getLength(), fs::CFilesystemCorrupt);
    }
    EXPECT_THROW(makeFileNode(std::nullopt, 0, 0, kBlock), fs::CException);
    const auto fid = identifierDescriptor(0, 1, 0);
    CNodeIterator it(table, 0);
    EXPECT_THROW(it.setDescriptor(fid.data(), fid.size() - 4), fs::CFilesystemCorrupt);
}

struct Revision {
    const char* text;
    const char* options;
};

class MkudffsVolume : public ::testing::TestWithParam<Revision> {};

// The formatter's empty volumes open through the anchor, the partition (the metadata partition
// from 2.50 on) and the file set, and list a root with no entries but its parent.
TEST_P(MkudffsVolume, OpensAndListsThroughTheNodeReading) {
    const UdfImage image = UdfImage::make(GetParam().text, GetParam().options);
    ASSERT_TRUE(image.ok()) << image.error;
    ImageReader reader(image.bytes);
    const auto volume = reader.read();
    EXPECT_TRUE(volume.files.empty());
    EXPECT_TRUE(volume.directories.empty());
    EXPECT_GE(volume.rootLength, 40u);
}

INSTANTIATE_TEST_SUITE_P(Revisions, MkudffsVolume,
                         // The formatter makes later revisions only with a virtual partition, which
                         // a reader's partition table would have to resolve; the metadata
                         // partition is read on the builder's own volumes.
                         ::testing::Values(Revision{"1.02", ""}, Revision{"1.50", ""},
                                           Revision{"2.01", ""}),
                         [](const auto& info) {
                             std::string name = info.param.text;
                             name.erase(name.find('.'), 1);
                             return "Rev" + name;
                         });

// Damaged copies of a formatter's volume: bytes of the descriptor blocks changed, half of them
// with the tag finished again so that the changed lengths get past the tag check. Reading must
// end in the file-system exception or succeed, never crash or run away.
TEST(MkudffsVolumeDamaged, ReadingFailsCleanly) {
    for (const char* revision : {"1.02", "2.01"}) {
        SCOPED_TRACE(revision);
        const UdfImage image = UdfImage::make(revision, "");
        ASSERT_TRUE(image.ok()) << image.error;
        ASSERT_NO_THROW(ImageReader(image.bytes).read());
        std::vector<uint64_t> descriptorBlocks;
        for (uint64_t b = 0; b * kBlock < image.bytes.size(); ++b) {
            const uint8_t* p = image.bytes.data() + b * kBlock;
            if (readLE16(p) != 0 && verifyDescriptorTag(p, kBlock))
                descriptorBlocks.push_back(b);
        }
        ASSERT_GT(descriptorBlocks.size(), 8u);
        std::mt19937 random(1234);
        int failures = 0;
        for (int iteration = 0; iteration < 300; ++iteration) {
            std::vector<uint8_t> copy = image.bytes;
            const uint64_t b = descriptorBlocks[random() % descriptorBlocks.size()];
            uint8_t* p = copy.data() + b * kBlock;
            for (int k = 0, n = 1 + int(random() % 4); k < n; ++k) {
                const size_t at = 16 + random() % 496;
                p[at] = uint8_t(random() % 3 == 0 ? 0xFF : random());
            }
            if (iteration % 2 == 0) {
                try {
                    finishDescriptorTag(p, kBlock, readLE32(p + 12));
                } catch (const fs::CException&) {
                }
            }
            try {
                ImageReader(copy).read();
            } catch (const fs::CException&) {
                ++failures;
            }
        }
        EXPECT_GT(failures, 0);
    }
}

}  // namespace
