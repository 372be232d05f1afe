/*
 * Pins the byte layout of the UDF descriptors and the rules for their lengths, texts and tags.
 * Most tests fill a structure, encode it into a buffer, compare single bytes and little-endian
 * numbers at fixed offsets, and often decode the bytes again. Encoding writes the fields and the
 * CRC length; finishing the tag comes after it, once the content is final, and adds the location,
 * CRC and checksum that the check then looks at. Damaged or cut buffers must make decoding throw
 * rather than read past the length it was given. The tests share no state, but several reuse one
 * buffer for descriptor after descriptor.
 */
#include "legacy/fs/udf/Descriptors.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using namespace fs::udf;

namespace {

// The terminating zero is left out, so a CRC over the result covers the text alone.
std::vector<uint8_t> bytesOf(const char* s) {
    return std::vector<uint8_t>(s, s + std::strlen(s));
}

// ---------------------------------------------------------------------------------------------
// Tag checksum, CRC, finishing and checking

TEST(DescriptorTag, ChecksumSkipsItsOwnByteAndWrapsModulo256) {
    uint8_t tag[16] = {};
    // 0xFF + 0xFF + 0x01 = 0x1FF over bytes other than 4; byte 4 does not count.
    tag[0] = 0xFF;
    tag[7] = 0xFF;
    tag[15] = 0x01;
    // If byte 4 were counted, the sum would be 0x276 and the checksum 0x76 instead of 0xFF.
    tag[4] = 0x77;
    EXPECT_EQ(tagChecksum(tag), 0xFF);
}

TEST(DescriptorTag, CrcIsTheCcittCrcWithZeroStart) {
    const auto abc = bytesOf("abc");
    EXPECT_EQ(descriptorCrc(abc.data(), abc.size()), 0x9DD6);
    // No bytes leave the start value as it is, which shows that it is zero.
    EXPECT_EQ(descriptorCrc(abc.data(), 0), 0);
    const auto check = bytesOf("123456789");
    // 0x31C3 is the usual check value of this CRC for the nine digits; a start value of 0xFFFF
    // would give 0x29B1.
    EXPECT_EQ(descriptorCrc(check.data(), check.size()), 0x31C3);
}

TEST(DescriptorTag, FinishThenVerifyAndEveryKindOfDamageIsDetected) {
    std::vector<uint8_t> d(512);
    TerminatingDescriptor{}.encode(d.data(), d.size(), {3, 0});
    // Set after encoding, so finishing has to compute the CRC over the content as it stands at
    // that moment.
    d[100] = 0x5A;  // content under the CRC
    finishDescriptorTag(d.data(), d.size(), 0x01020304);
    const DescriptorTag tag = DescriptorTag::decode(d.data());
    EXPECT_EQ(tag.identifier, kTagTerminatingDescriptor);
    EXPECT_EQ(tag.location, 0x01020304u);
    // The 512 bytes less the 16 of the tag, which the CRC does not cover.
    EXPECT_EQ(tag.crcLength, 496);
    EXPECT_EQ(tag.crc, descriptorCrc(d.data() + 16, 496));
    EXPECT_EQ(tag.checksum, tagChecksum(d.data()));
    EXPECT_TRUE(verifyDescriptorTag(d.data(), d.size()));

    struct Damage {
        const char* name;
        size_t offset;  // byte flipped; SIZE_MAX: none
        // The length told to the check. It may be smaller than the buffer, which keeps its 512
        // bytes in each case.
        size_t available;
    };
    // The two short lengths lie just below the limits: the CRC range ends at 16 + 496 = 512, and a
    // tag has 16 bytes. Byte 13 belongs to the tag location, outside the CRC, so only the checksum
    // can notice it.
    const Damage damages[] = {
        {"content byte under the CRC", 300, 512},
        {"tag byte under the checksum", 13, 512},
        {"the checksum itself", 4, 512},
        {"the CRC field", 8, 512},
        {"CRC range cut off by the buffer", SIZE_MAX, 511},
        {"not even a whole tag", SIZE_MAX, 15},
    };
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        auto copy = d;
        // Flipping one bit changes the byte by 16, which the sum modulo 256 cannot hide.
        if (damage.offset != SIZE_MAX)
            copy[damage.offset] ^= 0x10;
        EXPECT_FALSE(verifyDescriptorTag(copy.data(), damage.available));
    }
    // Bytes behind the CRC length are not covered.
    auto tail = d;
    // The buffer now has 513 bytes while the CRC still ends at 512, as for a descriptor that is
    // shorter than its block.
    tail.push_back(0xEE);
    EXPECT_TRUE(verifyDescriptorTag(tail.data(), tail.size()));
}

TEST(DescriptorTag, FinishingRefusesACrcLengthBeyondTheBuffer) {
    std::vector<uint8_t> d(512);
    TerminatingDescriptor{}.encode(d.data(), d.size(), {2, 1});
    const auto before = d;
    // The encoded CRC length of 496 needs 512 bytes. The length has to be checked before the first
    // write, because the buffer must come out unchanged.
    EXPECT_THROW(finishDescriptorTag(d.data(), 511, 7), fs::CException);
    EXPECT_EQ(d, before);
}

// ---------------------------------------------------------------------------------------------
// Revision rules

TEST(Revisions, ValuesFollowTheRevision) {
    struct Case {
        uint16_t revision;
        uint16_t version;
        uint16_t serial;
        const char* nsr;
        const char* contents;
        bool extended;
        bool metadata;
        uint16_t minimumRead;
    };
    // The steps do not fall together: version 3 and extended file entries start at 0x0200, serial
    // number 0 at 0x0201 and the metadata partition at 0x0250. The minimum read revision equals
    // the revision except for 0x0260, which stays readable from 0x0250 on.
    const Case cases[] = {
        {0x0102, 2, 1, "NSR02", "+NSR02", false, false, 0x0102},
        {0x0150, 2, 1, "NSR02", "+NSR02", false, false, 0x0150},
        {0x0200, 3, 1, "NSR03", "+NSR03", true, false, 0x0200},
        {0x0201, 3, 0, "NSR03", "+NSR03", true, false, 0x0201},
        {0x0250, 3, 0, "NSR03", "+NSR03", true, true, 0x0250},
        {0x0260, 3, 0, "NSR03", "+NSR03", true, true, 0x0250},
    };
    for (const auto& c : cases) {
        // The trace prints the revision in decimal: 592 means 0x0250.
        SCOPED_TRACE(c.revision);
        const auto v = DescriptorVersioning::forRevision(c.revision);
        EXPECT_EQ(v.descriptorVersion, c.version);
        EXPECT_EQ(v.tagSerialNumber, c.serial);
        EXPECT_STREQ(nsrIdentifier(v.descriptorVersion), c.nsr);
        EXPECT_STREQ(partitionContentsIdentifier(v.descriptorVersion), c.contents);
        EXPECT_EQ(usesExtendedFileEntries(c.revision), c.extended);
        EXPECT_EQ(supportsMetadataPartition(c.revision), c.metadata);
        EXPECT_EQ(minimumReadRevision(c.revision), c.minimumRead);
    }
}

// ---------------------------------------------------------------------------------------------
// d-strings

TEST(DString, FixedFieldsAreFilledCutAndCounted) {
    struct Case {
        const char* name;
        std::u16string text;
        uint8_t compression;
        size_t field;
        // One compression byte, the characters and one length byte, at most the field size less 2.
        // For example, 40 characters of 16 bits give 1 + 80 + 1 = 82 in a field of 128, but are
        // cut to 14 in a field of 32: 1 + 28 + 1 = 30.
        size_t expectedCount;  // answered byte count
        size_t characters;     // characters that made it into the field
    };
    const Case cases[] = {
        {"label with 16-bit characters", u"My Files", 16, 128, 18, 8},
        {"125 characters cut to 124", std::u16string(125, u'x'), 8, 128, 126, 124},
        {"124 characters fit", std::u16string(124, u'x'), 8, 128, 126, 124},
        {"123 characters fit with room", std::u16string(123, u'x'), 8, 128, 125, 123},
        {"40 characters into 32 bytes, 16-bit", std::u16string(40, u'y'), 16, 32, 30, 14},
        {"40 characters into 128 bytes, 16-bit", std::u16string(40, u'y'), 16, 128, 82, 40},
        {"70 characters into 128 bytes, 16-bit", std::u16string(70, u'y'), 16, 128, 126, 62},
        {"29 characters into 32 bytes, 8-bit", std::u16string(29, u'z'), 8, 32, 30, 28},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The filler makes it visible that the padding zeros are really written.
        std::vector<uint8_t> field(c.field, 0xCC);
        // Without a destination only the count is worked out, and it must agree with the count of
        // the real write.
        EXPECT_EQ(encodeDString(c.text, c.compression, nullptr, c.field), c.expectedCount);
        EXPECT_EQ(encodeDString(c.text, c.compression, field.data(), c.field), c.expectedCount);
        EXPECT_EQ(field[0], c.compression);
        // For 14 characters of 16 bits this is 1 + 14 * 2 = 29. The last byte of the field holds
        // this number and does not count itself, so it is one less than the answered count.
        const size_t used = 1 + c.characters * (c.compression / 8);
        EXPECT_EQ(field.back(), used);
        // Stops before the last byte, which is the length and not padding.
        for (size_t i = used; i + 1 < c.field; ++i)
            ASSERT_EQ(field[i], 0) << "padding byte " << i;
        EXPECT_EQ(decodeDStringField(field.data(), field.size()), c.text.substr(0, c.characters));
    }
}

TEST(DString, MyFilesBytesAreHighByteFirst) {
    uint8_t field[128];
    encodeDString(u"My Files", 16, field, sizeof field);
    // The characters are big-endian, unlike the numbers in the descriptors, which are
    // little-endian.
    const uint8_t expected[] = {16, 0, 'M', 0, 'y', 0, ' ', 0, 'F', 0, 'i', 0, 'l', 0, 'e', 0, 's'};
    EXPECT_EQ(std::memcmp(field, expected, sizeof expected), 0);
    // The compression byte and 8 characters of 2 bytes.
    EXPECT_EQ(field[127], 17);
}

TEST(DString, EmptyTextAndUnknownCompressionWriteNothingUseful) {
    std::vector<uint8_t> field(128, 0xCC);
    // An empty text clears the whole field, compression byte included, so an unused field is all
    // zeros.
    EXPECT_EQ(encodeDString(u"", 16, field.data(), field.size()), 0u);
    EXPECT_EQ(field, std::vector<uint8_t>(128, 0));

    std::vector<uint8_t> untouched(32, 0xCC);
    // An unknown compression is different from an empty text: the answer is also 0, but the
    // destination is not touched, not even cleared.
    EXPECT_EQ(encodeDString(u"abc", 12, untouched.data(), untouched.size()), 0u);
    EXPECT_EQ(untouched, std::vector<uint8_t>(32, 0xCC));
    EXPECT_EQ(compressUnicode(u"abc", 3, 0, untouched.data()), 0u);
    EXPECT_EQ(untouched, std::vector<uint8_t>(32, 0xCC));
}

TEST(DString, FileIdentifiersHaveNoPaddingAndNoLengthByte) {
    uint8_t buffer[16];
    std::memset(buffer, 0xCC, sizeof buffer);
    // Without a field size the answer is exactly the bytes written, here 1 + 3. The 0xCC behind
    // the text shows that neither padding nor a length byte follows.
    EXPECT_EQ(encodeDString(u"abc", 8, buffer), 4u);
    const uint8_t eight[] = {8, 'a', 'b', 'c', 0xCC};
    EXPECT_EQ(std::memcmp(buffer, eight, sizeof eight), 0);
    // Two characters of 2 bytes and the compression byte.
    EXPECT_EQ(encodeDString(u"\u00e9\u4e2d", 16, buffer), 5u);
    const uint8_t sixteen[] = {16, 0x00, 0xE9, 0x4E, 0x2D, 0xCC};
    EXPECT_EQ(std::memcmp(buffer, sixteen, sizeof sixteen), 0);
    // With 8-bit compression a character above 255 keeps only its low byte.
    EXPECT_EQ(encodeDString(u"\u4e2d", 8, buffer), 2u);
    EXPECT_EQ(buffer[1], 0x2D);
    EXPECT_EQ(encodeDString(u"", 8, buffer), 0u);
}

TEST(DString, Decoding) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::u16string expected;
    };
    // An odd last byte is taken as a character of its own with a high byte of 0, so the single b
    // survives. An unknown compression gives an empty text and does not throw.
    const Case cases[] = {
        {"8-bit", {8, 'H', 0xE9}, u"H\u00e9"},
        {"16-bit", {16, 0x4E, 0x2D, 0x00, 'a'}, u"\u4e2da"},
        {"16-bit with an odd trailing byte", {16, 0x00, 'a', 'b'}, u"ab"},
        {"unknown compression", {9, 'a', 'b'}, u""},
        {"compression byte only", {16}, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeDString(c.bytes.data(), c.bytes.size()), c.expected);
    }
    EXPECT_EQ(decodeDString(nullptr, 0), u"");
}

TEST(DString, FieldLengthByteIsBoundedByTheField) {
    uint8_t field[32];
    std::memset(field, 'q', sizeof field);
    field[0] = 8;
    // The length is cut to the 31 bytes before the length byte, leaving the compression byte and
    // 30 characters. The 200 itself must not turn up as text.
    field[31] = 200;  // claims more than the field holds
    EXPECT_EQ(decodeDStringField(field, sizeof field), u"qqqqqqqqqqqqqqqqqqqqqqqqqqqqqq");
}

// ---------------------------------------------------------------------------------------------
// Entity identifiers and charspec

TEST(EntityId, SuffixForms) {
    uint8_t bytes[32];
    // An identifier takes 32 bytes: flags, 23 bytes of text and an 8-byte suffix from byte 24 on.
    // The suffix depends on the kind of identifier.
    EntityId::domain("*OSTA UDF Compliant", 0x0201, 0x7).encode(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes + 1)), "*OSTA UDF Compliant");
    // The revision comes low byte first. Of the flags 0x7 only the two low bits are kept, giving
    // 0x03.
    const uint8_t domainSuffix[8] = {0x01, 0x02, 0x03, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes + 24, domainSuffix, 8), 0);

    EntityId::udf("*UDF LV Info", 0x0150, 1, 0).encode(bytes);
    const uint8_t udfSuffix[8] = {0x50, 0x01, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes + 24, udfSuffix, 8), 0);

    EntityId::implementation("*QUILMONT", 1, 0, 2, 20).encode(bytes);
    // The first two numbers take one byte each; 2 and 20 follow as little-endian numbers, 2 at
    // byte 2 and 20 at byte 4 of the suffix.
    const uint8_t implementationSuffix[8] = {1, 0, 2, 0, 20, 0, 0, 0};
    EXPECT_EQ(std::memcmp(bytes + 24, implementationSuffix, 8), 0);
    EXPECT_EQ(bytes[0], 0);
    // The buffer held a longer text before, so this also needs the rest of the text field to be
    // cleared when encoding.
    EXPECT_EQ(EntityId::decode(bytes).text(), "*QUILMONT");
}

TEST(EntityId, SettingTextsAreNarrowedAndCutTo23) {
    EXPECT_EQ(entityIdentifierText(u"*QUILMONT"), "*QUILMONT");
    EXPECT_EQ(entityIdentifierText(u"abcdefghijklmnopqrstuvwxyz"), "abcdefghijklmnopqrstuvw");
    // A character up to 0xFF becomes one byte and a higher one a question mark, whereas an 8-bit
    // d-string keeps the low byte.
    EXPECT_EQ(entityIdentifierText(u"\u00e9\u4e2d"), "\xE9?");
    EXPECT_EQ(EntityId::plain("abcdefghijklmnopqrstuvwxyz").text(), "abcdefghijklmnopqrstuvw");
}

TEST(EntityId, KnownIdentifiersAndPartitionKinds) {
    EXPECT_STREQ(identifierText(Identifier::MetadataPartition), "*UDF Metadata Partition");
    EXPECT_STREQ(identifierText(Identifier::Os400DirInfo), "*UDF OS/400 DirInfo");
    EXPECT_EQ(partitionKindFromName("METADATA+PHYSICAL PARTITION"),
              PartitionKind::MetadataPhysical);
    EXPECT_EQ(partitionKindFromName("PHYSICAL PARTITION"), PartitionKind::Physical);
    // Names are compared with their case; a name that does not match gives Unknown and no
    // exception.
    EXPECT_EQ(partitionKindFromName("physical partition"), PartitionKind::Unknown);
    EXPECT_STREQ(partitionKindName(PartitionKind::VirtualSparable), "VIRTUAL+SPARABLE PARTITION");
}

TEST(Charspec, IsCs0OstaCompressedUnicode) {
    uint8_t p[64];
    std::memset(p, 0xAA, sizeof p);
    encodeCharspec(p);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1)), "OSTA Compressed Unicode");
    EXPECT_EQ(p[63], 0);
    EXPECT_TRUE(isOstaCharspec(p));
    // One differing character of the text is enough for the charspec to be refused.
    p[5] = 'x';
    EXPECT_FALSE(isOstaCharspec(p));
}

// ---------------------------------------------------------------------------------------------
// Time stamps and allocation descriptors

TEST(Timestamp, ZoneFieldIsTypeAndSigned12BitOffset) {
    struct Case {
        int16_t offset;
        uint16_t field;
    };
    // The type 1 stands in the top four bits, the offset in minutes below it in two's complement.
    // So -300 becomes 4096 - 300 = 0xED4 and the field 0x1ED4.
    const Case cases[] = {
        {60, 0x103C}, {-300, 0x1ED4}, {0, 0x1000}, {kUnknownTimeZone, 0x1801}, {-1, 0x1FFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        Timestamp t;
        t.zoneOffset = c.offset;
        t.year = 2024;
        uint8_t p[12];
        t.encode(p);
        EXPECT_EQ(readLE16(p), c.field);
        // Holds for the negative offsets only if decoding extends the sign of the 12 bits.
        EXPECT_EQ(Timestamp::decode(p), t);
    }
}

TEST(AllocationDescriptors, LayoutsAndExtentTypes) {
    // Large enough for the longest of the three forms: 8, 16 and 20 bytes.
    uint8_t p[20] = {};
    // The type takes the top two bits of the length and the byte count the other 30: 3 shifted by
    // 30 plus 0x800 gives 0xC0000800.
    Short_ad s{makeExtentLength(kExtentNextAllocationDescriptors, 2048), 77};
    s.encode(p);
    EXPECT_EQ(readLE32(p), 0xC0000800u);
    EXPECT_EQ(Short_ad::decode(p).type(), 3u);
    EXPECT_EQ(Short_ad::decode(p).length(), 2048u);

    // Only the low 32 bits of the unique ID have room, so 0x123456789 is stored as 0x23456789, in
    // the last four bytes. Block 300 is 0x12C and appears as 2C 01.
    const Long_ad icb = Long_ad::icb(2048, {300, 1}, 0x123456789ull);
    icb.encode(p);
    const uint8_t expected[16] = {0x00, 0x08, 0, 0, 0x2C, 0x01, 0,    0,
                                  1,    0,    0, 0, 0x89, 0x67, 0x45, 0x23};
    EXPECT_EQ(std::memcmp(p, expected, 16), 0);
    EXPECT_EQ(Long_ad::decode(p).uniqueIdLow(), 0x23456789u);

    Ext_ad e;
    e.extentLength = makeExtentLength(kExtentAllocatedNotRecorded, 5000);
    e.recordedLength = 4000;
    e.informationLength = 4500;
    e.location = {9, 2};
    e.encode(p);
    EXPECT_EQ(readLE32(p + 12), 9u);
    EXPECT_EQ(readLE16(p + 16), 2);
    EXPECT_EQ(Ext_ad::decode(p), e);
    EXPECT_EQ(e.type(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Volume structures

TEST(VolumeRecognition, SequenceByDescriptorVersion) {
    for (uint16_t version : {2, 3}) {
        SCOPED_TRACE(version);
        std::vector<uint8_t> block(2048, 0xEE);
        // One entry for each block of the sequence. The fourth block has no identifier and must be
        // all zeros.
        const char* expected[] = {"BEA01", version == 2 ? "NSR02" : "NSR03", "TEA01", ""};
        for (int i = 0; i < kVolumeRecognitionBlocks; ++i) {
            writeVolumeRecognitionBlock(block.data(), block.size(), i, version);
            EXPECT_EQ(volumeStructureIdentifier(block.data(), block.size()), expected[i]);
            // The buffer still holds the block written before, so the empty block has to be
            // cleared actively.
            if (i == 3)
                EXPECT_EQ(block, std::vector<uint8_t>(2048, 0));
            else
                EXPECT_EQ(block[6], 1);
        }
    }
}

TEST(LogicalVolumeDescriptor, MapTableAndCrcLengthFollowTheMetadataMap) {
    LogicalVolumeDescriptor lvd;
    lvd.logicalVolumeIdentifier = {u"Disc", 8};
    // The map table starts at byte 440. With the single default map of 6 bytes the descriptor has
    // 446 bytes, less 16 for the tag.
    EXPECT_EQ(lvd.crcLength(), 430);
    std::vector<uint8_t> block(2048);
    lvd.encode(block.data(), block.size(), {2, 1});
    EXPECT_EQ(readLE32(&block[264]), 6u);
    EXPECT_EQ(readLE32(&block[268]), 1u);
    EXPECT_EQ(block[440], 1);
    EXPECT_EQ(block[441], 6);
    EXPECT_EQ(readLE16(&block[442]), 1);

    lvd.partitionMaps.push_back(PartitionMap::metadata(0x0250, 1, 0, 16, true));
    lvd.partitionMaps[1].metadataFileLocation = 40;
    lvd.partitionMaps[1].metadataMirrorFileLocation = 900;
    // The metadata map adds 64 bytes: 440 + 6 + 64 - 16 = 494.
    EXPECT_EQ(lvd.crcLength(), 494);
    lvd.encode(block.data(), block.size(), {3, 0});
    EXPECT_EQ(readLE16(&block[10]), 494);
    EXPECT_EQ(readLE32(&block[264]), 70u);
    EXPECT_EQ(readLE32(&block[268]), 2u);
    // The second map follows the first one directly, at 440 + 6.
    const uint8_t* map = &block[446];
    EXPECT_EQ(map[0], 2);
    EXPECT_EQ(map[1], 64);
    // The text fills all 23 bytes and has no zero behind it, so its length must be given; the
    // suffix starts right after it, at byte 28 of the map.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(map + 5), 23), "*UDF Metadata Partition");
    EXPECT_EQ(readLE16(map + 28), 0x0250);
    EXPECT_EQ(readLE32(map + 40), 40u);
    EXPECT_EQ(readLE32(map + 44), 900u);
    // All ones say that there is no metadata bitmap file.
    EXPECT_EQ(readLE32(map + 48), 0xFFFFFFFFu);
    // An alignment of 16 was asked for, but the units are never smaller than 32 blocks.
    EXPECT_EQ(readLE32(map + 52), 32u);
    EXPECT_EQ(readLE16(map + 56), 32);
    EXPECT_EQ(map[58], 1);

    const auto back = LogicalVolumeDescriptor::decode(block.data(), block.size());
    ASSERT_EQ(back.partitionMaps.size(), 2u);
    EXPECT_TRUE(back.partitionMaps[1].isMetadata());
    EXPECT_EQ(back.partitionMaps[1].metadataMirrorFileLocation, 900u);
    EXPECT_EQ(back.logicalVolumeIdentifier.text, u"Disc");
}

TEST(LogicalVolumeDescriptor, MetadataUnitSizes) {
    struct Case {
        int64_t alignment;
        uint32_t unit;
    };
    // The floor of 32 works on the signed value, before it is cut to 16 bits: -5 gives 32 and not
    // 0xFFFB. 0x10040 is above the floor and keeps its low 16 bits, 0x40.
    const Case cases[] = {{16, 32}, {-5, 32}, {32, 32}, {64, 64}, {0x10040, 0x40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alignment);
        const auto m = PartitionMap::metadata(0x0250, 1, 0, c.alignment, false);
        EXPECT_EQ(m.allocationUnitSize, c.unit);
        EXPECT_EQ(m.alignmentUnitSize, c.unit);
    }
}

TEST(LogicalVolumeDescriptor, DecodingRejectsMapsOutsideTheDescriptor) {
    std::vector<uint8_t> block(2048);
    LogicalVolumeDescriptor{}.encode(block.data(), block.size(), {2, 1});
    // 446 bytes are exactly enough for one map. This shows that the undamaged block decodes, so
    // the exceptions below come from the damage.
    ASSERT_NO_THROW(LogicalVolumeDescriptor::decode(block.data(), 446));
    struct Case {
        const char* name;
        std::function<void(uint8_t*)> damage;
        size_t available;
    };
    // A table of 5000 bytes passes the end of the block, and 443 bytes end after 3 bytes of the
    // 6-byte map. The other cases keep the table within the buffer and break the agreement between
    // map count, map lengths and types.
    const Case cases[] = {
        {"table longer than the buffer", [](uint8_t* p) { writeLE32(p + 264, 5000); }, 2048},
        {"buffer ends inside the table", [](uint8_t*) {}, 443},
        {"more maps than the table holds", [](uint8_t* p) { writeLE32(p + 268, 2); }, 2048},
        {"map length differs from its type", [](uint8_t* p) { p[441] = 7; }, 2048},
        {"unknown map type", [](uint8_t* p) { p[440] = 3; }, 2048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto copy = block;
        c.damage(copy.data());
        EXPECT_THROW(LogicalVolumeDescriptor::decode(copy.data(), c.available),
                     fs::CFilesystemCorrupt);
    }
}

TEST(IntegrityDescriptor, LayoutByPartitionCount) {
    LogicalVolumeIntegrityDescriptor lvid;
    lvid.nextUniqueId = 0x1122334455667788ull;
    lvid.freeSpaceTable = {0};
    lvid.sizeTable = {1234};
    lvid.implementationIdentifier = EntityId::implementation("*QUILMONT", 1, 0, 2, 20);
    lvid.numberOfFiles = 5;
    lvid.numberOfDirectories = 2;
    lvid.minimumReadRevision = minimumReadRevision(0x0260);
    lvid.minimumWriteRevision = lvid.maximumWriteRevision = 0x0260;
    std::vector<uint8_t> block(2048);
    lvid.encode(block.data(), block.size(), {3, 0});
    // 80 fixed bytes, two tables of 4 bytes per partition and 46 bytes of implementation use make
    // 134, less 16 for the tag.
    EXPECT_EQ(readLE16(&block[10]), 118);
    EXPECT_EQ(readLE32(&block[72]), 1u);
    EXPECT_EQ(readLE32(&block[76]), 46u);
    EXPECT_EQ(readLE64(&block[40]), 0x1122334455667788ull);
    // The free space table comes first, at byte 80, so with one partition the size table is at 84.
    EXPECT_EQ(readLE32(&block[84]), 1234u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&block[89])), "*QUILMONT");
    EXPECT_EQ(readLE32(&block[120]), 5u);
    EXPECT_EQ(readLE32(&block[124]), 2u);
    EXPECT_EQ(readLE16(&block[128]), 0x0250);
    EXPECT_EQ(readLE16(&block[130]), 0x0260);
    EXPECT_EQ(readLE16(&block[132]), 0x0260);

    lvid.freeSpaceTable = {0, 0};
    lvid.sizeTable = {1234, 56};
    // A second partition adds 8 bytes and moves everything behind the tables by 8: the number of
    // files goes from 120 to 128.
    EXPECT_EQ(lvid.size() - 16, 126u);
    lvid.encode(block.data(), block.size(), {3, 0});
    EXPECT_EQ(readLE32(&block[92]), 56u);
    EXPECT_EQ(readLE32(&block[128]), 5u);
    const auto back = LogicalVolumeIntegrityDescriptor::decode(block.data(), block.size());
    EXPECT_EQ(back.sizeTable, (std::vector<uint32_t>{1234, 56}));
    EXPECT_EQ(back.numberOfDirectories, 2u);

    // Four bytes for each of them would be 0x100000000, which is 0 in 32 bits, so the bound has to
    // be worked out with wider numbers.
    writeLE32(&block[72], 0x40000000);  // a partition count no buffer could hold
    EXPECT_THROW(LogicalVolumeIntegrityDescriptor::decode(block.data(), block.size()),
                 fs::CFilesystemCorrupt);
}

// ---------------------------------------------------------------------------------------------
// File entries and identifiers

TEST(FileEntries, HeaderLayoutOfBothKinds) {
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended);
        FileEntryFields f;
        f.extended = extended;
        f.icbTag.flags = kAllocationLong;
        f.informationLength = 9096;
        f.objectSize = 9096;
        f.uniqueId = 16;
        f.lengthOfAllocationDescriptors = 32;
        f.modificationTime.year = 2021;
        f.creationTime.year = 1999;
        std::vector<uint8_t> block(2048, 0xAB);
        f.encode(block.data(), block.size(), {3, 0});
        // The extended header is 40 bytes longer, as it has further fields such as the object size
        // and the creation time.
        const size_t h = extended ? 216 : 176;
        EXPECT_EQ(readLE16(&block[0]), extended ? 266 : 261);
        // The CRC covers the header behind the tag and the 32 bytes of allocation descriptors,
        // which the caller puts behind the header.
        EXPECT_EQ(readLE16(&block[10]), (extended ? 200 : 160) + 32);
        EXPECT_EQ(block[16 + 11], kFileTypeFile);
        EXPECT_EQ(readLE16(&block[16 + 18]), kAllocationLong);
        EXPECT_EQ(readLE32(&block[36]), 0xFFFFFFFFu);
        EXPECT_EQ(readLE32(&block[44]), 0x14A5u);
        EXPECT_EQ(readLE16(&block[48]), 1);
        EXPECT_EQ(readLE64(&block[56]), 9096u);
        // The object size at byte 64 moves the times of the extended form back by 8 bytes. The
        // year follows the two bytes of type and zone.
        EXPECT_EQ(readLE16(&block[(extended ? 92 : 84) + 2]), 2021);
        EXPECT_EQ(readLE32(&block[extended ? 128 : 108]), 1u);
        EXPECT_EQ(readLE64(&block[extended ? 200 : 160]), 16u);
        EXPECT_EQ(readLE32(&block[extended ? 212 : 172]), 32u);
        if (extended) {
            EXPECT_EQ(readLE64(&block[64]), 9096u);
            EXPECT_EQ(readLE16(&block[104 + 2]), 1999);
        }
        EXPECT_EQ(block[h], 0xAB);  // the descriptors behind the header are left alone

        // The smallest buffer that holds the header and its descriptors; one byte less must be
        // refused.
        const auto back = FileEntryFields::decode(block.data(), h + 32);
        EXPECT_EQ(back.extended, extended);
        EXPECT_EQ(back.headerSize(), h);
        EXPECT_EQ(back.informationLength, 9096u);
        EXPECT_EQ(back.icbTag.allocationType(), kAllocationLong);
        EXPECT_EQ(back.modificationTime.year, 2021);
        EXPECT_EQ(back.descriptorLength(), h + 32);
        EXPECT_THROW(FileEntryFields::decode(block.data(), h + 31), fs::CFilesystemCorrupt);
    }
}

TEST(FileEntries, DecodingRejectsForeignTagsAndOverlongLengths) {
    std::vector<uint8_t> block(2048);
    FileEntryFields f;
    f.encode(block.data(), block.size(), {2, 1});
    auto huge = block;
    // Together with 0x20 this wraps to 0x10 in 32 bits and would seem to fit, so the lengths must
    // not be added in 32 bits.
    writeLE32(&huge[168], 0xFFFFFFF0);  // L_EA
    writeLE32(&huge[172], 0x20);
    EXPECT_THROW(FileEntryFields::decode(huge.data(), huge.size()), fs::CFilesystemCorrupt);
    auto tooLong = block;
    // One byte more than the block has left behind the 176-byte header.
    writeLE32(&tooLong[172], 2048 - 176 + 1);
    EXPECT_THROW(FileEntryFields::decode(tooLong.data(), tooLong.size()), fs::CFilesystemCorrupt);
    auto foreign = block;
    writeLE16(&foreign[0], kTagFileSetDescriptor);
    EXPECT_THROW(FileEntryFields::decode(foreign.data(), foreign.size()), fs::CFilesystemCorrupt);
    // Shorter than the header, so not even the length fields could be read.
    EXPECT_THROW(FileEntryFields::decode(block.data(), 100), fs::CFilesystemCorrupt);
}

TEST(FileIdentifiers, SizesAndLayout) {
    // 38 fixed bytes plus name and implementation use, rounded up to a multiple of 4: a name of 3
    // bytes gives 41 and so 44.
    EXPECT_EQ(fileIdentifierDescriptorSize(0, 0), 40u);  // the parent entry
    EXPECT_EQ(fileIdentifierDescriptorSize(2, 0), 40u);
    EXPECT_EQ(fileIdentifierDescriptorSize(3, 0), 44u);
    EXPECT_EQ(fileIdentifierDescriptorSize(22, 0), 60u);

    FileIdentifierDescriptor fid;
    fid.fileCharacteristics = kFileDirectory;
    fid.icb = Long_ad::icb(2048, {12, 0}, 77);
    fid.implementationUse.assign(4, 0x11);
    fid.setName(u"docs", 8);
    // 38 + 4 + 5 = 47, rounded up to 48. The 5 is the compression byte and four letters.
    ASSERT_EQ(fid.size(), 48u);
    std::vector<uint8_t> bytes(64, 0xEE);
    fid.encode(bytes.data(), bytes.size(), {3, 0});
    EXPECT_EQ(readLE16(&bytes[0]), kTagFileIdentifierDescriptor);
    EXPECT_EQ(readLE16(&bytes[10]), 32);
    EXPECT_EQ(readLE16(&bytes[16]), 1);
    EXPECT_EQ(bytes[18], kFileDirectory);
    EXPECT_EQ(bytes[19], 5);
    EXPECT_EQ(readLE16(&bytes[36]), 4);
    EXPECT_EQ(bytes[38], 0x11);
    // The name comes behind the implementation use, at 38 + 4.
    EXPECT_EQ(bytes[42], 8);
    EXPECT_EQ(bytes[43], 'd');
    EXPECT_EQ(bytes[47], 0);     // padding
    EXPECT_EQ(bytes[48], 0xEE);  // nothing beyond the descriptor
    // The tag is finished over the size of the descriptor, not of the buffer, since identifiers
    // follow one another without filling blocks.
    finishDescriptorTag(bytes.data(), fid.size(), 5);
    EXPECT_TRUE(verifyDescriptorTag(bytes.data(), fid.size()));

    const auto back = FileIdentifierDescriptor::decode(bytes.data(), fid.size());
    EXPECT_EQ(back.name(), u"docs");
    EXPECT_EQ(back.icb.uniqueIdLow(), 77u);
    EXPECT_EQ(back.implementationUse.size(), 4u);

    // 38 + 40 = 78 bytes would be needed, but only 48 are given.
    writeLE16(&bytes[36], 40);  // L_IU reaching beyond the bytes
    EXPECT_THROW(FileIdentifierDescriptor::decode(bytes.data(), 48), fs::CFilesystemCorrupt);
}

TEST(ExtentDescriptors, AllocationExtentAndBitmapHeadersAreBounded) {
    std::vector<uint8_t> block(2048);
    AllocationExtentDescriptor aed;
    aed.lengthOfAllocationDescriptors = 16;
    aed.encode(block.data(), block.size(), {2, 1});
    // The CRC covers only the rest of the 24-byte header, not the descriptors behind it. Decoding
    // still wants them in the buffer: 24 + 16 = 40 bytes pass and 39 do not.
    EXPECT_EQ(readLE16(&block[10]), 8);
    EXPECT_EQ(AllocationExtentDescriptor::decode(block.data(), 40).lengthOfAllocationDescriptors,
              16u);
    EXPECT_THROW(AllocationExtentDescriptor::decode(block.data(), 39), fs::CFilesystemCorrupt);

    // 100 bits need 13 bytes, so header and bitmap take 37. The CRC again leaves out what follows
    // the header.
    SpaceBitmapDescriptor sbd{100, 13};
    sbd.encode(block.data(), block.size(), {3, 0});
    EXPECT_EQ(readLE16(&block[0]), kTagSpaceBitmapDescriptor);
    EXPECT_EQ(readLE16(&block[10]), 8);
    EXPECT_EQ(SpaceBitmapDescriptor::decode(block.data(), 37).numberOfBits, 100u);
    EXPECT_THROW(SpaceBitmapDescriptor::decode(block.data(), 36), fs::CFilesystemCorrupt);
}

TEST(VolumeDescriptors, FieldsLandAtTheirOffsets) {
    std::vector<uint8_t> block(2048, 0xEE);
    PrimaryVolumeDescriptor pvd;
    pvd.volumeIdentifier = {u"My Files", 16};
    pvd.volumeSetIdentifier = {u"0123456789ABCDEF", 8};
    pvd.applicationIdentifier = EntityId::plain("*QUILMONT");
    pvd.implementationUse[0] = 0x42;
    pvd.predecessorSequenceLocation = 99;
    pvd.encode(block.data(), block.size(), {2, 1});
    // The descriptor has 512 bytes whatever the block size is, less 16 for the tag.
    EXPECT_EQ(readLE16(&block[10]), 496);
    EXPECT_EQ(block[24], 16);
    // The last byte of the 32-byte field: the compression byte and 8 characters of 2 bytes.
    EXPECT_EQ(block[24 + 31], 17);
    EXPECT_EQ(readLE16(&block[60]), 2);
    EXPECT_EQ(readLE16(&block[62]), 3);
    EXPECT_EQ(block[72], 8);
    EXPECT_EQ(block[72 + 127], 17);
    EXPECT_TRUE(isOstaCharspec(&block[200]));
    EXPECT_TRUE(isOstaCharspec(&block[264]));
    // The identifier starts at 344 with its flags byte, so its text begins one byte later.
    EXPECT_EQ(block[345], '*');
    EXPECT_EQ(block[420], 0x42);
    EXPECT_EQ(readLE32(&block[484]), 99u);
    EXPECT_EQ(block[511], 0);
    EXPECT_EQ(block[512], 0xEE);  // the descriptor's bytes only

    PartitionDescriptor pd;
    pd.partitionContents = EntityId::plain("+NSR03");
    pd.startingLocation = 288;
    pd.length = 1000;
    pd.encode(block.data(), block.size(), {3, 0});
    EXPECT_EQ(readLE16(&block[20]), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&block[25])), "+NSR03");
    EXPECT_EQ(readLE32(&block[184]), 1u);
    EXPECT_EQ(readLE32(&block[188]), 288u);
    EXPECT_EQ(readLE32(&block[192]), 1000u);

    ImplementationUseVolumeDescriptor iuvd;
    iuvd.implementationIdentifier = EntityId::udf("*UDF LV Info", 0x0102, 1, 0);
    iuvd.logicalVolumeIdentifier = {u"Label", 8};
    iuvd.lvImplementationIdentifier = EntityId::plain("*QUILMONT");
    iuvd.encode(block.data(), block.size(), {2, 1});
    EXPECT_EQ(readLE32(&block[16]), 4u);
    EXPECT_TRUE(isOstaCharspec(&block[52]));
    EXPECT_EQ(block[116], 8);
    // The label field has 128 bytes from 116 on, and its last byte counts the compression byte and
    // five letters.
    EXPECT_EQ(block[116 + 127], 6);
    EXPECT_EQ(block[353], '*');

    UnallocatedSpaceDescriptor usd;
    usd.encode(block.data(), block.size(), {2, 1});
    // With no extents listed, only 8 bytes of the 24-byte header lie behind the tag.
    EXPECT_EQ(readLE16(&block[10]), 8);
    EXPECT_EQ(readLE32(&block[16]), 2u);

    FileSetDescriptor fsd;
    fsd.logicalVolumeIdentifier = {u"Label", 16};
    fsd.fileSetIdentifier = {u"Label", 16};
    fsd.rootDirectoryIcb = Long_ad::icb(2048, {2, 0}, 0);
    fsd.domainIdentifier = EntityId::domain("*OSTA UDF Compliant", 0x0102, 1);
    fsd.encode(block.data(), block.size(), {2, 1});
    EXPECT_EQ(readLE16(&block[28]), 3);
    EXPECT_EQ(block[112], 16);
    EXPECT_EQ(block[304], 16);
    // Five characters of 2 bytes and the compression byte. The file set identifier has a field of
    // 32 bytes, the logical volume identifier at 112 one of 128.
    EXPECT_EQ(block[304 + 31], 11);
    EXPECT_EQ(block[336], 0);
    // The root entry's descriptor starts at 400 with the extent length; the block number follows
    // it.
    EXPECT_EQ(readLE32(&block[404]), 2u);
    EXPECT_EQ(block[417], '*');
    // The domain flags are the third byte of the suffix, behind the two bytes of the revision.
    EXPECT_EQ(block[416 + 26], 1);

    // Each extent is a length in bytes followed by a block number, so the main one takes bytes 16
    // to 23 and the reserve one 24 to 31.
    AnchorVolumeDescriptorPointer avdp{{16 * 2048, 32}, {16 * 2048, 3000}};
    avdp.encode(block.data(), 512, {2, 1});
    EXPECT_EQ(readLE32(&block[16]), 32768u);
    EXPECT_EQ(readLE32(&block[28]), 3000u);
    // The extents would fit, but the descriptor is 512 bytes long with its reserved bytes, and
    // encoding demands room for the whole of it.
    EXPECT_THROW(avdp.encode(block.data(), 511, {2, 1}), fs::CException);
}

}  // namespace
