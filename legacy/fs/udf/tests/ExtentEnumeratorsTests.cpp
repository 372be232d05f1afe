/*
 * Walks extent enumerators over descriptor bytes built in memory and compares the extents they
 * yield with lists written by hand. Most tests go through walk(), which drives an enumerator from
 * its current place to the end, while area() and writeAllocationExtent() produce the bytes it
 * decodes. Continuation blocks come from partitions in a CPartitionTable, numbered in the order
 * they are added, so blocks and table are set up before an enumerator reaches them. The last test
 * uses a volume image made by mkudffs and follows its root directory to the parent entry.
 */
#include "legacy/fs/udf/ExtentEnumerators.h"

#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/fs/udf/tests/UdfImageFixture.h"

using namespace fs::udf;

namespace {

constexpr uint64_t kBlock = 2048;

// Blocks in memory; reading a block that was never stored throws, as a failing device would.
class MemoryPartition : public IPartition {
public:
    explicit MemoryPartition(uint64_t blockSize = kBlock) : blockSize_(blockSize) {}
    uint64_t blockSize() const override { return blockSize_; }
    void readBlocks(uint64_t first, uint8_t* dest, uint64_t count) override {
        for (uint64_t i = 0; i < count; ++i) {
            auto it = blocks_.find(first + i);
            if (it == blocks_.end())
                throw fs::CException();
            std::memcpy(dest + i * blockSize_, it->second.data(), blockSize_);
        }
        // Counts calls that succeeded, not blocks, so the tests can tell when a continuation is
        // loaded.
        ++reads;
    }
    // Creates the block zero-filled on first use and returns the same bytes afterwards. std::map
    // keeps the reference valid while other blocks are added.
    std::vector<uint8_t>& block(uint64_t b) {
        auto& bytes = blocks_[b];
        bytes.resize(blockSize_);
        return bytes;
    }
    int reads = 0;

private:
    uint64_t blockSize_;
    std::map<uint64_t, std::vector<uint8_t>> blocks_;
};

// Descriptor areas written descriptor by descriptor.
template <class T>
std::vector<uint8_t> area(const std::vector<T>& descriptors) {
    std::vector<uint8_t> bytes(descriptors.size() * T::kSize);
    for (size_t i = 0; i < descriptors.size(); ++i)
        descriptors[i].encode(bytes.data() + i * T::kSize);
    return bytes;
}

// The extent type sits in the top two bits of the length word, which leaves 30 bits for the
// length. Type 3, passed as a bare number below, marks a continuation in another descriptor block.
Short_ad shortAd(uint32_t length, uint32_t position, uint32_t type = kExtentRecorded) {
    return {makeExtentLength(type, length), position};
}
Long_ad longAd(uint32_t length, uint32_t block, uint16_t partition,
               uint32_t type = kExtentRecorded) {
    Long_ad a;
    a.extentLength = makeExtentLength(type, length);
    a.location = {block, partition};
    return a;
}

// Writes a finished allocation extent descriptor holding descriptors into a block.
template <class T>
void writeAllocationExtent(std::vector<uint8_t>& block, uint32_t location,
                           const std::vector<T>& descriptors) {
    // The descriptors go at byte 24, after the 16-byte tag and two 32-bit fields, the second of
    // which is their length. The tag is finished last, since its CRC has to match the block's
    // final content.
    const auto bytes = area(descriptors);
    AllocationExtentDescriptor aed;
    aed.lengthOfAllocationDescriptors = uint32_t(bytes.size());
    aed.encode(block.data(), block.size(), {2, 1});
    std::memcpy(block.data() + 24, bytes.data(), bytes.size());
    finishDescriptorTag(block.data(), block.size(), location);
}

// What an enumerator reports at one place. Position and count are in blocks, the length in bytes,
// so the last block may be partly used: 5000 bytes take 3 blocks of 2048.
struct Extent {
    int32_t partition;
    uint64_t position;
    uint64_t length;
    uint64_t blocks;
    bool operator==(const Extent&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Extent& e) {
    return os << "{" << e.partition << ", " << e.position << ", " << e.length << ", " << e.blocks
              << "}";
}

// Collects from the current place without a reset and leaves the enumerator past its end. Callers
// rely on this: a clone made halfway yields the remaining extents, and a second walk needs reset()
// first.
std::vector<Extent> walk(CEnumExtents& e) {
    std::vector<Extent> out;
    for (bool ok = e.isValid(); ok; ok = e.next()) {
        EXPECT_EQ(e.getEndPosition(), e.getPosition() + e.getBlockCount());
        out.push_back({e.getPartition(), e.getPosition(), e.getLength(), e.getBlockCount()});
    }
    return out;
}

TEST(AllocationDescriptorEnumerators, EmptyAreasAreNotValidAtOnce) {
    CPartitionTable table;
    const uint8_t none[20] = {};
    CEnumAllocationShortDescriptors shortEnum(none, 0, kBlock, 0, &table);
    CEnumAllocationLongDescriptors longEnum(none, 0, kBlock, 0, &table);
    CEnumAllocationExtentedDescriptors extEnum(none, 0, kBlock, 0, &table);
    for (CEnumExtents* e : std::initializer_list<CEnumExtents*>{&shortEnum, &longEnum, &extEnum}) {
        EXPECT_FALSE(e->isValid());
        EXPECT_FALSE(e->next());
        EXPECT_EQ(e->getLength(), 0u);
    }
    // A descriptor area shorter than one descriptor holds none.
    CEnumAllocationLongDescriptors partial(none, 15, kBlock, 0, &table);
    EXPECT_FALSE(partial.isValid());
}

TEST(AllocationDescriptorEnumerators, ExtentValuesByKind) {
    CPartitionTable table;
    {
        SCOPED_TRACE("short: a zero length ends the walk");
        const auto bytes = area<Short_ad>({shortAd(4096, 10), shortAd(0, 20), shortAd(100, 30)});
        CEnumAllocationShortDescriptors e(bytes.data(), 24, kBlock, 7, &table);
        // The descriptor at 30 is not reached. Short descriptors name no partition, so the 7 given
        // to the constructor is reported.
        EXPECT_EQ(walk(e), (std::vector<Extent>{{7, 10, 4096, 2}}));
    }
    {
        SCOPED_TRACE("short: unrecorded extents are enumerated too");
        const auto bytes = area<Short_ad>(
            {shortAd(5000, 10, kExtentAllocatedNotRecorded), shortAd(1, 40, kExtentNotAllocated)});
        CEnumAllocationShortDescriptors e(bytes.data(), bytes.size(), kBlock, 0, &table);
        // The type bits are not part of the length, and block counts round up: 5000 bytes give 3
        // blocks and 1 byte gives 1.
        EXPECT_EQ(walk(e), (std::vector<Extent>{{0, 10, 5000, 3}, {0, 40, 1, 1}}));
    }
    {
        SCOPED_TRACE("long: the partition is the descriptor's");
        const auto bytes = area<Long_ad>({longAd(2048, 5, 1), longAd(2049, 9, 0)});
        CEnumAllocationLongDescriptors e(bytes.data(), bytes.size(), kBlock, 3, &table);
        EXPECT_EQ(walk(e), (std::vector<Extent>{{1, 5, 2048, 1}, {0, 9, 2049, 2}}));
    }
    {
        SCOPED_TRACE("extended: length is the recorded length, blocks follow the extent length");
        Ext_ad a;
        a.extentLength = 3 * 2048;
        a.recordedLength = 100;
        a.informationLength = 6000;
        a.location = {44, 2};
        const auto bytes = area<Ext_ad>({a});
        CEnumAllocationExtentedDescriptors e(bytes.data(), bytes.size(), kBlock, 0, &table);
        // The extent length of 6144 gives the 3 blocks, the recorded length gives 100, and the
        // information length of 6000 is not reported.
        EXPECT_EQ(walk(e), (std::vector<Extent>{{2, 44, 100, 3}}));
        e.reset();
        EXPECT_EQ(e.getOffset(), 0u);
    }
}

// An entry whose last descriptor continues in an allocation extent descriptor, which in turn
// continues in a second one.
struct ChainFixture {
    MemoryPartition partition;
    CPartitionTable table;
    std::vector<uint8_t> entryArea;

    // Lays out the chain: the entry holds extents 100 and 101 and points to block 500, which holds
    // 200 and 201 and points to block 600, which holds 300. The partition is added first and so
    // becomes number 0, the one the enumerator is given.
    ChainFixture() {
        table.addPartition(&partition);
        entryArea = area<Short_ad>({shortAd(2048, 100), shortAd(4096, 101), shortAd(2048, 500, 3)});
        writeAllocationExtent<Short_ad>(
            partition.block(500), 500,
            {shortAd(1000, 200), shortAd(2048, 201), shortAd(2048, 600, 3)});
        writeAllocationExtent<Short_ad>(partition.block(600), 600, {shortAd(300, 300)});
    }
    EnumPtr<CEnumAllocationShortDescriptors> enumerator() {
        return EnumPtr<CEnumAllocationShortDescriptors>(new CEnumAllocationShortDescriptors(
            entryArea.data(), entryArea.size(), kBlock, 0, &table));
    }
};

TEST(AllocationDescriptorEnumerators, ContinuationsAreFollowedOneAtATime) {
    ChainFixture f;
    auto chain = f.enumerator();
    auto& e = *chain;
    // Construction reads no block, because the first descriptor is an ordinary extent.
    EXPECT_EQ(f.partition.reads, 0);
    const std::vector<Extent> expected{{0, 100, 2048, 1},
                                       {0, 101, 4096, 2},
                                       {0, 200, 1000, 1},
                                       {0, 201, 2048, 1},
                                       {0, 300, 300, 1}};
    std::vector<Location> containers;
    for (bool ok = e.isValid(); ok; ok = e.next()) {
        // These values match no real place. They remain in where as long as the descriptors come
        // from the entry itself, since the call then leaves its argument alone.
        Location where{-7, 9999};
        e.getAllocationExtentLocation(where);
        containers.push_back(where);
        if (e.getAllocationExtent()) {
            EXPECT_EQ(readLE16(e.getAllocationExtent()), kTagAllocationExtentDescriptor);
        }
    }
    EXPECT_EQ(containers,
              (std::vector<Location>{{-7, 9999}, {-7, 9999}, {0, 500}, {0, 500}, {0, 600}}));
    // One read for each of blocks 500 and 600; the extents' own data is not touched.
    EXPECT_EQ(f.partition.reads, 2);

    e.reset();
    EXPECT_EQ(e.getAllocationExtent(), nullptr);
    EXPECT_EQ(walk(e), expected);
}

TEST(AllocationDescriptorEnumerators, ClonesContinueIndependentlyFromTheSamePlace) {
    ChainFixture f;
    auto original = f.enumerator();
    original->next();
    original->next();
    original->next();  // inside the first allocation extent descriptor
    // The third next() has moved from 200 to 201, so the clone has 201 and 300 still to give.
    EnumExtentsPtr clone = original->clone();
    const uint8_t* originalBuffer = original->getAllocationExtent();
    original.reset();  // the clone holds its own copy of the descriptor block
    ASSERT_TRUE(clone->isValid());
    auto* descriptors = dynamic_cast<CEnumAllocationDescriptors*>(clone.get());
    ASSERT_NE(descriptors, nullptr);
    EXPECT_NE(descriptors->getAllocationExtent(), originalBuffer);
    EXPECT_EQ(walk(*clone), (std::vector<Extent>{{0, 201, 2048, 1}, {0, 300, 300, 1}}));

    // A copy starts over at the entry's descriptors.
    auto again = f.enumerator();
    again->next();
    // The enumerator stands at 101 by now, whereas createCopy() begins at 100; clone() would have
    // kept the place.
    auto copy = again->createCopy();
    EXPECT_EQ(copy->getPosition(), 100u);
}

TEST(AllocationDescriptorEnumerators, LongDescriptorsContinueInTheNamedPartition) {
    MemoryPartition first, second;
    CPartitionTable table;
    table.addPartition(&first);
    table.addPartition(&second);
    const auto entry =
        area<Long_ad>({longAd(2048, 7, 0), longAd(2048, 3, 1, kExtentNextAllocationDescriptors)});
    // Block 3 exists in second alone, so a lookup in the wrong partition would throw. The
    // descriptor stored there names partition 0 for its own extent.
    writeAllocationExtent<Long_ad>(second.block(3), 3, {longAd(512, 8, 0)});
    CEnumAllocationLongDescriptors e(entry.data(), entry.size(), kBlock, 0, &table);
    EXPECT_EQ(walk(e), (std::vector<Extent>{{0, 7, 2048, 1}, {0, 8, 512, 1}}));
    EXPECT_EQ(first.reads, 0);
    EXPECT_EQ(second.reads, 1);
}

TEST(AllocationDescriptorEnumerators, BadContinuationsRaiseCorruption) {
    struct Case {
        const char* name;
        std::function<void(MemoryPartition&)> damage;
        bool corrupt;  // else the read failure passes through as it was
    };
    // Byte 4 of the tag is its checksum. Byte 17 lies just past the 16-byte tag, so changing it
    // spoils the CRC while the checksum still holds.
    const Case cases[] = {
        {"names no partition", [](MemoryPartition&) {}, true},
        {"checksum does not match", [](MemoryPartition& p) { p.block(50)[4] ^= 1; }, true},
        {"CRC does not match", [](MemoryPartition& p) { p.block(50)[17] ^= 1; }, true},
        {"not an allocation extent descriptor",
         [](MemoryPartition& p) {
             auto& b = p.block(50);
             // The tag is finished again after the change, so checksum and CRC match and the
             // identifier alone is wrong.
             writeLE16(b.data(), kTagFileEntry);
             finishDescriptorTag(b.data(), b.size(), 50);
         },
         true},
        {"descriptor length beyond the block",
         [](MemoryPartition& p) {
             auto& b = p.block(50);
             // Bytes 20 to 23 hold the descriptors' length. A 2048-byte block has 2024 bytes after
             // the header, so 4000 cannot fit.
             writeLE32(b.data() + 20, 4000);
             finishDescriptorTag(b.data(), b.size(), 50);
         },
         true},
        {"loops back to itself",
         [](MemoryPartition& p) {
             // The block holds nothing but a link to itself, so following it yields no extent; the
             // loop has to be noticed within one next().
             writeAllocationExtent<Short_ad>(p.block(50), 50, {shortAd(2048, 50, 3)});
         },
         true},
        {"loops back over a second block",
         [](MemoryPartition& p) {
             // Here each block gives an extent before its link, so next() returns true between
             // jumps and the loop has to be noticed across calls.
             writeAllocationExtent<Short_ad>(p.block(50), 50,
                                             {shortAd(2048, 9, 0), shortAd(2048, 51, 3)});
             writeAllocationExtent<Short_ad>(p.block(51), 51,
                                             {shortAd(2048, 9, 0), shortAd(2048, 50, 3)});
         },
         true},
        {"block cannot be read", [](MemoryPartition&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryPartition partition;
        CPartitionTable table;
        // The case names select the setup, so they must match these strings exactly: one leaves
        // the table empty, and another leaves block 50 unstored, which makes the partition throw a
        // plain fs::CException.
        const bool listed = std::string(c.name) != "names no partition";
        if (listed)
            table.addPartition(&partition);
        if (std::string(c.name) != "block cannot be read")
            writeAllocationExtent<Short_ad>(partition.block(50), 50, {shortAd(2048, 9, 0)});
        c.damage(partition);
        const auto entry = area<Short_ad>({shortAd(2048, 1), shortAd(2048, 50, 3)});
        CEnumAllocationShortDescriptors e(entry.data(), entry.size(), kBlock, 0, &table);
        bool threw = false;
        // The corruption handler must come first, because fs::CFilesystemCorrupt is also caught as
        // fs::CException.
        try {
            while (e.next()) {
            }
        } catch (const fs::CFilesystemCorrupt&) {
            threw = true;
            EXPECT_TRUE(c.corrupt);
        } catch (const fs::CException&) {
            threw = true;
            EXPECT_FALSE(c.corrupt);
        }
        EXPECT_TRUE(threw);
    }
}

TEST(AllocationDescriptorEnumerators, ContinuationAsFirstDescriptorIsFollowedAtConstruction) {
    MemoryPartition partition;
    CPartitionTable table;
    table.setDefaultPartition(&partition);
    writeAllocationExtent<Short_ad>(partition.block(8), 8, {shortAd(10, 77)});
    const auto entry = area<Short_ad>({shortAd(2048, 8, 3)});
    // The continuation is resolved by the constructor, so the enumerator is valid at once.
    // Partition -1 leads to the default partition and is reported unchanged.
    CEnumAllocationShortDescriptors e(entry.data(), entry.size(), kBlock, -1, &table);
    EXPECT_EQ(walk(e), (std::vector<Extent>{{-1, 77, 10, 1}}));

    CPartitionTable empty;
    // With no partition to find, or no table at all, the failure comes from the constructor
    // itself.
    EXPECT_THROW(CEnumAllocationShortDescriptors(entry.data(), entry.size(), kBlock, 0, &empty),
                 fs::CFilesystemCorrupt);
    EXPECT_THROW(CEnumAllocationShortDescriptors(entry.data(), entry.size(), kBlock, 0, nullptr),
                 fs::CFilesystemCorrupt);
}

TEST(EmbeddedEnumerator, OneExtentThenInvalidUntilReset) {
    const uint8_t entry[300] = {};
    // Embedded data lies in the entry's own block: 60 bytes starting at byte 176 of block 41 in
    // partition 2, reported as one extent of one block.
    CEnumAllocationEmbeddedDescriptors e(entry, 60, 2, 41, 176);
    EXPECT_EQ(walk(e), (std::vector<Extent>{{2, 41, 60, 1}}));
    EXPECT_FALSE(e.isValid());
    e.reset();
    ASSERT_TRUE(e.isValid());
    EXPECT_EQ(e.getOffset(), 176u);
    EXPECT_EQ(e.getEndPosition(), 42u);
    EXPECT_EQ(e.getAllocationExtent(), nullptr);
    Location where{5, 6};
    e.getAllocationExtentLocation(where);
    EXPECT_EQ(where, (Location{5, 6}));
    EnumExtentsPtr clone = e.clone();
    EXPECT_TRUE(clone->isValid());
    e.next();
    EXPECT_TRUE(clone->isValid());
    EXPECT_FALSE(e.clone()->isValid());
}

TEST(VectorEnumerator, AppendOrderAndClonesKeepThePlace) {
    auto v = std::make_unique<CEnumExtentsVector>();
    EXPECT_FALSE(v->isValid());
    // 1073739776 is 524287 * 2048, the longest run of whole blocks a 30-bit length can hold.
    v->append(0, 10, 1073739776, 524287);
    v->append(2, 20, 1073739776, 524287);
    v->append(0, 30, 4096, 2, 100);
    EXPECT_EQ(walk(*v),
              (std::vector<Extent>{
                  {0, 10, 1073739776, 524287}, {2, 20, 1073739776, 524287}, {0, 30, 4096, 2}}));
    v->reset();
    v->next();
    EnumExtentsPtr clone(v->clone());
    // This destroys the enumerator through its smart pointer, unlike v->reset() above, which
    // rewinds it. The clone must not depend on it.
    v.reset();
    EXPECT_EQ(walk(*clone), (std::vector<Extent>{{2, 20, 1073739776, 524287}, {0, 30, 4096, 2}}));
    clone->reset();
    clone->next();
    clone->next();
    EXPECT_EQ(clone->getOffset(), 100u);
}

// ---------------------------------------------------------------------------------------------
// The root directory of volumes made by mkudffs, with each kind of allocation descriptor.

class ImagePartition : public IPartition {
public:
    // Keeps a reference, so the image must outlive the partition. Block numbers given to
    // readBlocks() are relative to start.
    ImagePartition(const fs::udf::testing::UdfImage& image, uint64_t start)
        : image_(image), start_(start) {}
    uint64_t blockSize() const override { return kBlock; }
    void readBlocks(uint64_t first, uint8_t* dest, uint64_t count) override {
        if ((start_ + first + count) * kBlock > image_.bytes.size())
            throw fs::CException();
        std::memcpy(dest, image_.bytes.data() + (start_ + first) * kBlock, count * kBlock);
    }

private:
    const fs::udf::testing::UdfImage& image_;
    uint64_t start_;
};

TEST(RecordedRootDirectory, ExtentsLeadToTheParentEntry) {
    struct Case {
        const char* option;
        uint16_t allocationType;
    };
    const Case cases[] = {{"--ad=short", kAllocationShort},
                          {"--ad=long", kAllocationLong},
                          {"--ad=inicb", kAllocationEmbedded}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        const auto image = fs::udf::testing::UdfImage::make("2.01", c.option);
        ASSERT_TRUE(image.ok()) << image.error;
        const auto anchor = AnchorVolumeDescriptorPointer::decode(image.block(256), kBlock);
        std::optional<PartitionDescriptor> pd;
        std::optional<LogicalVolumeDescriptor> lvd;
        // Looks through the sequence until both descriptors are found, in either order; the
        // assertion stops the search after 16 blocks.
        for (uint32_t b = anchor.mainSequence.location; !pd || !lvd; ++b) {
            ASSERT_LT(b, anchor.mainSequence.location + 16);
            if (tagIdentifierOf(image.block(b)) == kTagPartitionDescriptor)
                pd = PartitionDescriptor::decode(image.block(b), kBlock);
            if (tagIdentifierOf(image.block(b)) == kTagLogicalVolumeDescriptor)
                lvd = LogicalVolumeDescriptor::decode(image.block(b), kBlock);
        }
        ImagePartition partition(image, pd->startingLocation);
        CPartitionTable table;
        table.addPartition(&partition);
        // The file set's address is relative to the partition, so the partition's start is added
        // for direct access to the image; ImagePartition does the same for later reads.
        const auto fsd = FileSetDescriptor::decode(
            image.block(pd->startingLocation + lvd->fileSetDescriptor.location.block), kBlock);
        const uint32_t rootBlock = fsd.rootDirectoryIcb.location.block;
        std::vector<uint8_t> root(kBlock);
        partition.readBlocks(rootBlock, root.data(), 1);
        const auto entry = FileEntryFields::decode(root.data(), root.size());
        ASSERT_EQ(entry.icbTag.allocationType(), c.allocationType);
        const uint8_t* descriptors =
            root.data() + entry.headerSize() + entry.lengthOfExtendedAttributes;

        EnumExtentsPtr e;
        switch (c.allocationType) {
            case kAllocationShort:
                e.reset(new CEnumAllocationShortDescriptors(
                    descriptors, entry.lengthOfAllocationDescriptors, kBlock, 0, &table));
                break;
            case kAllocationLong:
                e.reset(new CEnumAllocationLongDescriptors(
                    descriptors, entry.lengthOfAllocationDescriptors, kBlock, 0, &table));
                break;
            default:
                // This one gets the whole entry and the offset of the data in it, not a pointer to
                // the descriptors.
                e.reset(new CEnumAllocationEmbeddedDescriptors(
                    root.data(), entry.lengthOfAllocationDescriptors, 0, rootBlock,
                    entry.headerSize() + entry.lengthOfExtendedAttributes));
        }
        ASSERT_TRUE(e->isValid());
        EXPECT_EQ(e->getLength(), entry.informationLength);
        // Whole blocks are read and the offset applied afterwards, so the same steps serve
        // embedded data, where the block read is the entry itself.
        std::vector<uint8_t> data(e->getBlockCount() * kBlock);
        table.lookup(e->getPartition())
            ->readBlocks(e->getPosition(), data.data(), e->getBlockCount());
        const uint8_t* fid = data.data() + e->getOffset();
        ASSERT_TRUE(verifyDescriptorTag(fid, size_t(e->getLength())));
        const auto parent = FileIdentifierDescriptor::decode(fid, size_t(e->getLength()));
        EXPECT_TRUE(parent.fileCharacteristics & kFileParent);
        // The root is its own parent, so the entry leads back to the ICB it was read from.
        EXPECT_EQ(parent.icb.location.block, rootBlock);
        EXPECT_FALSE(e->next());
    }
}

}  // namespace
