// UDF directories of the builder: the parent entry, entry order, the block layout of the
// identifier descriptors and their translation at finishing.

#include <gtest/gtest.h>

#include "legacy/fs/udf/tests/BuilderFixture.h"

using namespace fs::udf;
using namespace fs::udf::testing;

namespace {

constexpr int32_t kDir = CVolumeBuilder::kDirectoryArea;

// Allocates one block of the directory area for the directory's own ICB and opens the directory
// there. The caller gets the location back through where, so it can find the ICB later.
std::unique_ptr<IDirectory> newDirectory(BuiltVolume& v, LocationRecord& where) {
    v.builder.allocateBlocks(kDir, kBuilderBlock, where, -1, true);
    auto d = v.builder.createDirectory();
    d->open(where.partition, where.block, kOpenCreate);
    return d;
}

// The directory's data as recorded.
std::vector<uint8_t> dataOf(IDirectory& d) {
    std::vector<uint8_t> bytes(d.getLength());
    d.seek(0, 0);
    d.read(bytes.data(), bytes.size());
    return bytes;
}

TEST(Directory, ANewDirectoryHoldsItsParentEntry) {
    for (uint16_t revision : {uint16_t(0x0102), uint16_t(0x0201)}) {
        SCOPED_TRACE(revision);
        BuiltVolume v;
        v.plan(revision);
        LocationRecord where;
        auto d = newDirectory(v, where);
        ASSERT_EQ(d->getEntryCount(), 1u);
        const auto& parent = d->getEntryDescriptor(0);
        // An identifier descriptor has 38 fixed bytes; with no name and no implementation use it
        // is rounded up to a multiple of four, which gives 40.
        EXPECT_EQ(parent.size(), 40u);
        // Byte 18 holds the file characteristics: 0x0B is the hidden, directory and parent bits, 1
        // + 2 + 8.
        EXPECT_EQ(parent[18], 0x0B);
        // No parent was given, so the entry points back at the directory's own ICB.
        EXPECT_EQ(d->getParentIcb(), where);
        EXPECT_EQ(d->getEntryName(0), u"");
        d->finish();
        EXPECT_EQ(d->getLength(), 40u);
        const uint8_t* e = v.builder.area(kDir)->GetContent()->GetBlockData(int64_t(where.block));
        EXPECT_EQ(e[16 + IcbTag::kFileTypeOffset], kFileTypeDirectory);
    }
}

TEST(Directory, EntriesSortByRecordedIdentifierThenVersion) {
    BuiltVolume v;
    v.plan(0x0102);
    LocationRecord where;
    auto d = newDirectory(v, where);
    struct Child {
        std::u16string name;
        uint8_t compression;
        uint16_t version;
    } children[] = {{u"b", 8, 1},  {u"A", 16, 1},   {u"a", 8, 1},   {u"A", 8, 1},
                    {u"ab", 8, 1}, {u"same", 8, 3}, {u"same", 8, 2}};
    // Versions are set through the index addFile() returned, before sortEntries() moves the
    // entries.
    for (const Child& c : children) {
        const size_t i = d->addFile({c.name, kDir, 100, 0, c.compression, false});
        d->setEntryVersion(i, c.version);
    }
    d->sortEntries();
    std::vector<std::u16string> names;
    std::vector<uint16_t> versions;
    for (size_t i = 0; i < d->getEntryCount(); ++i) {
        names.push_back(d->getEntryName(i));
        versions.push_back(d->getEntryVersion(i));
    }
    // The recorded identifier begins with its compression byte, 8 or 16, so the 16-bit A sorts
    // after the 8-bit names, even after same. The parent entry keeps index 0, and the two entries
    // called same are ordered by version, 2 before 3.
    EXPECT_EQ(names,
              (std::vector<std::u16string>{u"", u"A", u"a", u"ab", u"b", u"same", u"same", u"A"}));
    EXPECT_EQ(versions[5], 2);
    EXPECT_EQ(versions[6], 3);
    EXPECT_EQ(d->getEntryDescriptor(7)[38], 16);
}

TEST(Directory, NoEntryCrossesABlockBoundary) {
    BuiltVolume v;
    v.plan(0x0102);
    LocationRecord where;
    auto d = newDirectory(v, where);
    // 60-byte descriptors: the parent and 32 children fill the first block, the 32nd padded.
    for (int i = 0; i < 40; ++i) {
        // The letter counts tens and the digit units, child-A0 to child-D9, so sorting keeps the
        // order of insertion and child i stays at index i + 1.
        std::u16string name = u"child-" + std::u16string(1, char16_t(u'A' + i / 10)) +
                              std::u16string(1, char16_t(u'0' + i % 10)) + u"-name-of-21";
        name.resize(21, u'x');
        d->addFile({name, kDir, uint64_t(100 + i), uint64_t(16 + i), 8, false});
    }
    ASSERT_EQ(d->getEntryDescriptor(1).size(), 60u);
    d->finish();
    // The parent and 32 children take 40 + 32 * 60 = 1960 bytes, leaving 88. One more child would
    // end at 2020 and leave 28, too little for the 32-byte entity identifier that begins the
    // padding, so entry 32 takes the 88 bytes as implementation use and the next child opens the
    // second block.
    const auto& padded = d->getEntryDescriptor(32);
    EXPECT_EQ(readLE16(padded.data() + 36), 88u);
    EXPECT_EQ(padded.size(), 148u);
    // Implementation use lies between the fixed part and the name, so the name moves 88 bytes
    // further on.
    EXPECT_EQ(EntityId::decode(padded.data() + 38).text(), "*QUILMONT");
    EXPECT_EQ(d->getEntryName(32).substr(0, 8), u"child-D1");  // the name survives the resize
    EXPECT_EQ(d->getLength(), kBuilderBlock + 8 * 60);
    const auto data = dataOf(*d);
    EXPECT_EQ(readLE16(data.data() + kBuilderBlock), kTagFileIdentifierDescriptor);
    EXPECT_EQ(data[kBuilderBlock + 38], 8);
}

TEST(Directory, AnEntryThatWouldFillTheBlockExactlyMovesOn) {
    BuiltVolume v;
    v.plan(0x0102);
    LocationRecord where;
    auto d = newDirectory(v, where);
    // Six 296-byte entries leave 232 bytes after the parent: exactly one 232-byte entry.
    for (int i = 0; i < 6; ++i)
        d->addFile({u"a" + std::u16string(253, char16_t(u'0' + i)), kDir, 100, 0, 8, false});
    // The compression byte and 193 characters make 38 + 194 = 232 bytes, just what is left.
    d->addFile({u"z" + std::u16string(192, u'z'), kDir, 100, 0, 8, false});
    ASSERT_EQ(d->getEntryDescriptor(7).size(), 232u);
    d->finish();
    // The exact fit is not used: the entry before it grows by the 232 free bytes and the last
    // entry starts the next block.
    EXPECT_EQ(d->getEntryDescriptor(6).size(), 296u + 232u);
    EXPECT_EQ(d->getLength(), kBuilderBlock + 232);
    const auto data = dataOf(*d);
    EXPECT_EQ(data[kBuilderBlock + 38], 8);
    EXPECT_EQ(data[kBuilderBlock + 39], 'z');
}

TEST(Directory, ChildrenCountInTheBuilderAndTheLinkCount) {
    BuiltVolume v;
    v.plan(0x0201);
    IDirectory& root = *v.builder.rootDirectory();
    EXPECT_EQ(root.getLinkCount(), 1);
    auto sub = v.addDirectory(root, u"sub");
    // The new directory's parent entry refers to root, which adds one link.
    EXPECT_EQ(root.getLinkCount(), 2);
    v.addFile(*sub, u"f", pattern(10, 1));
    EXPECT_EQ(v.builder.directoryCount(), 2u);
    EXPECT_EQ(v.builder.fileCount(), 1u);
    sub->renameEntry(1, u"renamed-to-a-longer-name", 16);
    EXPECT_EQ(sub->getEntryName(1), u"renamed-to-a-longer-name");
    // The 24 characters at two bytes each plus the compression byte give an identifier of 49
    // bytes.
    EXPECT_EQ(sub->getEntryDescriptor(1).size(), fileIdentifierDescriptorSize(49, 0));
    EXPECT_THROW(sub->reserveEntries(size_t(1) << 30), std::length_error);
}

// After the final pass every identifier's ICB holds a partition address and its tag verifies;
// one added with a final address keeps it and loses the marker.
TEST(Directory, FinishingTranslatesTheIdentifierDescriptors) {
    BuiltVolume v;
    v.plan(0x0250, "METADATA+PHYSICAL PARTITION");
    IDirectory& root = *v.builder.rootDirectory();
    auto sub = v.addDirectory(root, u"sub");
    root.addFile({u"final", 7, 1234, 99, 8, true});
    const LocationRecord subAt = sub->getLocation();
    sub->finishAndClose();
    ASSERT_TRUE(v.builder.prepare());
    v.builder.finish();

    const LocationRecord rootAt = v.builder.rootLocation();
    // At this revision the ICB is an extended file entry whose first short descriptor follows the
    // header directly, so its position is the block with the root's identifiers.
    const uint64_t dataBlock =
        Short_ad::decode(v.builder.area(kDir)->GetContent()->GetBlockData(int64_t(rootAt.block)) +
                         ExtendedFileEntry::kHeaderSize)
            .position;
    const uint8_t* block = v.builder.area(kDir)->GetContent()->GetBlockData(int64_t(dataBlock));
    ASSERT_NE(block, nullptr);
    size_t pos = 0;
    std::vector<FileIdentifierDescriptor> fids;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(verifyDescriptorTag(block + pos, kBuilderBlock - pos)) << i;
        // Bytes 12 to 15 of a tag record the block it lies in, the same for all three since they
        // share the first data block.
        EXPECT_EQ(readLE32(block + pos + 12), dataBlock);
        fids.push_back(FileIdentifierDescriptor::decode(block + pos, kBuilderBlock - pos));
        pos += fids.back().size();
    }
    // The builder's area number has become partition reference 1; the block number is unchanged.
    EXPECT_EQ(fids[0].icb.location, (LbAddr{uint32_t(rootAt.block), 1}));
    EXPECT_EQ(fids[1].name(), u"final");
    EXPECT_EQ(fids[1].fileCharacteristics, 0);
    EXPECT_EQ(fids[1].icb.location, (LbAddr{1234, 7}));
    EXPECT_EQ(fids[2].name(), u"sub");
    EXPECT_EQ(fids[2].icb.location, (LbAddr{uint32_t(subAt.block), 1}));
}

}  // namespace
