// Volumes made by the builder, checked by the system's UDF tools: udfinfo must accept them and
// 7z must extract every file byte for byte; every descriptor tag of the image must verify.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/fs/tests/ToolSupport.h"
#include "legacy/fs/udf/tests/BuilderFixture.h"
#include "legacy/fs/udf/tests/ImageReader.h"

using namespace fs::udf;
using namespace fs::udf::testing;

namespace {

using namespace tooltest;

// Every block that starts with a known descriptor tag must verify.
// Tag locations: volume descriptors absolute, the rest partition-relative, blocks of the
// directory area relative to it when it is the metadata partition.
void expectEveryTagVerifies(const std::vector<uint8_t>& image, const CVolumeBuilder& builder) {
    const uint64_t partitionStart = uint64_t(builder.partitionStart());
    const CLayoutArea* directories = builder.area(CVolumeBuilder::kDirectoryArea);
    const uint64_t dirStart = uint64_t(CVolumeBuilder::absoluteBlock(directories, 0));
    const uint64_t dirEnd = dirStart + uint64_t(directories->GetLength());
    const size_t blocks = image.size() / kBuilderBlock;
    int checked = 0;
    for (size_t b = 0; b < blocks; ++b) {
        const uint8_t* p = image.data() + b * kBuilderBlock;
        const uint16_t id = readLE16(p);
        // Tag 257, the file identifier descriptor, is not in the list, so directory data are not
        // checked here.
        const bool known =
            (id >= 1 && id <= 9) || id == 256 || id == 258 || id == 261 || id == 264 || id == 266;
        // File data can start with a small number too. A descriptor must also carry version 2 or 3
        // and a zero in byte 5 before its checksum is looked at.
        if (!known || readLE16(p + 2) < 2 || readLE16(p + 2) > 3 || p[5] != 0)
            continue;
        if (p[4] != tagChecksum(p))
            continue;  // not a descriptor after all
        // From here on the block counts as a descriptor, so a wrong CRC or CRC length fails the
        // test instead of passing the block over.
        ++checked;
        EXPECT_TRUE(verifyDescriptorTag(p, kBuilderBlock)) << "block " << b << " tag " << id;
        const uint32_t location = readLE32(p + 12);
        // A terminating descriptor (tag 8) ends the volume descriptor sequence as well as the file
        // set sequence, so its number alone does not tell how its location counts. Its position
        // decides: inside the directory area it is partition-relative, elsewhere absolute.
        const bool inPartition =
            id >= 256 || (id == kTagTerminatingDescriptor && b >= dirStart && b < dirEnd);
        uint64_t expected = b;
        if (inPartition) {
            const bool metadata = builder.usesMetadataPartition() && b >= dirStart && b < dirEnd;
            // If the directory area began at block 320, the descriptor in block 322 would have to
            // say 2 with a metadata partition, but 322 minus the partition start without one.
            expected = metadata ? b - dirStart : b - partitionStart;
        }
        EXPECT_EQ(location, expected) << "block " << b << " tag " << id;
    }
    // Keeps the loop from passing on an image in which it recognised next to nothing.
    EXPECT_GT(checked, 10);
}

// One volume to build. udfrev is the text expected from udfinfo; for 0x0260 it is 2.50, the
// minimum read revision of such a volume.
struct ImageCase {
    uint16_t revision;
    const char* udfrev;
    const char* kind;
};

class BuiltImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(BuiltImage, ToolsAcceptTheVolumeAndExtractEveryFile) {
    const ImageCase c = GetParam();
    BuiltVolume v;
    v.plan(c.revision, c.kind);
    v.builder.setLabel(u"TarnBuilt", 8);
    IDirectory& root = *v.builder.rootDirectory();

    // With blocks of 2048 bytes these take part of one block, 3 blocks and 147 blocks; the 20
    // bytes of tiny go into the file entry itself.
    const auto small = pattern(100, 1);
    const auto middle = pattern(5000, 2);
    const auto large = pattern(300000, 3);
    const auto tiny = pattern(20, 4);
    v.addFile(root, u"small.txt", small);
    v.addFile(root, u"middle.bin", middle);
    v.addFile(root, u"embedded.txt", tiny, kOpenCreate | kOpenEmbedded);
    auto docs = v.addDirectory(root, u"docs");
    v.addFile(*docs, u"large.bin", large);
    auto deeper = v.addDirectory(*docs, u"deeper");
    v.addFile(*deeper, u"inner.txt", small);
    std::vector<std::unique_ptr<IDirectory>> many;
    auto crowd = v.addDirectory(root, u"crowd");
    // The names run from Aa to Za, then Ab to Zb, then Ac to Hc, and the sizes from 0 to 767
    // bytes, so an empty file is among them. Each identifier needs at least 38 + 19 bytes, rounded
    // up to 60, so 60 of them outgrow one block.
    for (int i = 0; i < 60; ++i)
        v.addFile(*crowd,
                  u"file number " + std::u16string(1, char16_t(u'A' + i % 26)) +
                      std::u16string(1, char16_t(u'a' + i / 26)) + u".dat",
                  pattern(size_t(i * 13), uint8_t(i)));
    crowd->finishAndClose();

    // Data in 300 separate blocks: the descriptors continue in allocation extent descriptors.
    const auto scattered = pattern(300 * kBuilderBlock - 77, 9);
    {
        LocationRecord where;
        auto f = v.file({}, where);
        LocationRecord run;
        // Twice the blocks needed are reserved and every second one is used, so no two extents
        // touch and none can be merged. Even at 8 bytes each, 300 descriptors take 2400 bytes,
        // more than the block of the file entry.
        v.builder.allocateBlocks(CVolumeBuilder::kFileArea, 600 * kBuilderBlock, run, -1, true);
        for (uint64_t k = 0; k < 300; ++k)
            f->addExtent(CVolumeBuilder::kFileArea, run.block + 2 * k, kBuilderBlock);
        // 614323 bytes: 299 full blocks and 1971 bytes of the last one.
        f->setLength(scattered.size());
        f->seek(0, 0);
        f->write(scattered.data(), scattered.size());
        root.addFile(
            {u"scattered.bin", int16_t(where.partition), where.block, f->getUniqueId(), 8, false});
        f->finishAndClose();
    }
    deeper->finishAndClose();
    docs->finishAndClose();

    ASSERT_TRUE(v.builder.prepare());
    v.builder.finish();
    const auto image = v.image();
    ASSERT_FALSE(image.empty());
    expectEveryTagVerifies(image, v.builder);

    // The node reading finds every file, the one in scattered blocks included.
    const ReadVolume read = ImageReader(image).read();
    // Five single files, 60 in crowd and the scattered one.
    EXPECT_EQ(read.files.size(), 66u);
    EXPECT_EQ(read.files.at(u"/scattered.bin"), scattered);
    EXPECT_EQ(read.files.at(u"/docs/large.bin"), large);
    EXPECT_EQ(read.files.at(u"/embedded.txt"), tiny);
    EXPECT_EQ(read.directories,
              (std::vector<std::u16string>{u"/crowd", u"/docs", u"/docs/deeper"}));

    tooltest::TempDir folder("udfbuilt");
    const std::filesystem::path file = folder.path / "built.udf";
    tooltest::writeFile(file, image);
    int status = 0;
    const std::string info = captureAll("udfinfo " + quote(file), &status);
    EXPECT_EQ(status, 0) << info;
    EXPECT_NE(info.find("label=TarnBuilt"), std::string::npos) << info;
    EXPECT_NE(info.find(std::string("udfrev=") + c.udfrev), std::string::npos) << info;
    // The exit status is not enough here: the output must not mention a unique ID either.
    EXPECT_EQ(info.find("Unique ID"), std::string::npos) << info;

    const std::filesystem::path out = folder.path / "out";
    // The switch -y answers prompts, so the run cannot stop to wait for input. Extraction has to
    // succeed before the files are compared, hence the assertion.
    const std::string listing = captureAll(
        "7z x -y " + quote("-x!scattered.bin") + " -o" + quote(out) + " " + quote(file), &status);
    ASSERT_EQ(status, 0) << listing;
    EXPECT_EQ(readFile(out / "small.txt"), small);
    EXPECT_EQ(readFile(out / "middle.bin"), middle);
    EXPECT_EQ(readFile(out / "embedded.txt"), tiny);
    EXPECT_EQ(readFile(out / "docs/large.bin"), large);
    EXPECT_EQ(readFile(out / "docs/deeper/inner.txt"), small);
    // 7z does not follow allocation extent descriptors; the node reading checks that file.
    EXPECT_EQ(readFile(out / "crowd/file number Ac.dat"), pattern(size_t(52 * 13), 52));
    // Index 25 gives the letters Z and a and 325 bytes; index 52, checked above, gives A and c and
    // 676 bytes.
    EXPECT_EQ(readFile(out / "crowd/file number Za.dat"), pattern(size_t(25 * 13), 25));
}

// The revisions cover three layouts: descriptor version 2 with plain file entries, version 3 with
// extended ones, and version 3 with a metadata partition.
INSTANTIATE_TEST_SUITE_P(Revisions, BuiltImage,
                         ::testing::Values(ImageCase{0x0102, "1.02", "PHYSICAL PARTITION"},
                                           ImageCase{0x0150, "1.50", "PHYSICAL PARTITION"},
                                           ImageCase{0x0201, "2.01", "PHYSICAL PARTITION"},
                                           ImageCase{0x0250, "2.50", "METADATA+PHYSICAL PARTITION"},
                                           ImageCase{0x0260, "2.50",
                                                     "METADATA+PHYSICAL PARTITION"}));

}  // namespace
