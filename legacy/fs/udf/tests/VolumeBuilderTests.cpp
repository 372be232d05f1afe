// The UDF builder: planning, allocation, addresses, scratch blocks, and the volume descriptors
// the finishing pass writes.

#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "legacy/fs/udf/tests/BuilderFixture.h"

using namespace fs::udf;
using namespace fs::udf::testing;

namespace {

// Looks at direct children only and returns null if none has the name. The parent keeps ownership,
// so the pointer lasts no longer than the builder's areas.
CLayoutArea* child(CLayoutArea* parent, const std::string& name) {
    for (const auto& c : parent->GetChildren())
        if (name == c->GetName())
            return c.get();
    return nullptr;
}

// The descriptor sequence takes 16 blocks, from 20 to 36 or from 0 to 16. Leaving out the system
// area moves it and the integrity sequence forward, but the anchor stays at block 256, where
// readers look for it.
TEST(VolumeBuilderPlan, PlacesTheVolumeAreas) {
    struct Case {
        const char* what;
        uint32_t options;
        int64_t systemArea, recognition, sequence, integrity;
    } cases[] = {
        {"with the system area", kPlanRequired | kPlanVolumeRecognition, 0, 16, 20, 36},
        {"without it", kPlanRequired, -1, -1, 0, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuiltVolume v;
        v.plan(0x0150, "PHYSICAL PARTITION", 32, c.options);
        CLayoutArea* volume = v.builder.area(CVolumeBuilder::kVolumeArea);
        EXPECT_STREQ(volume->GetName(), "VOLUME");
        auto startOf = [&](const char* name) {
            CLayoutArea* a = child(volume, name);
            // Returns -1 for an area that wasn't planned, the value the table uses for absent
            // areas.
            return a ? a->GetStart() : -1;
        };
        EXPECT_EQ(startOf("SYSTEMAREA"), c.systemArea);
        EXPECT_EQ(startOf("VOLREC"), c.recognition);
        EXPECT_EQ(startOf("VOLDESCSEQ"), c.sequence);
        EXPECT_EQ(startOf("INTEGRITYSEQ"), c.integrity);
        EXPECT_EQ(startOf("ANCHOR256"), 256);
        // One anchor at block 256 and 64 in the group that closes the volume.
        ASSERT_EQ(v.builder.anchorAreas().size(), 65u);
        EXPECT_STREQ(v.builder.anchorAreas()[0]->GetName(), "ANCHOR256");
        EXPECT_STREQ(v.builder.anchorAreas()[64]->GetName(), "ANCHOR N-256");
        // With a single physical partition, these three areas are addressed through partition map
        // 0.
        for (int32_t i : {0, 1, 2})
            EXPECT_EQ(v.builder.partitionReference(i), 0);
        // The partition begins right after the anchor at 256. Directory and file areas share that
        // start because nothing has been placed in them yet.
        EXPECT_EQ(v.builder.area(CVolumeBuilder::kDirectoryArea)->GetStart(), 257);
        EXPECT_EQ(v.builder.area(CVolumeBuilder::kFileArea)->GetStart(), 257);
        EXPECT_FALSE(v.builder.usesMetadataPartition());
    }
}

TEST(VolumeBuilderPlan, MetadataPartitionLeavesAGapAndTranslatesTheDirectoryArea) {
    BuiltVolume v;
    v.plan(0x0250, "METADATA+PHYSICAL PARTITION", 16);
    EXPECT_TRUE(v.builder.usesMetadataPartition());
    // The 32 blocks between the partition's start at 257 and the directory area at 289 are the
    // gap, which has room for the metadata file's entry.
    EXPECT_EQ(v.builder.area(CVolumeBuilder::kDirectoryArea)->GetStart(), 257 + 32);
    EXPECT_EQ(v.builder.partitionReference(CVolumeBuilder::kDirectoryArea), 1);
    // The metadata file's entry takes the first block at the partition start.
    EXPECT_NE(v.builder.area(CVolumeBuilder::kPhysicalArea)->GetContent()->GetBlockFlags(257) &
                  fs::kBlockInUse,
              0u);
    // Block 5 of the directory area is block 5 of the metadata partition, reference 1. The file
    // area also starts at 289 here, so its block 5 is 289 + 5 - 257 = 37 in the physical
    // partition. Blocks of the physical area count from the start of the volume, hence 300 - 257 =
    // 43.
    EXPECT_EQ(v.builder.toPartitionAddress(CVolumeBuilder::kDirectoryArea, 5), (Location{1, 5}));
    EXPECT_EQ(v.builder.toPartitionAddress(CVolumeBuilder::kFileArea, 5), (Location{0, 37}));
    EXPECT_EQ(v.builder.toPartitionAddress(CVolumeBuilder::kPhysicalArea, 300), (Location{0, 43}));
    // The bases are absolute: the metadata partition starts where the directory area does, the
    // physical one at 257.
    EXPECT_EQ(v.builder.partitionBase(CVolumeBuilder::kDirectoryArea), 289);
    EXPECT_EQ(v.builder.partitionBase(CVolumeBuilder::kFileArea), 257);
}

TEST(VolumeBuilderPlan, RefusesWhatItCannotBuild) {
    {
        BuiltVolume v;
        // The exception leaves a partly planned builder behind, as the next check shows.
        EXPECT_THROW(v.plan(0x0150, "SPARABLE PARTITION"), fs::CUnsupported);
        // The descriptor areas were made before the kind was looked at.
        EXPECT_NE(child(v.builder.area(CVolumeBuilder::kVolumeArea), "VOLDESCSEQ"), nullptr);
    }
    {
        BuiltVolume v;
        // Planning also refuses options without kPlanRequired.
        EXPECT_THROW(v.plan(0x0150, "PHYSICAL PARTITION", 32, kPlanVolumeRecognition),
                     fs::CUnsupported);
    }
    CVolumeBuilder builder;
    std::vector<uint8_t> use(65, 1);
    // The limit is 64 bytes inclusive, and no plan is needed for the check.
    EXPECT_THROW(builder.setImplementationUse(use.data(), 65), fs::CUnsupported);
    EXPECT_NO_THROW(builder.setImplementationUse(use.data(), 64));
}

TEST(VolumeBuilder, UniqueIdsAfterPlanningStartAt16) {
    BuiltVolume v;
    v.plan(0x0102);
    // The root directory has id 0, and the ids handed out afterwards begin at 16. A call returns
    // the current id and moves on.
    EXPECT_EQ(v.builder.rootDirectory()->getUniqueId(), 0u);
    EXPECT_EQ(v.builder.nextUniqueId(), 16u);
    EXPECT_EQ(v.builder.nextUniqueId(), 17u);
}

TEST(VolumeBuilder, AllocatesExtentsOfBoundedLength) {
    BuiltVolume v;
    v.plan(0x0102);
    // A length of 0 yields an iterator with no extent at all, not one of length 0.
    EXPECT_FALSE(v.builder.allocateExtents(CVolumeBuilder::kFileArea, 0)->isValid());
    // An extent length has 30 bits, so the longest extent of whole blocks is 2^30 - 2048 =
    // 1073739776 bytes. Two of them cover 2147479552 of the 2147483648 bytes asked for, which
    // leaves 4096.
    auto extents = v.builder.allocateExtents(CVolumeBuilder::kFileArea, uint64_t(1) << 31);
    std::vector<uint64_t> lengths;
    uint64_t expectedFirst = extents->getPosition();
    for (; extents->isValid(); extents->next()) {
        lengths.push_back(extents->getLength());
        // Each extent must start where the one before ended, so the split costs no blocks and the
        // data stay contiguous.
        EXPECT_EQ(extents->getPosition(), expectedFirst);
        expectedFirst += extents->getBlockCount();
    }
    EXPECT_EQ(lengths, (std::vector<uint64_t>{1073739776, 1073739776, 4096}));
    // The blocks are taken: the next run starts behind them.
    LocationRecord next;
    v.builder.allocateBlocks(CVolumeBuilder::kFileArea, 1, next, -1, false);
    EXPECT_GE(next.block, expectedFirst);
    // Releasing has to bring the block's flags back to exactly kBlockFree, with no other bit left
    // set.
    v.builder.releaseBlocks(CVolumeBuilder::kFileArea, next.block, 1);
    EXPECT_EQ(
        v.builder.area(CVolumeBuilder::kFileArea)->GetContent()->GetBlockFlags(int64_t(next.block)),
        uint32_t(fs::kBlockFree));
}

TEST(VolumeBuilder, ScratchBlocksBelongToTheirThread) {
    BuiltVolume v;
    v.plan(0x0102);
    uint8_t* mine = v.builder.scratchBlock();
    // Repeated calls in one thread return the same block, so a second call doesn't give a second
    // buffer: its user overwrites what the first one put there.
    EXPECT_EQ(v.builder.scratchBlock(), mine);
    std::set<uint8_t*> others;
    for (int i = 0; i < 3; ++i) {
        // Joined at once, so the threads run one after another, and the locals captured by
        // reference outlive them.
        std::thread([&] {
            uint8_t* block = v.builder.scratchBlock();
            block[0] = 1;  // a whole block to use
            block[kBuilderBlock - 1] = 1;
            EXPECT_EQ(v.builder.scratchBlock(), block);
            // Compared with the main thread's block only, whose thread is still running; the three
            // threads are not compared with each other.
            EXPECT_NE(block, mine);
        }).join();
    }
    EXPECT_EQ(v.builder.scratchBlock(), mine);
}

// ---------------------------------------------------------------------------------------------
// Finished volumes

struct Finished {
    // Kept beside the image because start looks up the planned areas in the builder, while block
    // reads the finished bytes.
    BuiltVolume v;
    std::vector<uint8_t> image;
    const uint8_t* block(int64_t b) const { return image.data() + size_t(b) * kBuilderBlock; }
    int64_t blocks() const { return int64_t(image.size() / kBuilderBlock); }
    // Gives the absolute block at which a direct child of the volume area begins; the name must be
    // one that was planned.
    int64_t start(const char* name) {
        return CVolumeBuilder::absoluteBlock(
            child(v.builder.area(CVolumeBuilder::kVolumeArea), name), 0);
    }
};

// Runs the builder in the order it needs: plan, label and access type, files, prepare, finish, and
// only then the image is taken.
std::unique_ptr<Finished> finished(uint16_t revision, const char* kind, uint32_t accessType = 1,
                                   std::u16string label = u"Label", uint8_t compression = 8) {
    auto f = std::make_unique<Finished>();
    f->v.plan(revision, kind);
    f->v.builder.setLabel(label, compression);
    f->v.builder.setAccessType(accessType);
    // The one file here, next to the root directory, accounts for the counts of one file and one
    // directory checked later.
    f->v.addFile(*f->v.builder.rootDirectory(), u"a.txt", pattern(3000, 1));
    // EXPECT instead of ASSERT, because ASSERT returns without a value and can't be used in a
    // function that returns one.
    EXPECT_TRUE(f->v.builder.prepare());
    f->v.builder.finish();
    f->image = f->v.image();
    return f;
}

// A metadata map adds 64 bytes to the logical volume descriptor, 430 + 64 = 494. A second
// partition adds one 4-byte entry to each of the two integrity tables, 118 + 8 = 126.
TEST(VolumeBuilderFinish, DescriptorsFollowThePartitionKind) {
    struct Case {
        const char* what;
        uint16_t revision;
        const char* kind;
        uint32_t accessType;
        uint16_t lvdCrcLength;
        size_t partitions;
        uint16_t lvidCrcLength;
        bool bitmap;
    } cases[] = {
        {"physical", 0x0201, "PHYSICAL PARTITION", 1, 430, 1, 118, false},
        {"metadata, read-only", 0x0250, "METADATA+PHYSICAL PARTITION", 1, 494, 2, 126, false},
        {"metadata, rewritable", 0x0250, "METADATA+PHYSICAL PARTITION", 4, 494, 2, 126, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto f = finished(c.revision, c.kind, c.accessType);
        const int64_t sequence = f->start("VOLDESCSEQ");
        // The builder's order within the sequence is fixed: block 0 is the primary volume
        // descriptor, 1 the logical volume, 3 the partition and 4 the implementation use
        // descriptor. These tests address them by that position.
        const uint8_t* lvdBytes = f->block(sequence + 1);
        ASSERT_TRUE(verifyDescriptorTag(lvdBytes, kBuilderBlock));
        EXPECT_EQ(readLE16(lvdBytes + DescriptorTag::kCrcLengthOffset), c.lvdCrcLength);
        const auto lvd = LogicalVolumeDescriptor::decode(lvdBytes, kBuilderBlock);
        ASSERT_EQ(lvd.partitionMaps.size(), c.partitions);
        const uint8_t* lvidBytes = f->block(f->start("INTEGRITYSEQ"));
        ASSERT_TRUE(verifyDescriptorTag(lvidBytes, kBuilderBlock));
        EXPECT_EQ(readLE16(lvidBytes + DescriptorTag::kCrcLengthOffset), c.lvidCrcLength);
        const auto lvid = LogicalVolumeIntegrityDescriptor::decode(lvidBytes, kBuilderBlock);
        // The free space and size tables start at byte 80 with 4 bytes per partition each, so the
        // implementation use begins at 88 or 96.
        EXPECT_EQ(lvid.implementationUseOffset(), 80 + 8 * c.partitions);
        EXPECT_EQ(lvid.numberOfFiles, 1u);
        EXPECT_EQ(lvid.numberOfDirectories, 1u);
        EXPECT_EQ(lvid.implementationIdentifier.text(), "*QUILMONT");
        const auto pd = PartitionDescriptor::decode(f->block(sequence + 3), kBuilderBlock);
        EXPECT_EQ(lvid.sizeTable[0], pd.length);
        if (c.partitions == 2) {
            EXPECT_EQ(lvid.sizeTable[1],
                      uint32_t(f->v.builder.area(CVolumeBuilder::kDirectoryArea)->GetLength()));
            const PartitionMap& map = lvd.partitionMaps[1];
            EXPECT_TRUE(map.isMetadata());
            if (c.bitmap) {
                // 0xFFFFFFFF stands for no bitmap file. The test stops on it, since it would
                // otherwise be used as a block number.
                ASSERT_NE(map.metadataBitmapFileLocation, 0xFFFFFFFFu);
                const uint8_t* entry =
                    f->block(int64_t(pd.startingLocation + map.metadataBitmapFileLocation));
                EXPECT_EQ(entry[ExtendedFileEntry::kIcbTag + IcbTag::kFileTypeOffset],
                          kFileTypeMetadataBitmap);
                // Reads the first allocation descriptor right after the entry's header: a 4-byte
                // length, then the position at offset 4. The position is relative to the physical
                // partition.
                const uint32_t sbdBlock = readLE32(entry + ExtendedFileEntry::kHeaderSize + 4);
                const uint8_t* sbd = f->block(int64_t(pd.startingLocation + sbdBlock));
                EXPECT_EQ(tagIdentifierOf(sbd), kTagSpaceBitmapDescriptor);
                EXPECT_TRUE(verifyDescriptorTag(sbd, kBuilderBlock));
                // One bit for each block of the metadata partition, whose size is the second entry
                // of the size table.
                EXPECT_EQ(SpaceBitmapDescriptor::decode(sbd, kBuilderBlock).numberOfBits,
                          lvid.sizeTable[1]);
            } else {
                EXPECT_EQ(map.metadataBitmapFileLocation, 0xFFFFFFFFu);
            }
            // The metadata file and its mirror must both span the whole metadata partition, so
            // their length in bytes is its block count times the block size.
            for (uint32_t location : {map.metadataFileLocation, map.metadataMirrorFileLocation}) {
                const uint8_t* entry = f->block(int64_t(pd.startingLocation + location));
                EXPECT_TRUE(verifyDescriptorTag(entry, kBuilderBlock));
                EXPECT_EQ(readLE64(entry + ExtendedFileEntry::kInformationLength),
                          uint64_t(lvid.sizeTable[1]) * kBuilderBlock);
            }
        }
    }
}

TEST(VolumeBuilderFinish, ReserveSequenceMatchesTheMainOneAndAnchorsCloseTheImage) {
    auto f = finished(0x0201, "PHYSICAL PARTITION");
    const int64_t main = f->start("VOLDESCSEQ");
    const int64_t last = f->blocks() - 1;
    const auto anchor = AnchorVolumeDescriptorPointer::decode(f->block(256), kBuilderBlock);
    // The extent covers the 16 planned blocks, 16 * 2048 = 32768 bytes, and not just the six
    // descriptors compared below.
    EXPECT_EQ(anchor.mainSequence, (ExtentAd{16 * uint32_t(kBuilderBlock), uint32_t(main)}));
    const int64_t reserve = anchor.reserveSequence.location;
    EXPECT_GT(reserve, main);
    for (int64_t k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        std::vector<uint8_t> a(f->block(main + k), f->block(main + k) + kBuilderBlock);
        std::vector<uint8_t> b(f->block(reserve + k), f->block(reserve + k) + kBuilderBlock);
        EXPECT_TRUE(verifyDescriptorTag(b.data(), b.size()));
        EXPECT_EQ(readLE32(b.data() + 12), uint32_t(reserve + k));
        // The copies lie at different blocks, so the location differs and with it the checksum at
        // byte 4, which covers the tag. Both are cleared before comparing. The CRC covers only the
        // body and must agree as it is.
        for (auto* d : {&a, &b}) {
            (*d)[4] = 0;
            writeLE32(d->data() + 12, 0);
        }
        EXPECT_EQ(a, b);
    }
    // The anchor group ends the image: its anchors cover N - 287 to N - 224.
    for (int64_t b = last - 287; b <= last - 224; ++b) {
        ASSERT_EQ(tagIdentifierOf(f->block(b)), kTagAnchorVolumeDescriptorPointer) << b;
        EXPECT_TRUE(verifyDescriptorTag(f->block(b), kBuilderBlock));
        EXPECT_EQ(readLE32(f->block(b) + 12), uint32_t(b));
        EXPECT_EQ(AnchorVolumeDescriptorPointer::decode(f->block(b), kBuilderBlock)
                      .reserveSequence.location,
                  uint32_t(reserve));
    }
    EXPECT_NE(tagIdentifierOf(f->block(last - 223)), kTagAnchorVolumeDescriptorPointer);
    // The 16 blocks of the reserve sequence end directly before the first anchor of the closing
    // group.
    EXPECT_EQ(reserve + 16, last - 287);
}

TEST(VolumeBuilderFinish, LongLabelsAreCutToTheirFields) {
    // Forty characters outside Latin-1, which need the 16-bit form that the 16 in the next line
    // selects.
    const std::u16string label(40, u'\u0416');
    auto f = finished(0x0201, "PHYSICAL PARTITION", 1, label, 16);
    const int64_t main = f->start("VOLDESCSEQ");
    const auto pvd = PrimaryVolumeDescriptor::decode(f->block(main), kBuilderBlock);
    // The primary volume descriptor keeps 14 of the 40 characters. The logical volume fields
    // further down could hold 62, so substr(0, 62) is the whole label and nothing is cut there.
    EXPECT_EQ(pvd.volumeIdentifier.text, label.substr(0, 14));
    EXPECT_EQ(pvd.volumeSetIdentifier.text.size(), 16u);
    const auto lvd = LogicalVolumeDescriptor::decode(f->block(main + 1), kBuilderBlock);
    EXPECT_EQ(lvd.logicalVolumeIdentifier.text, label.substr(0, 62));
    const auto iuvd = ImplementationUseVolumeDescriptor::decode(f->block(main + 4), kBuilderBlock);
    EXPECT_EQ(iuvd.logicalVolumeIdentifier.text, label.substr(0, 62));
}

TEST(VolumeBuilderFinish, ImplementationUseReachesThePrimaryVolumeDescriptor) {
    BuiltVolume v;
    v.plan(0x0201);
    ASSERT_TRUE(v.builder.prepare());
    const std::vector<uint8_t> use{1, 2, 3, 4};
    // Set after prepare on purpose: the bytes are still picked up, because the volume descriptors
    // are written by finish. A call after finish would come too late for this image.
    v.builder.setImplementationUse(use.data(), use.size());
    v.builder.finish();
    const auto image = v.image();
    const uint8_t* pvd =
        image.data() + size_t(CVolumeBuilder::absoluteBlock(
                           child(v.builder.area(CVolumeBuilder::kVolumeArea), "VOLDESCSEQ"), 0)) *
                           kBuilderBlock;
    EXPECT_TRUE(verifyDescriptorTag(pvd, kBuilderBlock));
    // The implementation use field begins at byte 420 and is 64 bytes long, which is why
    // setImplementationUse refuses 65. The part behind the four given bytes stays zero.
    EXPECT_EQ(std::vector<uint8_t>(pvd + 420, pvd + 424), use);
    EXPECT_EQ(pvd[424], 0);
}

}  // namespace
