// UDF file entries of the builder: opening, extents and allocation extent descriptors, resizing,
// seeking, reading and writing, and entries opened again.

#include <gtest/gtest.h>

#include "legacy/fs/udf/tests/BuilderFixture.h"

using namespace fs::udf;
using namespace fs::udf::testing;

namespace {

// Entries, directories and allocation extent descriptors are looked up in kDir, while addExtent()
// is given data blocks in kFiles. Block numbers count within an area, so a number means nothing
// without its area.
constexpr int32_t kDir = CVolumeBuilder::kDirectoryArea;
constexpr int32_t kFiles = CVolumeBuilder::kFileArea;

// Returns the entry's bytes inside the area's own content, not a copy. Tests keep this pointer
// across later calls and decode it again to see what those calls wrote.
const uint8_t* entryOf(BuiltVolume& v, const LocationRecord& where) {
    return v.builder.area(where.partition)->GetContent()->GetBlockData(int64_t(where.block));
}

// The revision picks the kind of entry, and the partition kind picks the descriptor form: with a
// metadata partition the entry and its data lie in different partitions, so long descriptors,
// which carry a partition number, are needed.
TEST(FileEntry, OpeningChecksOrCreatesTheEntry) {
    struct Case {
        const char* what;
        const char* kind;
        uint16_t revision;
        uint16_t tag;
        uint16_t allocation;
    } cases[] = {
        {"File Entry", "PHYSICAL PARTITION", 0x0102, kTagFileEntry, kAllocationShort},
        {"Extended File Entry", "PHYSICAL PARTITION", 0x0201, kTagExtendedFileEntry,
         kAllocationShort},
        {"metadata partition", "METADATA+PHYSICAL PARTITION", 0x0250, kTagExtendedFileEntry,
         kAllocationLong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltVolume v;
        v.plan(c.revision, c.kind);
        LocationRecord where;
        // The size is in bytes, so asking for 1 reserves one whole block for the entry.
        v.builder.allocateBlocks(kDir, 1, where, -1, true);
        auto file = v.builder.createFile();
        EXPECT_EQ(file->getTagIdentifier(), c.tag);
        // The block was only just allocated and holds no entry yet, so a plain open with no create
        // flag has to fail.
        EXPECT_ANY_THROW(file->open(where.partition, where.block, 0));
        // "Create when missing" on a zero block becomes a plain create: not embedded.
        EXPECT_EQ(file->open(where.partition, where.block, kOpenCreateIfMissing | kOpenEmbedded),
                  kOpenCreate);
        // The raw block is decoded while the file is still open, so the header fields must already
        // be in place when open() returns.
        const uint8_t* e = entryOf(v, where);
        EXPECT_EQ(tagIdentifierOf(e), c.tag);
        const auto fields = FileEntryFields::decode(e, kBuilderBlock);
        EXPECT_EQ(fields.icbTag.allocationType(), c.allocation);
        EXPECT_EQ(fields.permissions, 0x14A5u);
        EXPECT_EQ(fields.uid, 0xFFFFFFFFu);
        EXPECT_EQ(fields.fileLinkCount, 1);
        EXPECT_EQ(fields.icbTag.fileType, kFileTypeFile);
        // Each case builds a fresh volume, so the first file gets the same id every time. Opening
        // the entry again below must read 16 back, not draw a new number.
        EXPECT_EQ(fields.uniqueId, 16u);
        EXPECT_NE(fields.modificationTime.year, 0);
        // A new entry's stamps all name the moment it was made.
        EXPECT_EQ(fields.accessTime, fields.modificationTime);
        EXPECT_EQ(fields.attributeTime, fields.modificationTime);
        // Only the extended form has a creation time of its own, so the plain File Entry is left
        // out of this check.
        if (c.tag == kTagExtendedFileEntry) {
            EXPECT_EQ(fields.creationTime, fields.modificationTime);
        }
        file->close();
        auto again = v.builder.createFile();
        EXPECT_EQ(again->open(where.partition, where.block, 0), 0u);
        EXPECT_EQ(again->getUniqueId(), 16u);
    }
}

// An extent may end inside a block only while it is the last one. Adding the second extent
// therefore stretches the first from 3000 to 4096 bytes, and the length becomes 4096 + 5000 =
// 9096, in 2 + 3 = 5 blocks of 2048.
TEST(FileEntry, ExtentsRoundUpAllButTheLast) {
    BuiltVolume v;
    v.plan(0x0102);
    LocationRecord where;
    auto f = v.file({}, where);
    f->addExtent(kFiles, 100, 3000);
    f->addExtent(kFiles, 200, 5000);
    EXPECT_EQ(f->getLength(), 9096u);
    EXPECT_EQ(f->getBlockCount(), 5u);
    const uint8_t* e = entryOf(v, where);
    EXPECT_EQ(readLE32(e + FileEntry::kLengthOfAllocationDescriptors), 16u);
    // Descriptors start after the 176-byte File Entry header and take 8 bytes each, so the second
    // one is at 184.
    EXPECT_EQ(Short_ad::decode(e + 176).extentLength, 4096u);
    EXPECT_EQ(Short_ad::decode(e + 184), (Short_ad{5000, 200}));
}

// 233 short descriptors fit in the entry; the 234th opens an allocation extent descriptor that
// takes the 233rd along, behind a continuation.
TEST(FileEntry, AFullEntryContinuesInAnAllocationExtentDescriptor) {
    BuiltVolume v;
    v.plan(0x0102);
    LocationRecord where;
    auto f = v.file({}, where);
    // Positions go up by two so that no extent touches the one before it; adjoining extents could
    // be joined into one descriptor and the count of 233 would be lost.
    for (uint32_t k = 0; k < 233; ++k)
        f->addExtent(kFiles, 1000 + 2 * k, kBuilderBlock);
    const uint8_t* e = entryOf(v, where);
    EXPECT_EQ(readLE32(e + FileEntry::kLengthOfAllocationDescriptors), 233u * 8);
    f->addExtent(kFiles, 5000, 100);
    // The length stays the same because the continuation takes over the slot of the 233rd
    // descriptor and nothing is appended to the entry.
    EXPECT_EQ(readLE32(e + FileEntry::kLengthOfAllocationDescriptors), 233u * 8);
    // Index 232 is the 233rd and last slot in use.
    const Short_ad continuation = Short_ad::decode(e + 176 + 232 * 8);
    EXPECT_EQ(continuation.type(), kExtentNextAllocationDescriptors);
    EXPECT_EQ(continuation.length(), kBuilderBlock);
    // The continuation's position is still a block number of the directory area at this point, so
    // it can be looked up there directly.
    const uint8_t* aed = v.builder.area(kDir)->GetContent()->GetBlockData(continuation.position);
    ASSERT_NE(aed, nullptr);
    EXPECT_EQ(tagIdentifierOf(aed), kTagAllocationExtentDescriptor);
    // The descriptor area's length is at offset 20 of the 24-byte header; 16 bytes are two short
    // descriptors, the moved one and the new one.
    EXPECT_EQ(readLE32(aed + 20), 16u);
    // The moved extent keeps its values: the last pass of the loop had k = 232, hence block 1464.
    EXPECT_EQ(Short_ad::decode(aed + 24), (Short_ad{uint32_t(kBuilderBlock), 1000 + 2 * 232}));
    EXPECT_EQ(Short_ad::decode(aed + 32), (Short_ad{100, 5000}));
    EXPECT_EQ(f->getLength(), 233 * kBuilderBlock + 100);
}

// Entries opened again find their allocation extent descriptors in the builder's own areas:
// their data reads back, grows and shrinks.
TEST(FileEntry, ReopenedEntriesWithDescriptorChainsReadAndResize) {
    BuiltVolume v;
    v.plan(0x0102);
    LocationRecord where;
    const auto data = pattern(500 * kBuilderBlock, 5);
    {
        auto f = v.file({}, where);
        LocationRecord run;
        // 1000 blocks are reserved for 500 extents because only every second block is used, which
        // keeps the extents apart.
        v.builder.allocateBlocks(kFiles, 1000 * kBuilderBlock, run, -1, true);
        for (uint64_t k = 0; k < 500; ++k)
            f->addExtent(kFiles, run.block + 2 * k, kBuilderBlock);
        // The extents already cover the whole length, so this write fills existing blocks from the
        // start of the file.
        f->seek(0, 0);
        f->write(data.data(), data.size());
        f->finishAndClose();
    }
    auto f = v.builder.createFile();
    f->open(where.partition, where.block, 0);
    auto* file = dynamic_cast<CFile*>(f.get());
    ASSERT_NE(file, nullptr);
    const auto chain = file->allocationExtentLocations();
    // The entry keeps 232 descriptors and a continuation, which leaves 268. One block has room for
    // at most (2048 - 24) / 8 = 253, so a second descriptor block is needed.
    ASSERT_EQ(chain.size(), 2u);
    std::vector<uint8_t> back(data.size());
    EXPECT_EQ(f->read(back.data(), back.size()), data.size());
    EXPECT_EQ(back, data);

    // Cut back into the entry itself: the descriptor blocks are freed.
    f->setLength(10 * kBuilderBlock + 1);
    EXPECT_TRUE(file->allocationExtentLocations().empty());
    // The locations were copied before the cut, since the file itself no longer lists them.
    for (const auto& l : chain)
        EXPECT_EQ(v.builder.area(l.partition)->GetContent()->GetBlockFlags(int64_t(l.block)),
                  uint32_t(fs::kBlockFree));
    f->seek(0, 0);
    back.assign(10 * kBuilderBlock + 1, 0);
    EXPECT_EQ(f->read(back.data(), back.size()), back.size());
    EXPECT_TRUE(std::equal(back.begin(), back.end(), data.begin()));
    const uint8_t* e = entryOf(v, where);
    // 10 * 2048 + 1 bytes need ten full extents and an eleventh, which is shortened to the single
    // byte left over.
    EXPECT_EQ(readLE32(e + FileEntry::kLengthOfAllocationDescriptors), 11u * 8);
    EXPECT_EQ(Short_ad::decode(e + 176 + 10 * 8).length(), 1u);
}

// An extended entry has a 216-byte header, which leaves 2048 - 216 = 1832 bytes for embedded data.
// The 500 bytes fit, but a length of 5000 does not, so setLength() has to move them to a block of
// their own and switch the entry to short descriptors.
TEST(FileEntry, EmbeddedDataMovesOutWhenItOutgrowsTheEntry) {
    BuiltVolume v;
    v.plan(0x0201);
    LocationRecord where;
    const auto small = pattern(500, 3);
    auto f = v.file(small, where, kOpenCreate | kOpenEmbedded);
    EXPECT_EQ(f->getEmbeddedCapacity(), kBuilderBlock - 216);
    const uint8_t* e = entryOf(v, where);
    EXPECT_EQ(FileEntryFields::decode(e, kBuilderBlock).icbTag.allocationType(),
              kAllocationEmbedded);
    f->setLength(5000);
    EXPECT_EQ(FileEntryFields::decode(e, kBuilderBlock).icbTag.allocationType(), kAllocationShort);
    EXPECT_EQ(f->getLength(), 5000u);
    // The filler differs from what a skipped read would need to leave behind, so the first 500
    // bytes can match only if they were really carried over.
    std::vector<uint8_t> back(5000, 0xEE);
    f->seek(0, 0);
    EXPECT_EQ(f->read(back.data(), back.size()), 5000u);
    EXPECT_TRUE(std::equal(small.begin(), small.end(), back.begin()));
}

// The first object goes out of scope without close() or finishAndClose(). Its destruction alone
// must leave the 100 bytes and the length where a second object finds them.
TEST(FileEntry, CachedBytesSurviveTheObject) {
    BuiltVolume v;
    v.plan(0x0102);
    LocationRecord where;
    v.builder.allocateBlocks(kDir, 1, where, -1, true);
    const auto data = pattern(100, 4);
    {
        auto f = v.builder.createFile();
        f->open(where.partition, where.block, kOpenCreate);
        f->write(data.data(), data.size());
    }
    auto f = v.builder.createFile();
    f->open(where.partition, where.block, 0);
    std::vector<uint8_t> back(100);
    EXPECT_EQ(f->read(back.data(), back.size()), 100u);
    EXPECT_EQ(back, data);
}

// Closing one object on an entry must leave another object open on the same entry working.
TEST(FileEntry, ClosingOneOfTwoObjectsOnAnEntryKeepsTheOtherWorking) {
    BuiltVolume v;
    v.plan(0x0201, "PHYSICAL PARTITION");
    LocationRecord where;
    v.builder.allocateBlocks(kDir, 1, where, -1, true);
    auto first = v.builder.createFile();
    first->open(where.partition, where.block, kOpenCreate);
    auto second = v.builder.createFile();
    second->open(where.partition, where.block, 0);
    // The close comes before the changes to the first object, so the setters below run after the
    // other user of the entry has gone.
    second->close();
    first->setUid(1234);
    first->setLinkCount(3);
    first->finishAndClose();
    auto again = v.builder.createFile();
    again->open(where.partition, where.block, 0);
    EXPECT_EQ(again->getLinkCount(), 3);
    // The raw block is checked as well as the reopened object, to show that the values reached the
    // volume.
    const auto fields = FileEntryFields::decode(entryOf(v, where), kBuilderBlock);
    EXPECT_EQ(fields.uid, 1234u);
    EXPECT_EQ(fields.fileLinkCount, 3);
}

// The second argument of seek() picks the origin: 0 the start, 1 the current position, 2 the end.
// The end itself is a valid position. From 1000 one step further would be 1001, and 1001 back from
// the end would be -1, so both throw.
TEST(FileEntry, SeekingStaysInsideTheFile) {
    BuiltVolume v;
    v.plan(0x0102);
    LocationRecord where;
    auto f = v.file(pattern(1000, 1), where);
    EXPECT_NO_THROW(f->seek(1000, 0));
    EXPECT_EQ(f->tell(), 1000u);
    EXPECT_THROW(f->seek(1, 1), fs::CException);
    EXPECT_THROW(f->seek(-1001, 2), fs::CException);
    EXPECT_NO_THROW(f->seek(-1000, 2));
    EXPECT_EQ(f->tell(), 0u);
}

TEST(FileEntry, ReadsAndWritesFromTheMiddleOfBlocks) {
    BuiltVolume v;
    v.plan(0x0102);
    LocationRecord where;
    const auto data = pattern(5 * kBuilderBlock + 300, 7);
    auto f = v.file(data, where);
    // The ranges cross one boundary, take one byte from each side of a boundary, start and end
    // inside blocks with whole blocks between, cover the whole file, and take just the partial
    // last block.
    struct Case {
        uint64_t at, length;
    } cases[] = {{100, 3000},
                 {2047, 2},
                 {1000, 4 * kBuilderBlock},
                 {0, data.size()},
                 {5 * kBuilderBlock, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        f->seek(int64_t(c.at), 0);
        // Ten spare bytes behind the requested range show whether read() writes past the length it
        // was given.
        std::vector<uint8_t> back(c.length + 10, 0xEE);
        EXPECT_EQ(f->read(back.data(), c.length), c.length);
        EXPECT_TRUE(std::equal(back.begin(), back.begin() + ptrdiff_t(c.length),
                               data.begin() + ptrdiff_t(c.at)));
        EXPECT_EQ(back[c.length], 0xEE);
    }
    // Overwrite across a block boundary, then read the whole file.
    auto expected = data;
    // The patch covers bytes 2000 to 2099, so 48 bytes go into the first block and 52 into the
    // second.
    const auto patch = pattern(100, 99);
    std::copy(patch.begin(), patch.end(), expected.begin() + 2000);
    f->seek(2000, 0);
    f->write(patch.data(), patch.size());
    f->seek(0, 0);
    std::vector<uint8_t> back(expected.size());
    EXPECT_EQ(f->read(back.data(), back.size()), back.size());
    EXPECT_EQ(back, expected);
    // Reading at the end gives nothing.
    EXPECT_EQ(f->read(back.data(), 10), 0u);
}

TEST(FileEntry, FinishingTranslatesTheDescriptors) {
    BuiltVolume v;
    v.plan(0x0250, "METADATA+PHYSICAL PARTITION");
    LocationRecord where;
    auto f = v.file({}, where);
    LocationRecord data;
    v.builder.allocateBlocks(kFiles, kBuilderBlock, data, -1, true);
    // 700 bytes in one block: the exact length must survive finishing, while the recorded block
    // count is 1.
    f->addExtent(kFiles, data.block, 700);
    f->finishAndClose();
    // The entry is hung into the root directory before prepare(), and finish() runs only after
    // prepare() has succeeded.
    v.builder.rootDirectory()->addFile({u"f", int16_t(where.partition), where.block, 0, 8, false});
    ASSERT_TRUE(v.builder.prepare());
    v.builder.finish();
    const uint8_t* e = entryOf(v, where);
    EXPECT_TRUE(verifyDescriptorTag(e, kBuilderBlock));
    EXPECT_EQ(readLE32(e + DescriptorTag::kLocationOffset), where.block);
    const Long_ad ad = Long_ad::decode(e + ExtendedFileEntry::kHeaderSize);
    // Until finishing, the descriptor holds a block number of the file area. Afterwards it must
    // hold the address within partition 0.
    EXPECT_EQ(ad.location,
              (LbAddr{uint32_t(v.builder.toPartitionAddress(kFiles, data.block).block), 0}));
    EXPECT_EQ(ad.length(), 700u);
    EXPECT_EQ(readLE64(e + ExtendedFileEntry::kObjectSize), 700u);
    EXPECT_EQ(readLE64(e + ExtendedFileEntry::kLogicalBlocksRecorded), 1u);
}

TEST(FileEntry, DiscardFreesTheEntryAndItsData) {
    BuiltVolume v;
    v.plan(0x0102);
    LocationRecord where;
    auto f = v.file(pattern(5000, 1), where);
    auto* file = dynamic_cast<CFile*>(f.get());
    ASSERT_NE(file, nullptr);
    auto extents = file->createExtentEnumerator(&v.builder.areaPartitions());
    // The data block's number is fetched before discard(), so that its flags can still be looked
    // up once the file has given it up.
    const uint64_t dataBlock = extents->getPosition();
    file->discard();
    EXPECT_EQ(v.builder.area(kDir)->GetContent()->GetBlockFlags(int64_t(where.block)),
              uint32_t(fs::kBlockFree));
    EXPECT_EQ(v.builder.area(kDir)->GetContent()->GetBlockFlags(int64_t(dataBlock)),
              uint32_t(fs::kBlockFree));
}

}  // namespace
