// Reads volumes made by the system's own UDF formatter (mkudffs) and checks every descriptor
// tag, the decoded fields, and that finishing and encoding reproduce the recorded bytes.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "legacy/fs/udf/Descriptors.h"
#include "legacy/fs/udf/tests/UdfImageFixture.h"

using namespace fs::udf;
using fs::udf::testing::UdfImage;

namespace {

// Block size for the whole test. The image is formatted with 2048-byte blocks, so block 16 begins
// at byte 32768, where the volume recognition sequence starts.
constexpr size_t kBlock = 2048;

// Clears what finishing writes and finishes again: the result must be the recorded bytes.
void expectFinishingReproduces(const uint8_t* recorded, size_t length, uint32_t location) {
    // Works on a copy because the recorded bytes are also the expected result. Bytes 8 and 9 hold
    // the CRC, 4 the tag checksum and 12 to 15 the location. The CRC length at bytes 10 and 11
    // stays, since finishing needs it to know how much to cover.
    std::vector<uint8_t> copy(recorded, recorded + length);
    copy[4] = 0;
    copy[8] = copy[9] = 0;
    writeLE32(&copy[12], 0);
    finishDescriptorTag(copy.data(), copy.size(), location);
    EXPECT_EQ(0, std::memcmp(copy.data(), recorded, length))
        << "tag identifier " << readLE16(recorded);
}

// Encodes the decoded descriptor again and finishes it: the result must be the recorded bytes.
template <class D>
void expectEncodingReproduces(const D& decoded, const uint8_t* recorded, size_t length,
                              uint32_t location, const DescriptorVersioning& v) {
    // Starts from zeros, so a recorded byte that encode doesn't write matches only if it is zero
    // too. This compares the body as well, where expectFinishingReproduces tests the tag alone.
    std::vector<uint8_t> copy(kBlock, 0);
    decoded.encode(copy.data(), copy.size(), v);
    finishDescriptorTag(copy.data(), copy.size(), location);
    EXPECT_EQ(0, std::memcmp(copy.data(), recorded, length))
        << "tag identifier " << readLE16(recorded);
}

// One revision in two spellings: the text handed to the formatter and the two-byte number stored
// in descriptors, so "2.01" goes with 0x0201.
struct Revision {
    const char* option;
    uint16_t value;
};

class RecordedImage : public ::testing::TestWithParam<Revision> {};

// The test follows the volume's own pointers: anchor, main sequence, integrity descriptor, file
// set, root entry, parent identifier. A descriptor is verified with ASSERT before later steps use
// its fields, so a bad one ends the test instead of leading to a wrong block.
TEST_P(RecordedImage, EveryDescriptorChecksDecodesAndReencodes) {
    const Revision rev = GetParam();
    // The descriptor version is not the UDF revision. It is what the tags carry, and it also
    // selects the NSR identifier and the partition contents identifier below.
    const uint16_t version = descriptorVersionFor(rev.value);
    const UdfImage image = UdfImage::make(rev.option, "");
    ASSERT_TRUE(image.ok()) << image.error;

    // Volume recognition sequence at block 16.
    EXPECT_EQ(volumeStructureIdentifier(image.block(16), kBlock), "BEA01");
    // Of the three structures, this is the one whose name depends on the descriptor version.
    EXPECT_EQ(volumeStructureIdentifier(image.block(17), kBlock), nsrIdentifier(version));
    EXPECT_EQ(volumeStructureIdentifier(image.block(18), kBlock), "TEA01");

    // Anchor.
    const uint8_t* anchorBlock = image.block(256);
    ASSERT_TRUE(verifyDescriptorTag(anchorBlock, kBlock));
    const DescriptorTag anchorTag = DescriptorTag::decode(anchorBlock);
    EXPECT_EQ(anchorTag.location, 256u);
    EXPECT_EQ(anchorTag.descriptorVersion, version);
    // The serial number comes from the anchor and is used for every encoding below. The byte
    // comparison would fail for a descriptor recorded with a different one.
    const DescriptorVersioning v{version, anchorTag.serialNumber};
    const auto anchor = AnchorVolumeDescriptorPointer::decode(anchorBlock, kBlock);
    expectFinishingReproduces(anchorBlock, 512, 256);
    expectEncodingReproduces(anchor, anchorBlock, 512, 256, v);

    // Main volume descriptor sequence, up to its Terminating Descriptor.
    std::optional<PrimaryVolumeDescriptor> pvd;
    std::optional<LogicalVolumeDescriptor> lvd;
    std::optional<PartitionDescriptor> pd;
    std::optional<ImplementationUseVolumeDescriptor> iuvd;
    bool terminated = false;
    const uint32_t first = anchor.mainSequence.location;
    // The extent's location is a block number but its length is in bytes. A length of 32768 would
    // allow 16 blocks, though the loop ends earlier at the Terminating Descriptor.
    for (uint32_t b = first; b < first + anchor.mainSequence.length / kBlock && !terminated; ++b) {
        SCOPED_TRACE(b);
        const uint8_t* p = image.block(b);
        ASSERT_TRUE(verifyDescriptorTag(p, kBlock));
        const DescriptorTag tag = DescriptorTag::decode(p);
        EXPECT_EQ(tag.location, b);
        EXPECT_EQ(tag.descriptorVersion, version);
        // The CRC covers what follows the 16-byte tag, so tag size plus CRC length is the extent
        // that finishing can vouch for. A CRC length of 496 gives 512 bytes.
        expectFinishingReproduces(p, kTagSize + tag.crcLength, b);
        switch (tag.identifier) {
            case kTagPrimaryVolumeDescriptor:
                pvd = PrimaryVolumeDescriptor::decode(p, kBlock);
                expectEncodingReproduces(*pvd, p, 512, b, v);
                break;
            case kTagLogicalVolumeDescriptor:
                lvd = LogicalVolumeDescriptor::decode(p, kBlock);
                // The logical volume and unallocated space descriptors end in tables of variable
                // length, so their decoded size is compared. The other kinds in this switch are
                // compared over a fixed 512 bytes.
                expectEncodingReproduces(*lvd, p, lvd->size(), b, v);
                break;
            case kTagPartitionDescriptor:
                pd = PartitionDescriptor::decode(p, kBlock);
                expectEncodingReproduces(*pd, p, 512, b, v);
                break;
            case kTagImplementationUseVolumeDescriptor:
                iuvd = ImplementationUseVolumeDescriptor::decode(p, kBlock);
                expectEncodingReproduces(*iuvd, p, 512, b, v);
                break;
            case kTagUnallocatedSpaceDescriptor: {
                const auto usd = UnallocatedSpaceDescriptor::decode(p, kBlock);
                expectEncodingReproduces(usd, p, usd.size(), b, v);
                break;
            }
            case kTagTerminatingDescriptor:
                expectEncodingReproduces(TerminatingDescriptor::decode(p, kBlock), p, 512, b, v);
                terminated = true;
                break;
            default:
                // Records a failure without leaving the loop, so the remaining descriptors are
                // still examined.
                ADD_FAILURE() << "unexpected descriptor " << tag.identifier;
        }
    }
    EXPECT_TRUE(terminated);
    // Must stop the test here, because the checks below dereference these optionals. An
    // unallocated space descriptor is checked when found but isn't demanded.
    ASSERT_TRUE(pvd && lvd && pd && iuvd);

    EXPECT_EQ(pvd->volumeIdentifier.text, u"TarnLabel");
    EXPECT_EQ(lvd->logicalVolumeIdentifier.text, u"TarnLabel");
    EXPECT_EQ(iuvd->logicalVolumeIdentifier.text, u"TarnLabel");
    EXPECT_EQ(iuvd->implementationIdentifier.text(), "*UDF LV Info");
    EXPECT_EQ(iuvd->implementationIdentifier.suffixRevision(), rev.value);
    EXPECT_EQ(lvd->logicalBlockSize, kBlock);
    EXPECT_EQ(lvd->domainIdentifier.text(), "*OSTA UDF Compliant");
    EXPECT_EQ(lvd->domainIdentifier.suffixRevision(), rev.value);
    ASSERT_EQ(lvd->partitionMaps.size(), 1u);
    EXPECT_EQ(lvd->partitionMaps[0].type, 1);
    // 440 bytes of fixed fields plus one 6-byte type 1 map make 446; less the 16-byte tag that is
    // 430.
    EXPECT_EQ(lvd->crcLength(), 430);
    EXPECT_EQ(pd->partitionContents.text(), partitionContentsIdentifier(version));

    // Integrity descriptor.
    const uint8_t* lvidBlock = image.block(lvd->integritySequence.location);
    ASSERT_TRUE(verifyDescriptorTag(lvidBlock, kBlock));
    const auto lvid = LogicalVolumeIntegrityDescriptor::decode(lvidBlock, kBlock);
    expectFinishingReproduces(lvidBlock, lvid.size(), lvd->integritySequence.location);
    expectEncodingReproduces(lvid, lvidBlock, lvid.size(), lvd->integritySequence.location, v);
    ASSERT_EQ(lvid.partitionCount(), 1u);
    // The two 4-byte table entries of the single partition end at byte 88. With 46 bytes of
    // implementation use that is 134, less the 16-byte tag 118.
    EXPECT_EQ(readLE16(lvidBlock + 10), 118);
    EXPECT_EQ(lvid.sizeTable[0], pd->length);
    EXPECT_EQ(lvid.numberOfDirectories, 1u);
    EXPECT_EQ(lvid.minimumReadRevision, minimumReadRevision(rev.value));

    // File Set Descriptor and root directory, addressed relative to the partition.
    const uint32_t fsdBlock = lvd->fileSetDescriptor.location.block;
    const uint8_t* fsdBytes = image.block(pd->startingLocation + fsdBlock);
    ASSERT_TRUE(verifyDescriptorTag(fsdBytes, kBlock));
    // Inside the partition a tag records the partition-relative block. Hence the comparison is
    // with fsdBlock, although the bytes were read at startingLocation + fsdBlock.
    EXPECT_EQ(DescriptorTag::decode(fsdBytes).location, fsdBlock);
    const auto fsd = FileSetDescriptor::decode(fsdBytes, kBlock);
    expectEncodingReproduces(fsd, fsdBytes, 512, fsdBlock, v);
    EXPECT_EQ(fsd.logicalVolumeIdentifier.text, u"TarnLabel");
    EXPECT_EQ(fsd.domainIdentifier.text(), "*OSTA UDF Compliant");

    const uint32_t rootBlock = fsd.rootDirectoryIcb.location.block;
    const uint8_t* rootBytes = image.block(pd->startingLocation + rootBlock);
    ASSERT_TRUE(verifyDescriptorTag(rootBytes, kBlock));
    const auto root = FileEntryFields::decode(rootBytes, kBlock);
    EXPECT_EQ(root.extended, usesExtendedFileEntries(rev.value));
    EXPECT_EQ(root.icbTag.fileType, kFileTypeDirectory);
    EXPECT_EQ(root.icbTag.allocationType(), kAllocationEmbedded);
    // The CRC length at byte 10 must take in the whole entry after its tag, including the
    // directory data embedded in it.
    EXPECT_EQ(readLE16(rootBytes + 10), root.descriptorLength() - kTagSize);
    expectFinishingReproduces(rootBytes, root.descriptorLength(), rootBlock);
    {
        // Unlike expectEncodingReproduces, this encodes over a copy of the recorded block.
        // Whatever encode leaves alone keeps its recorded value and still counts in the CRC.
        std::vector<uint8_t> copy(rootBytes, rootBytes + kBlock);
        root.encode(copy.data(), copy.size(), v);
        finishDescriptorTag(copy.data(), copy.size(), rootBlock);
        EXPECT_EQ(0, std::memcmp(copy.data(), rootBytes, root.descriptorLength()));
    }

    // The parent entry is the directory's first identifier, embedded in its entry.
    const uint8_t* fidBytes = rootBytes + root.headerSize() + root.lengthOfExtendedAttributes;
    // Decoding is bounded by the length of the embedded directory data. It has to come before the
    // tag check, which needs the decoded size.
    const auto parent =
        FileIdentifierDescriptor::decode(fidBytes, root.lengthOfAllocationDescriptors);
    ASSERT_TRUE(verifyDescriptorTag(fidBytes, parent.size()));
    EXPECT_TRUE(parent.fileCharacteristics & kFileParent);
    EXPECT_TRUE(parent.fileCharacteristics & kFileDirectory);
    EXPECT_EQ(parent.name(), u"");
    // The root is its own parent, so the entry points back to the root's block.
    EXPECT_EQ(parent.icb.location.block, rootBlock);
    expectFinishingReproduces(fidBytes, parent.size(), rootBlock);
    expectEncodingReproduces(parent, fidBytes, parent.size(), rootBlock, v);
}

// The name is built from the decimal value: 0x0102 gives Rev258, 0x0150 gives Rev336 and 0x0201
// gives Rev513.
INSTANTIATE_TEST_SUITE_P(Revisions, RecordedImage,
                         ::testing::Values(Revision{"1.02", 0x0102}, Revision{"1.50", 0x0150},
                                           Revision{"2.01", 0x0201}),
                         [](const auto& info) { return "Rev" + std::to_string(info.param.value); });

}  // namespace
