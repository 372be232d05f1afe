/*
 * Converts UDF descriptors between plain structs and their byte layout on the medium. A
 * descriptor's encode calls startDescriptor, which checks the room, zeroes the bytes and writes a
 * provisional tag, and then stores the fields at fixed offsets, so reserved bytes stay zero. The
 * tag becomes valid only through finishDescriptorTag, which must run after the last byte covered
 * by the CRC has been written. A descriptor's decode checks the room and the tag identifier but
 * neither checksum nor CRC; verifyDescriptorTag is the separate step for those. Misuse while
 * writing throws CException, and data that does not fit its buffer while reading throws
 * CFilesystemCorrupt.
 */
#include "legacy/fs/udf/Descriptors.h"

#include "kelvad/engine/DiscFormat.h"

#include "legacy/fs/CDSector.h"

#include <algorithm>
#include <cstring>

namespace fs::udf {

namespace {

// A buffer too small for the structure to be written into it is the caller's fault.
void requireRoomToWrite(const uint8_t* p, size_t available, size_t size) {
    // A null pointer counts as no room, whatever available says.
    if (!p || available < size)
        throw CException();
}

// A structure read from a medium must lie inside the bytes that were read.
void requireRoomToRead(const uint8_t* p, size_t available, size_t size) {
    if (!p || available < size)
        throw CFilesystemCorrupt();
}

// Compares only the identifier; checksum, CRC and location are not looked at. At least a whole tag
// is demanded even for a smaller size, because the identifier is read from it.
void requireTag(const uint8_t* p, size_t available, size_t size, uint16_t identifier) {
    requireRoomToRead(p, available, std::max(size, kTagSize));
    if (tagIdentifierOf(p) != identifier)
        throw CFilesystemCorrupt();
}

// Zeroes size bytes and writes the tag of a descriptor.
void startDescriptor(uint8_t* p, size_t available, size_t size, uint16_t identifier,
                     const DescriptorVersioning& v, size_t crcLength) {
    requireRoomToWrite(p, available, size);
    // Clears just the descriptor's own size bytes. Anything behind it in the buffer stays as it
    // is, and fields that an encoder does not write are zero on the medium.
    std::memset(p, 0, size);
    // Records how many bytes the CRC will cover without computing it. The length field has 16
    // bits, so a caller with a variable length has to keep it within 0xFFFF.
    initDescriptorTag(p, identifier, v, uint16_t(crcLength));
}

// The array type fixes how many bytes are copied, so the size of a struct's array member is also
// the size of its field on the medium. The caller must have checked that p has that much room.
template <size_t N>
void copyOut(uint8_t* p, const std::array<uint8_t, N>& a) {
    std::memcpy(p, a.data(), N);
}
template <size_t N>
void copyIn(std::array<uint8_t, N>& a, const uint8_t* p) {
    std::memcpy(a.data(), p, N);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Revisions

uint16_t descriptorVersionFor(uint16_t revision) {
    // Revisions are written as hex digits, so 0x0150 stands for 1.50 and gives version 2, while
    // 0x0200 and later give 3.
    return revision < 0x0200 ? 2 : 3;
}
uint16_t tagSerialNumberFor(uint16_t revision) {
    // This threshold is not the one of the descriptor version: 0x0200 already uses version 3 but
    // still has serial number 1, and only from 0x0201 on is it 0.
    return revision < 0x0201 ? 1 : 0;
}
const char* nsrIdentifier(uint16_t descriptorVersion) {
    // Any version other than 2 is taken as 3. This is the bare form for the volume recognition
    // sequence.
    return descriptorVersion == 2 ? "NSR02" : "NSR03";
}
const char* partitionContentsIdentifier(uint16_t descriptorVersion) {
    // The form with a plus sign goes into the partition descriptor's contents identifier and must
    // not be mixed up with nsrIdentifier.
    return descriptorVersion == 2 ? "+NSR02" : "+NSR03";
}
bool usesExtendedFileEntries(uint16_t revision) {
    // The same threshold as descriptor version 3, so both change together at 2.00.
    return revision >= 0x0200;
}
bool supportsMetadataPartition(uint16_t revision) {
    return revision >= 0x0250;
}
uint16_t minimumReadRevision(uint16_t revision) {
    // A 2.60 volume is declared readable from 2.50 on; each other revision asks for itself, so
    // 0x0201 stays 0x0201.
    return revision == 0x0260 ? 0x0250 : revision;
}

// ---------------------------------------------------------------------------------------------
// Tag

void DescriptorTag::encode(uint8_t* p) const {
    // Writes the members as they are and computes nothing. p must have room for a whole tag, which
    // is not checked here.
    writeLE16(p, identifier);
    writeLE16(p + 2, descriptorVersion);
    p[kChecksumOffset] = checksum;
    p[5] = 0;
    writeLE16(p + 6, serialNumber);
    writeLE16(p + kCrcOffset, crc);
    writeLE16(p + kCrcLengthOffset, crcLength);
    writeLE32(p + kLocationOffset, location);
}

DescriptorTag DescriptorTag::decode(const uint8_t* p) {
    // The reserved byte 5 is not kept, so decoding and encoding again writes it as zero.
    DescriptorTag t;
    t.identifier = readLE16(p);
    t.descriptorVersion = readLE16(p + 2);
    t.checksum = p[kChecksumOffset];
    t.serialNumber = readLE16(p + 6);
    t.crc = readLE16(p + kCrcOffset);
    t.crcLength = readLE16(p + kCrcLengthOffset);
    t.location = readLE32(p + kLocationOffset);
    return t;
}

void initDescriptorTag(uint8_t* descriptor, uint16_t identifier,
                       const DescriptorVersioning& versioning, uint16_t crcLength) {
    // Checksum, CRC and location are not known yet and are left to finishDescriptorTag. The bounds
    // of descriptor are the caller's business; startDescriptor checks them first.
    DescriptorTag t;
    t.identifier = identifier;
    t.descriptorVersion = versioning.descriptorVersion;
    t.serialNumber = versioning.tagSerialNumber;
    t.crcLength = crcLength;
    t.encode(descriptor);
}

// Adds up the tag's bytes modulo 256 and skips the checksum byte itself, so the result is the same
// before and after it is stored. A tag that starts 02 00 03 00 and is zero elsewhere gives 5.
uint8_t tagChecksum(const uint8_t* tag) {
    unsigned sum = 0;
    for (size_t i = 0; i < kTagSize; ++i)
        if (i != DescriptorTag::kChecksumOffset)
            sum += tag[i];
    return uint8_t(sum);
}

uint16_t descriptorCrc(const uint8_t* data, size_t length) {
    return ::crc16(data, length);
}

// Has to be the last step on a descriptor: a later change to the covered bytes makes the CRC
// stale, and one to the tag makes the checksum stale.
void finishDescriptorTag(uint8_t* descriptor, size_t available, uint32_t location) {
    requireRoomToWrite(descriptor, available, kTagSize);
    // Takes the length that startDescriptor stored, so the caller need not repeat it.
    const size_t crcLength = readLE16(descriptor + DescriptorTag::kCrcLengthOffset);
    // The subtraction cannot wrap because room for the tag was checked above. A CRC length of 496,
    // for example, needs 512 available bytes.
    if (available - kTagSize < crcLength)
        throw CException();
    // The order matters: the checksum sums over the location and the CRC, so both must be in place
    // before it is computed.
    writeLE32(descriptor + DescriptorTag::kLocationOffset, location);
    writeLE16(descriptor + DescriptorTag::kCrcOffset,
              descriptorCrc(descriptor + kTagSize, crcLength));
    descriptor[DescriptorTag::kChecksumOffset] = tagChecksum(descriptor);
}

bool verifyDescriptorTag(const uint8_t* descriptor, size_t available) {
    // The decoders do not call this, so a reader that cares about damaged data has to ask for it
    // separately.
    return CheckDescriptorTag(descriptor, available);
}

// ---------------------------------------------------------------------------------------------
// Entity identifiers

const char* identifierText(Identifier id) {
    // There is no default case, so compilers can warn when a new enumerator lacks a text. The
    // texts are stored on the medium and compared byte for byte, so none may be reworded.
    switch (id) {
        case Identifier::VirtualAllocTbl:
            return "*UDF Virtual Alloc Tbl";
        case Identifier::VirtualPartition:
            return "*UDF Virtual Partition";
        case Identifier::SparingTable:
            return "*UDF Sparing Table";
        case Identifier::SparablePartition:
            return "*UDF Sparable Partition";
        case Identifier::OstaUdfCompliant:
            return "*OSTA UDF Compliant";
        case Identifier::MetadataPartition:
            return "*UDF Metadata Partition";
        case Identifier::LvInfo:
            return "*UDF LV Info";
        case Identifier::FreeEASpace:
            return "*UDF FreeEASpace";
        case Identifier::FreeAppEASpace:
            return "*UDF FreeAppEASpace";
        case Identifier::DvdCgmsInfo:
            return "*UDF DVD CGMS Info";
        case Identifier::Os2EALength:
            return "*UDF OS/2 EALength";
        case Identifier::MacVolumeInfo:
            return "*UDF Mac VolumeInfo";
        case Identifier::MacFinderInfo:
            return "*UDF Mac FinderInfo";
        case Identifier::Os400DirInfo:
            return "*UDF OS/400 DirInfo";
        case Identifier::OstaCompressedUnicode:
            return "OSTA Compressed Unicode";
        case Identifier::Nsr02:
            return "+NSR02";
        case Identifier::Nsr03:
            return "+NSR03";
    }
    return "";
}

namespace {
// Indexed by the numeric value of PartitionKind, so the order must follow the enumerators, with
// the unknown kind first.
constexpr const char* kPartitionKindNames[] = {
    "UNKNOWN PARTITION",           "PHYSICAL PARTITION",         "SPARABLE PARTITION",
    "VIRTUAL PARTITION",           "METADATA PARTITION",         "METADATA+PHYSICAL PARTITION",
    "METADATA+SPARABLE PARTITION", "VIRTUAL+SPARABLE PARTITION",
};
}

const char* partitionKindName(PartitionKind kind) {
    const auto i = size_t(kind);
    // A value outside the table is answered with the first name instead of reading past the end.
    return i < std::size(kPartitionKindNames) ? kPartitionKindNames[i] : kPartitionKindNames[0];
}

// The inverse of partitionKindName. The match is exact, including case, and any other text gives
// Unknown.
PartitionKind partitionKindFromName(std::string_view text) {
    for (size_t i = 0; i < std::size(kPartitionKindNames); ++i)
        if (text == kPartitionKindNames[i])
            return PartitionKind(i);
    return PartitionKind::Unknown;
}

// Works on UTF-16 units and writes one byte for each, so the result is Latin-1 and not UTF-8. The
// euro sign becomes '?', and a surrogate pair becomes two of them.
std::string entityIdentifierText(std::u16string_view text) {
    std::string out;
    for (char16_t c : text.substr(0, std::min(text.size(), kEntityIdTextLength)))
        out.push_back(c < 0x100 ? char(c) : '?');
    return out;
}

std::string EntityId::text() const {
    // An identifier that fills its field has no terminating zero, so the search is bounded by the
    // array and may take all of it.
    const auto end = std::find(identifier.begin(), identifier.end(), uint8_t(0));
    return std::string(identifier.begin(), end);
}

// Longer identifiers are cut to the field without notice. The other factories start from this one
// and differ only in how they fill the suffix.
EntityId EntityId::plain(std::string_view id) {
    EntityId e;
    std::copy_n(id.begin(), std::min(id.size(), kEntityIdTextLength), e.identifier.begin());
    return e;
}

// The suffix holds the revision in little-endian order and then the flags, of which only the low
// two bits are kept. Revision 0x0250 with flags 3 gives 50 02 03.
EntityId EntityId::domain(std::string_view id, uint16_t revision, uint32_t domainFlags) {
    EntityId e = plain(id);
    writeLE16(e.suffix.data(), revision);
    e.suffix[2] = uint8_t(domainFlags & 3);
    return e;
}

// Has the revision in the same place as domain, but follows it with the operating system's class
// and identifier instead of flags.
EntityId EntityId::udf(std::string_view id, uint16_t revision, uint8_t osClass,
                       uint8_t osIdentifier) {
    EntityId e = plain(id);
    writeLE16(e.suffix.data(), revision);
    e.suffix[2] = osClass;
    e.suffix[3] = osIdentifier;
    return e;
}

// Carries no revision: the operating system bytes come first and the two words follow at 2 and 4.
// Using this factory for a UDF identifier would put the class where readers expect the revision.
EntityId EntityId::implementation(std::string_view id, uint8_t osClass, uint8_t osIdentifier,
                                  uint16_t word1, uint16_t word2) {
    EntityId e = plain(id);
    e.suffix[0] = osClass;
    e.suffix[1] = osIdentifier;
    writeLE16(e.suffix.data() + 2, word1);
    writeLE16(e.suffix.data() + 4, word2);
    return e;
}

// Takes 32 bytes: one of flags, 23 of identifier and 8 of suffix. The descriptors below space
// their fields by this size.
void EntityId::encode(uint8_t* p) const {
    p[0] = flags;
    copyOut(p + 1, identifier);
    copyOut(p + 24, suffix);
}

EntityId EntityId::decode(const uint8_t* p) {
    EntityId e;
    e.flags = p[0];
    copyIn(e.identifier, p + 1);
    copyIn(e.suffix, p + 24);
    return e;
}

// ---------------------------------------------------------------------------------------------
// Charspec

void encodeCharspec(uint8_t* p) {
    // Byte 0, the character set type, stays zero from the clearing; the name follows without a
    // length, and the rest of the field is zero.
    std::memset(p, 0, kCharspecSize);
    const char* name = identifierText(Identifier::OstaCompressedUnicode);
    std::memcpy(p + 1, name, std::strlen(name));
}

// Compares the whole field with a freshly encoded one, so stray bytes after the name also make it
// fail. p must hold kCharspecSize bytes.
bool isOstaCharspec(const uint8_t* p) {
    uint8_t expected[kCharspecSize];
    encodeCharspec(expected);
    return std::memcmp(p, expected, kCharspecSize) == 0;
}

// ---------------------------------------------------------------------------------------------
// d-strings

size_t compressUnicode(const char16_t* text, size_t count, uint8_t compression, uint8_t* dest) {
    // Answers the number of bytes written, including the leading compression byte. dest needs
    // count + 1 bytes for compression 8 and 2 * count + 1 for 16. Compression 8 keeps only the low
    // byte of each unit, so text with units above 0xFF needs 16.
    if (compression != 8 && compression != 16)
        return 0;
    size_t o = 0;
    dest[o++] = compression;
    for (size_t i = 0; i < count; ++i) {
        // The high byte goes first, unlike the little-endian numbers elsewhere in these
        // structures. "AB" with compression 16 becomes 10 00 41 00 42, 5 bytes.
        if (compression == 16)
            dest[o++] = uint8_t(text[i] >> 8);
        dest[o++] = uint8_t(text[i]);
    }
    return o;
}

// Serves two forms: variable length, with only the compression byte and the text, and a fixed
// field, zero padded with the used length in its last byte. "ABC" with compression 8 in a field of
// 32 is stored as 08 41 42 43, with 4 in byte 31, and the answer is 5 because it counts the length
// byte. An unsupported compression answers 0 and leaves dest untouched.
size_t encodeDString(std::u16string_view text, uint8_t compression, uint8_t* dest,
                     size_t fieldLength) {
    if (compression != 8 && compression != 16)
        return 0;
    const bool fixed = fieldLength != kVariableLength;
    size_t n = text.size();
    // Empty text takes no bytes at all, not even the compression byte.
    size_t count = n == 0 ? 0 : (compression == 8 ? n + 1 : 2 * n + 1);
    if (fixed && count != 0) {
        ++count;  // the length byte
        if (fieldLength < 4) {
            // No room for a single character beside the compression and length bytes.
            count = 0;
            n = 0;
        } else if (count > fieldLength - 2) {
            // Cuts text that is too long for the field. In a field of 32, 40 characters with
            // compression 8 are cut to 28, and 20 characters with compression 16 to 14; in both
            // cases 29 bytes are used and the last byte says 29.
            count = fieldLength - 2;
            n = compression == 8 ? fieldLength - 4 : (fieldLength - 4) / 2;
        }
    }
    // A null dest only asks for the size, which setName uses to size its buffer.
    if (!dest)
        return count;
    // Cleared before the early return below, so an empty text still leaves a zeroed field with
    // length 0.
    if (fixed)
        std::memset(dest, 0, fieldLength);
    if (count == 0)
        return 0;
    compressUnicode(text.data(), n, compression, dest);
    // count includes the length byte itself, while the stored length covers only the compression
    // byte and the text.
    if (fixed)
        dest[fieldLength - 1] = uint8_t(count - 1);
    return count;
}

// length counts the compression byte too. A first byte other than 8 or 16 gives an empty text and
// no error.
std::u16string decodeDString(const uint8_t* bytes, size_t length) {
    std::u16string out;
    if (!bytes || length == 0)
        return out;
    const uint8_t c = bytes[0];
    if (c == 8) {
        for (size_t i = 1; i < length; ++i)
            out.push_back(char16_t(bytes[i]));
    } else if (c == 16) {
        // An odd byte left at the end is taken as a character of its own: 10 00 41 42 reads as
        // U+0041 and U+0042.
        for (size_t i = 1; i < length; i += 2) {
            const char16_t hi = bytes[i];
            const char16_t lo = i + 1 < length ? bytes[i + 1] : 0;
            out.push_back(i + 1 < length ? char16_t((hi << 8) | lo) : hi);
        }
    }
    return out;
}

std::u16string decodeDStringField(const uint8_t* field, size_t fieldLength) {
    if (!field || fieldLength < 2)
        return {};
    // The stored length is held to the bytes before it, so a damaged value can take in neither the
    // length byte nor anything behind the field.
    const size_t used = std::min<size_t>(field[fieldLength - 1], fieldLength - 1);
    return decodeDString(field, used);
}

// Keeps the compression beside the text so that it can be written back in the same form. An empty
// field gets compression 0, whatever its first byte says. field must be non-null and at least one
// byte long, because its last byte is read here directly.
DString DString::decode(const uint8_t* field, size_t fieldLength) {
    DString d;
    d.text = decodeDStringField(field, fieldLength);
    d.compression = field[fieldLength - 1] == 0 ? 0 : field[0];
    return d;
}

// ---------------------------------------------------------------------------------------------
// Time stamps

void Timestamp::encode(uint8_t* p) const {
    // The type takes the top four bits and the zone the lower twelve as a two's complement number.
    // Type 1 with zone -60 gives 0x1000 | 0xFC4 = 0x1FC4.
    writeLE16(p, uint16_t((uint16_t(type & 0xF) << 12) | (uint16_t(zoneOffset) & 0x0FFF)));
    writeLE16(p + 2, year);
    p[4] = month;
    p[5] = day;
    p[6] = hour;
    p[7] = minute;
    p[8] = second;
    p[9] = centiseconds;
    p[10] = hundredsOfMicroseconds;
    p[11] = microseconds;
}

Timestamp Timestamp::decode(const uint8_t* p) {
    Timestamp t;
    const uint16_t tz = readLE16(p);
    t.type = uint8_t(tz >> 12);
    const int zone = tz & 0x0FFF;
    // Extends the sign of the twelve-bit zone: 0xFC4 is 4036, which is at least 0x800, so it
    // becomes 4036 - 4096 = -60.
    t.zoneOffset = int16_t(zone >= 0x800 ? zone - 0x1000 : zone);
    t.year = readLE16(p + 2);
    t.month = p[4];
    t.day = p[5];
    t.hour = p[6];
    t.minute = p[7];
    t.second = p[8];
    t.centiseconds = p[9];
    t.hundredsOfMicroseconds = p[10];
    t.microseconds = p[11];
    return t;
}

// ---------------------------------------------------------------------------------------------
// Extents and allocation descriptors

void ExtentAd::encode(uint8_t* p) const {
    // Length comes before location, 8 bytes in all; the anchor and the unallocated space list rely
    // on that size for their spacing.
    writeLE32(p, length);
    writeLE32(p + 4, location);
}
ExtentAd ExtentAd::decode(const uint8_t* p) {
    return {readLE32(p), readLE32(p + 4)};
}

void LbAddr::encode(uint8_t* p) const {
    // Takes 6 bytes, so fields that follow an address start on a two-byte boundary and not on a
    // four-byte one.
    writeLE32(p, block);
    writeLE16(p + 4, partition);
}
LbAddr LbAddr::decode(const uint8_t* p) {
    return {readLE32(p), readLE16(p + 4)};
}

void Short_ad::encode(uint8_t* p) const {
    // The length goes out as it is held, including the extent type in its top two bits. There is
    // no partition reference, unlike in Long_ad.
    writeLE32(p, extentLength);
    writeLE32(p + 4, position);
}
Short_ad Short_ad::decode(const uint8_t* p) {
    return {readLE32(p), readLE32(p + 4)};
}

// Makes the reference to a file entry that directories use. Only the low 32 bits of uniqueId are
// stored, at bytes 2 to 5 of the implementation use: 0x100000010 is kept as 0x10.
Long_ad Long_ad::icb(uint32_t length, LbAddr location, uint64_t uniqueId) {
    Long_ad a;
    a.extentLength = length;
    a.location = location;
    writeLE32(a.implementationUse.data() + 2, uint32_t(uniqueId));
    return a;
}

// Takes 16 bytes: a length of 4, an address of 6 and an implementation use of 6.
void Long_ad::encode(uint8_t* p) const {
    writeLE32(p, extentLength);
    location.encode(p + 4);
    copyOut(p + 10, implementationUse);
}

Long_ad Long_ad::decode(const uint8_t* p) {
    Long_ad a;
    a.extentLength = readLE32(p);
    a.location = LbAddr::decode(p + 4);
    copyIn(a.implementationUse, p + 10);
    return a;
}

// The longest of the allocation descriptors. Three lengths come before the address, which
// therefore starts at 12 and leaves the implementation use at 18.
void Ext_ad::encode(uint8_t* p) const {
    writeLE32(p, extentLength);
    writeLE32(p + 4, recordedLength);
    writeLE32(p + 8, informationLength);
    location.encode(p + 12);
    copyOut(p + 18, implementationUse);
}

Ext_ad Ext_ad::decode(const uint8_t* p) {
    Ext_ad a;
    a.extentLength = readLE32(p);
    a.recordedLength = readLE32(p + 4);
    a.informationLength = readLE32(p + 8);
    a.location = LbAddr::decode(p + 12);
    copyIn(a.implementationUse, p + 18);
    return a;
}

// ---------------------------------------------------------------------------------------------
// Volume recognition sequence

void writeVolumeRecognitionBlock(uint8_t* block, size_t blockSize, int index,
                                 uint16_t descriptorVersion) {
    // Only the first 7 bytes carry data, but the whole block is cleared, so blockSize must be the
    // block's true size.
    requireRoomToWrite(block, blockSize, 7);
    std::memset(block, 0, blockSize);
    // The sequence is opening marker, NSR identifier, closing marker, and callers write the blocks
    // in index order. Any other index leaves an all-zero block.
    const char* id = index == 0   ? "BEA01"
                     : index == 1 ? nsrIdentifier(descriptorVersion)
                     : index == 2 ? "TEA01"
                                  : nullptr;
    if (!id)
        return;
    block[0] = 0;  // structure type
    std::memcpy(block + 1, id, 5);
    block[6] = 1;  // structure version
}

std::string volumeStructureIdentifier(const uint8_t* block, size_t blockSize) {
    // Demands structure type 0 and version 1 but accepts any five nonzero bytes as identifier;
    // comparing them with the known names is left to the caller.
    if (!block || blockSize < 7 || block[0] != 0 || block[6] != 1)
        return {};
    std::string id(reinterpret_cast<const char*>(block + 1), 5);
    if (id.find('\0') != std::string::npos)
        return {};
    return id;
}

// ---------------------------------------------------------------------------------------------
// Volume descriptors

void AnchorVolumeDescriptorPointer::encode(uint8_t* p, size_t available,
                                           const DescriptorVersioning& v) const {
    // Both extents are written as given. The CRC covers everything behind the tag, including the
    // zeroed rest.
    startDescriptor(p, available, kSize, kTagAnchorVolumeDescriptorPointer, v, kSize - kTagSize);
    mainSequence.encode(p + kMainSequenceOffset);
    reserveSequence.encode(p + kReserveSequenceOffset);
}

AnchorVolumeDescriptorPointer AnchorVolumeDescriptorPointer::decode(const uint8_t* p,
                                                                    size_t available) {
    // Checks the tag before any field is read, as the other descriptor decoders do.
    requireTag(p, available, kSize, kTagAnchorVolumeDescriptorPointer);
    return {ExtentAd::decode(p + kMainSequenceOffset),
            ExtentAd::decode(p + kReserveSequenceOffset)};
}

void PrimaryVolumeDescriptor::encode(uint8_t* p, size_t available,
                                     const DescriptorVersioning& v) const {
    // After this call all bytes are zero, so gaps between the offsets below need no writes of
    // their own.
    startDescriptor(p, available, kSize, kTagPrimaryVolumeDescriptor, v, kSize - kTagSize);
    writeLE32(p + 16, sequenceNumber);
    writeLE32(p + 20, primaryVolumeDescriptorNumber);
    // The d-string encoder pads or cuts the text to the field, so a long name cannot run into the
    // number at offset 56.
    volumeIdentifier.encode(p + 24, kVolumeIdentifierLength);
    writeLE16(p + 56, volumeSequenceNumber);
    writeLE16(p + 58, maximumVolumeSequenceNumber);
    writeLE16(p + 60, interchangeLevel);
    writeLE16(p + 62, maximumInterchangeLevel);
    writeLE32(p + 64, characterSetList);
    writeLE32(p + 68, maximumCharacterSetList);
    volumeSetIdentifier.encode(p + 72, kVolumeSetIdentifierLength);
    // Both character sets are fixed to OSTA Compressed Unicode. decode neither keeps nor checks
    // them, so a caller that cares has to use isOstaCharspec on the raw bytes.
    encodeCharspec(p + 200);
    encodeCharspec(p + 264);
    volumeAbstract.encode(p + 328);
    volumeCopyrightNotice.encode(p + 336);
    applicationIdentifier.encode(p + 344);
    recordingTime.encode(p + 376);
    implementationIdentifier.encode(p + 388);
    copyOut(p + kImplementationUseOffset, implementationUse);
    writeLE32(p + 484, predecessorSequenceLocation);
    writeLE16(p + 488, flags);
}

PrimaryVolumeDescriptor PrimaryVolumeDescriptor::decode(const uint8_t* p, size_t available) {
    requireTag(p, available, kSize, kTagPrimaryVolumeDescriptor);
    PrimaryVolumeDescriptor d;
    d.sequenceNumber = readLE32(p + 16);
    d.primaryVolumeDescriptorNumber = readLE32(p + 20);
    // Uses the same field length as encode, because the used length is found in the field's last
    // byte.
    d.volumeIdentifier = DString::decode(p + 24, kVolumeIdentifierLength);
    d.volumeSequenceNumber = readLE16(p + 56);
    d.maximumVolumeSequenceNumber = readLE16(p + 58);
    d.interchangeLevel = readLE16(p + 60);
    d.maximumInterchangeLevel = readLE16(p + 62);
    d.characterSetList = readLE32(p + 64);
    d.maximumCharacterSetList = readLE32(p + 68);
    d.volumeSetIdentifier = DString::decode(p + 72, kVolumeSetIdentifierLength);
    d.volumeAbstract = ExtentAd::decode(p + 328);
    d.volumeCopyrightNotice = ExtentAd::decode(p + 336);
    d.applicationIdentifier = EntityId::decode(p + 344);
    d.recordingTime = Timestamp::decode(p + 376);
    d.implementationIdentifier = EntityId::decode(p + 388);
    copyIn(d.implementationUse, p + kImplementationUseOffset);
    d.predecessorSequenceLocation = readLE32(p + 484);
    d.flags = readLE16(p + 488);
    return d;
}

// Fills only what describes the metadata partition type. The volume and partition numbers and the
// locations of the metadata files keep their defaults until the caller sets them.
PartitionMap PartitionMap::metadata(uint16_t revision, uint8_t osClass, uint8_t osIdentifier,
                                    int64_t alignment, bool duplicateMetadata) {
    PartitionMap m;
    m.type = 2;
    m.partitionTypeIdentifier = EntityId::udf(identifierText(Identifier::MetadataPartition),
                                              revision, osClass, osIdentifier);
    // Both units get the same value, at least 32: an alignment of 16 gives 32 and one of 64 stays
    // 64. Only the low sixteen bits are stored, so the value must fit in them.
    const int64_t unit = alignment < 32 ? 32 : alignment;
    m.allocationUnitSize = uint32_t(unit & 0xFFFF);
    m.alignmentUnitSize = uint16_t(unit & 0xFFFF);
    m.flags = duplicateMetadata ? 1 : 0;
    return m;
}

// Type 2 is shared by several kinds of partition, so the identifier decides.
bool PartitionMap::isMetadata() const {
    return type == 2 &&
           partitionTypeIdentifier.text() == identifierText(Identifier::MetadataPartition);
}

// The size of a map depends on its type: one type 1 map of 6 bytes and one type 2 map of 64 give
// 70.
size_t LogicalVolumeDescriptor::mapTableLength() const {
    size_t n = 0;
    for (const auto& m : partitionMaps)
        n += m.size();
    return n;
}

void LogicalVolumeDescriptor::encode(uint8_t* p, size_t available,
                                     const DescriptorVersioning& v) const {
    // The size follows from partitionMaps, so the list must be complete before the buffer is sized
    // and this is called.
    startDescriptor(p, available, size(), kTagLogicalVolumeDescriptor, v, crcLength());
    writeLE32(p + 16, sequenceNumber);
    encodeCharspec(p + 20);
    logicalVolumeIdentifier.encode(p + 84, kLogicalVolumeIdentifierLength);
    writeLE32(p + 212, logicalBlockSize);
    domainIdentifier.encode(p + 216);
    fileSetDescriptor.encode(p + kFileSetDescriptorOffset);
    // Length and count of the table are derived from the list here, so they cannot disagree with
    // the maps written below.
    writeLE32(p + 264, uint32_t(mapTableLength()));
    writeLE32(p + 268, uint32_t(partitionMaps.size()));
    implementationIdentifier.encode(p + 272);
    copyOut(p + 304, implementationUse);
    integritySequence.encode(p + kIntegritySequenceOffset);
    // The maps lie back to back without padding, so each one starts where the sizes of those
    // before it end.
    uint8_t* m = p + kMapTableOffset;
    for (const auto& map : partitionMaps) {
        m[0] = map.type;
        m[1] = uint8_t(map.size());
        if (map.type == 1) {
            writeLE16(m + 2, map.volumeSequenceNumber);
            writeLE16(m + 4, map.partitionNumber);
        } else {
            // Bytes 2 and 3 of this form are reserved and stay zero from startDescriptor.
            map.partitionTypeIdentifier.encode(m + 4);
            writeLE16(m + 36, map.volumeSequenceNumber);
            writeLE16(m + 38, map.partitionNumber);
            writeLE32(m + 40, map.metadataFileLocation);
            writeLE32(m + 44, map.metadataMirrorFileLocation);
            writeLE32(m + 48, map.metadataBitmapFileLocation);
            writeLE32(m + 52, map.allocationUnitSize);
            writeLE16(m + 56, map.alignmentUnitSize);
            m[58] = map.flags;
        }
        m += map.size();
    }
}

LogicalVolumeDescriptor LogicalVolumeDescriptor::decode(const uint8_t* p, size_t available) {
    // Only the fixed part is demanded first, because the length of the map table is read from it.
    requireTag(p, available, kMapTableOffset, kTagLogicalVolumeDescriptor);
    LogicalVolumeDescriptor d;
    d.sequenceNumber = readLE32(p + 16);
    d.logicalVolumeIdentifier = DString::decode(p + 84, kLogicalVolumeIdentifierLength);
    d.logicalBlockSize = readLE32(p + 212);
    d.domainIdentifier = EntityId::decode(p + 216);
    d.fileSetDescriptor = Long_ad::decode(p + kFileSetDescriptorOffset);
    const uint32_t tableLength = readLE32(p + 264);
    const uint32_t mapCount = readLE32(p + 268);
    d.implementationIdentifier = EntityId::decode(p + 272);
    copyIn(d.implementationUse, p + 304);
    d.integritySequence = ExtentAd::decode(p + kIntegritySequenceOffset);
    // The subtraction cannot wrap, as requireTag has made sure of at least kMapTableOffset bytes.
    if (tableLength > available - kMapTableOffset)
        throw CFilesystemCorrupt();
    // Drops any maps a new descriptor starts with, so that only those read from the medium remain.
    d.partitionMaps.clear();
    const uint8_t* m = p + kMapTableOffset;
    const uint8_t* end = m + tableLength;
    // Each pass needs at least two bytes of table, so an absurd count runs into the exception
    // instead of going on for long. Table bytes left over after the last map are ignored.
    for (uint32_t i = 0; i < mapCount; ++i) {
        if (end - m < 2)
            throw CFilesystemCorrupt();
        PartitionMap map;
        // Set before the check below, since map.size() depends on it. A length byte that does not
        // match the type is refused, because the fixed offsets of that form would then read the
        // wrong bytes.
        map.type = m[0];
        const size_t length = m[1];
        if ((map.type != 1 && map.type != 2) || length != map.size() || size_t(end - m) < length)
            throw CFilesystemCorrupt();
        if (map.type == 1) {
            map.volumeSequenceNumber = readLE16(m + 2);
            map.partitionNumber = readLE16(m + 4);
        } else {
            map.partitionTypeIdentifier = EntityId::decode(m + 4);
            map.volumeSequenceNumber = readLE16(m + 36);
            map.partitionNumber = readLE16(m + 38);
            map.metadataFileLocation = readLE32(m + 40);
            map.metadataMirrorFileLocation = readLE32(m + 44);
            map.metadataBitmapFileLocation = readLE32(m + 48);
            map.allocationUnitSize = readLE32(m + 52);
            map.alignmentUnitSize = readLE16(m + 56);
            map.flags = m[58];
        }
        d.partitionMaps.push_back(map);
        m += length;
    }
    return d;
}

void UnallocatedSpaceDescriptor::encode(uint8_t* p, size_t available,
                                        const DescriptorVersioning& v) const {
    // The size grows by 8 bytes per extent after a fixed part of 24, so three extents take 48
    // bytes. The CRC covers the extents as well, since they are written here.
    startDescriptor(p, available, size(), kTagUnallocatedSpaceDescriptor, v, size() - kTagSize);
    writeLE32(p + 16, sequenceNumber);
    writeLE32(p + 20, uint32_t(allocationDescriptors.size()));
    for (size_t i = 0; i < allocationDescriptors.size(); ++i)
        allocationDescriptors[i].encode(p + 24 + 8 * i);
}

UnallocatedSpaceDescriptor UnallocatedSpaceDescriptor::decode(const uint8_t* p, size_t available) {
    requireTag(p, available, 24, kTagUnallocatedSpaceDescriptor);
    UnallocatedSpaceDescriptor d;
    d.sequenceNumber = readLE32(p + 16);
    const uint32_t count = readLE32(p + 20);
    // Dividing the room instead of multiplying the count avoids an overflow. With 512 bytes
    // available, up to 61 extents fit.
    if (count > (available - 24) / ExtentAd::kSize)
        throw CFilesystemCorrupt();
    for (uint32_t i = 0; i < count; ++i)
        d.allocationDescriptors.push_back(ExtentAd::decode(p + 24 + 8 * i));
    return d;
}

void PartitionDescriptor::encode(uint8_t* p, size_t available,
                                 const DescriptorVersioning& v) const {
    startDescriptor(p, available, kSize, kTagPartitionDescriptor, v, kSize - kTagSize);
    writeLE32(p + 16, sequenceNumber);
    writeLE16(p + 20, partitionFlags);
    writeLE16(p + 22, partitionNumber);
    // Names the standard that the partition follows; partitionContentsIdentifier gives the text
    // that fits the descriptor version.
    partitionContents.encode(p + 24);
    // Copied as raw bytes, so whoever fills the array has to lay out its inner structure in
    // little-endian order.
    copyOut(p + 56, partitionContentsUse);
    writeLE32(p + 184, accessType);
    writeLE32(p + kStartingLocationOffset, startingLocation);
    writeLE32(p + kLengthOffset, length);
    implementationIdentifier.encode(p + 196);
    copyOut(p + 228, implementationUse);
}

PartitionDescriptor PartitionDescriptor::decode(const uint8_t* p, size_t available) {
    requireTag(p, available, kSize, kTagPartitionDescriptor);
    PartitionDescriptor d;
    d.sequenceNumber = readLE32(p + 16);
    d.partitionFlags = readLE16(p + 20);
    d.partitionNumber = readLE16(p + 22);
    // The contents identifier is returned but not judged, so a partition of another standard
    // decodes without an error.
    d.partitionContents = EntityId::decode(p + 24);
    copyIn(d.partitionContentsUse, p + 56);
    d.accessType = readLE32(p + 184);
    d.startingLocation = readLE32(p + kStartingLocationOffset);
    d.length = readLE32(p + kLengthOffset);
    d.implementationIdentifier = EntityId::decode(p + 196);
    copyIn(d.implementationUse, p + 228);
    return d;
}

void ImplementationUseVolumeDescriptor::encode(uint8_t* p, size_t available,
                                               const DescriptorVersioning& v) const {
    startDescriptor(p, available, kSize, kTagImplementationUseVolumeDescriptor, v,
                    kSize - kTagSize);
    writeLE32(p + 16, sequenceNumber);
    implementationIdentifier.encode(p + 20);
    encodeCharspec(p + 52);
    // Written with the same 128-byte field size as the identifier in the logical volume
    // descriptor.
    logicalVolumeIdentifier.encode(p + 116, 128);
    // The three info fields are copied raw and get no d-string encoding here, so the caller must
    // supply bytes that are already encoded.
    copyOut(p + 244, lvInfo1);
    copyOut(p + 280, lvInfo2);
    copyOut(p + 316, lvInfo3);
    lvImplementationIdentifier.encode(p + 352);
    copyOut(p + 384, lvImplementationUse);
}

ImplementationUseVolumeDescriptor ImplementationUseVolumeDescriptor::decode(const uint8_t* p,
                                                                            size_t available) {
    requireTag(p, available, kSize, kTagImplementationUseVolumeDescriptor);
    ImplementationUseVolumeDescriptor d;
    d.sequenceNumber = readLE32(p + 16);
    d.implementationIdentifier = EntityId::decode(p + 20);
    d.logicalVolumeIdentifier = DString::decode(p + 116, 128);
    copyIn(d.lvInfo1, p + 244);
    copyIn(d.lvInfo2, p + 280);
    copyIn(d.lvInfo3, p + 316);
    d.lvImplementationIdentifier = EntityId::decode(p + 352);
    copyIn(d.lvImplementationUse, p + 384);
    return d;
}

void TerminatingDescriptor::encode(uint8_t* p, size_t available,
                                   const DescriptorVersioning& v) const {
    // The tag is all it has; the CRC covers the zeroed rest of the descriptor.
    startDescriptor(p, available, kSize, kTagTerminatingDescriptor, v, kSize - kTagSize);
}

TerminatingDescriptor TerminatingDescriptor::decode(const uint8_t* p, size_t available) {
    // There is nothing to return but the fact that the tag matched; any other tag throws.
    requireTag(p, available, kSize, kTagTerminatingDescriptor);
    return {};
}

void LogicalVolumeIntegrityDescriptor::encode(uint8_t* p, size_t available,
                                              const DescriptorVersioning& v) const {
    // n is the number of entries in both tables on the medium. A free space table that is shorter
    // leaves its missing entries at zero, while a longer one would run into the size table and is
    // refused.
    const size_t n = partitionCount();
    if (freeSpaceTable.size() > n)
        throw CException();
    startDescriptor(p, available, size(), kTagLogicalVolumeIntegrityDescriptor, v,
                    size() - kTagSize);
    recordingTime.encode(p + 16);
    writeLE32(p + 28, integrityType);
    nextIntegrityExtent.encode(p + 32);
    writeLE64(p + 40, nextUniqueId);
    writeLE32(p + 72, uint32_t(n));
    writeLE32(p + 76, uint32_t(kImplementationUseLength));
    // The whole free space table comes first and then the whole size table. For two partitions the
    // free counts lie at 80 and 84, the sizes at 88 and 92, and the implementation use starts at
    // 96.
    for (size_t i = 0; i < freeSpaceTable.size(); ++i)
        writeLE32(p + 80 + 4 * i, freeSpaceTable[i]);
    for (size_t i = 0; i < n; ++i)
        writeLE32(p + 80 + 4 * n + 4 * i, sizeTable[i]);
    // The position moves with the number of partitions, so it cannot be a fixed offset like the
    // fields above.
    uint8_t* iu = p + implementationUseOffset();
    implementationIdentifier.encode(iu);
    writeLE32(iu + 32, numberOfFiles);
    writeLE32(iu + 36, numberOfDirectories);
    writeLE16(iu + 40, minimumReadRevision);
    writeLE16(iu + 42, minimumWriteRevision);
    writeLE16(iu + 44, maximumWriteRevision);
}

LogicalVolumeIntegrityDescriptor LogicalVolumeIntegrityDescriptor::decode(const uint8_t* p,
                                                                          size_t available) {
    requireTag(p, available, kPartitionTablesOffset, kTagLogicalVolumeIntegrityDescriptor);
    LogicalVolumeIntegrityDescriptor d;
    d.recordingTime = Timestamp::decode(p + 16);
    d.integrityType = readLE32(p + 28);
    d.nextIntegrityExtent = ExtentAd::decode(p + 32);
    d.nextUniqueId = readLE64(p + 40);
    // Both lengths are widened to 64 bits so that the sum below cannot wrap even for the largest
    // counts.
    const uint64_t n = readLE32(p + 72);
    const uint64_t implementationUseLength = readLE32(p + 76);
    // A longer implementation use than the known one is accepted and its extra bytes are ignored.
    // A shorter one is refused because the reads below need the full length.
    if (implementationUseLength < kImplementationUseLength ||
        kPartitionTablesOffset + 8 * n + implementationUseLength > available)
        throw CFilesystemCorrupt();
    for (uint64_t i = 0; i < n; ++i) {
        // Both tables get n entries, even where encode was given a shorter free space table.
        d.freeSpaceTable.push_back(readLE32(p + 80 + 4 * i));
        d.sizeTable.push_back(readLE32(p + 80 + 4 * n + 4 * i));
    }
    // Must come after the loop, because the offset is worked out from the tables filled there.
    const uint8_t* iu = p + d.implementationUseOffset();
    d.implementationIdentifier = EntityId::decode(iu);
    d.numberOfFiles = readLE32(iu + 32);
    d.numberOfDirectories = readLE32(iu + 36);
    d.minimumReadRevision = readLE16(iu + 40);
    d.minimumWriteRevision = readLE16(iu + 42);
    d.maximumWriteRevision = readLE16(iu + 44);
    return d;
}

void FileSetDescriptor::encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const {
    startDescriptor(p, available, kSize, kTagFileSetDescriptor, v, kSize - kTagSize);
    recordingTime.encode(p + 16);
    writeLE16(p + 28, interchangeLevel);
    writeLE16(p + 30, maximumInterchangeLevel);
    writeLE32(p + 32, characterSetList);
    writeLE32(p + 36, maximumCharacterSetList);
    writeLE32(p + 40, fileSetNumber);
    writeLE32(p + 44, fileSetDescriptorNumber);
    encodeCharspec(p + 48);
    // The identifiers are d-strings in fixed fields: 128 bytes for the logical volume, and 32 each
    // for the file set and the two file names below. decode has to use the same lengths.
    logicalVolumeIdentifier.encode(p + 112, 128);
    encodeCharspec(p + 240);
    fileSetIdentifier.encode(p + 304, 32);
    copyrightFileIdentifier.encode(p + 336, 32);
    abstractFileIdentifier.encode(p + 368, 32);
    // The starting point for reading the tree: it leads to the file entry of the root directory.
    rootDirectoryIcb.encode(p + kRootDirectoryIcbOffset);
    domainIdentifier.encode(p + 416);
    nextExtent.encode(p + 448);
    systemStreamDirectoryIcb.encode(p + 464);
}

FileSetDescriptor FileSetDescriptor::decode(const uint8_t* p, size_t available) {
    requireTag(p, available, kSize, kTagFileSetDescriptor);
    FileSetDescriptor d;
    // The two character sets at 48 and 240 are skipped, so encoding the result again writes the
    // OSTA ones.
    d.recordingTime = Timestamp::decode(p + 16);
    d.interchangeLevel = readLE16(p + 28);
    d.maximumInterchangeLevel = readLE16(p + 30);
    d.characterSetList = readLE32(p + 32);
    d.maximumCharacterSetList = readLE32(p + 36);
    d.fileSetNumber = readLE32(p + 40);
    d.fileSetDescriptorNumber = readLE32(p + 44);
    d.logicalVolumeIdentifier = DString::decode(p + 112, 128);
    d.fileSetIdentifier = DString::decode(p + 304, 32);
    d.copyrightFileIdentifier = DString::decode(p + 336, 32);
    d.abstractFileIdentifier = DString::decode(p + 368, 32);
    d.rootDirectoryIcb = Long_ad::decode(p + kRootDirectoryIcbOffset);
    d.domainIdentifier = EntityId::decode(p + 416);
    d.nextExtent = Long_ad::decode(p + 448);
    d.systemStreamDirectoryIcb = Long_ad::decode(p + 464);
    return d;
}

// ---------------------------------------------------------------------------------------------
// File entries

void IcbTag::encode(uint8_t* p) const {
    // Takes 20 bytes, with byte 10 reserved. The flags are stored whole, including the low three
    // bits that tell which form the entry's allocation descriptors have.
    writeLE32(p, priorRecordedDirectEntries);
    writeLE16(p + 4, strategyType);
    writeLE16(p + 6, strategyParameter);
    writeLE16(p + 8, maximumEntries);
    p[10] = 0;
    p[kFileTypeOffset] = fileType;
    parentIcbLocation.encode(p + 12);
    writeLE16(p + kFlagsOffset, flags);
}

IcbTag IcbTag::decode(const uint8_t* p) {
    IcbTag t;
    t.priorRecordedDirectEntries = readLE32(p);
    t.strategyType = readLE16(p + 4);
    t.strategyParameter = readLE16(p + 6);
    t.maximumEntries = readLE16(p + 8);
    t.fileType = p[kFileTypeOffset];
    t.parentIcbLocation = LbAddr::decode(p + 12);
    t.flags = readLE16(p + kFlagsOffset);
    return t;
}

namespace {

// Writes the fixed header of either entry form, with E supplying the offsets. The extended
// attributes and allocation descriptors behind the header are the caller's to write, and they must
// be in place before finishDescriptorTag because the CRC covers them.
template <class E>
void encodeEntry(const FileEntryFields& f, uint8_t* p, size_t available,
                 const DescriptorVersioning& v) {
    // Added in 64 bits, since two 32-bit lengths could wrap and slip past the limit. The CRC
    // length field has 16 bits, so an entry that would need more than 65535 is refused and not
    // stored with a cut length.
    const uint64_t crcLength = uint64_t(E::kCrcLengthBase) + f.lengthOfExtendedAttributes +
                               f.lengthOfAllocationDescriptors;
    if (crcLength > 0xFFFF)
        throw CException();
    // Checks and clears only the header; the room for what follows it is not checked here.
    startDescriptor(p, available, E::kHeaderSize, E::kTagIdentifier, v, size_t(crcLength));
    f.icbTag.encode(p + E::kIcbTag);
    writeLE32(p + E::kUid, f.uid);
    writeLE32(p + E::kGid, f.gid);
    writeLE32(p + E::kPermissions, f.permissions);
    writeLE16(p + E::kFileLinkCount, f.fileLinkCount);
    p[E::kRecordFormat] = f.recordFormat;
    p[E::kRecordDisplayAttributes] = f.recordDisplayAttributes;
    writeLE32(p + E::kRecordLength, f.recordLength);
    writeLE64(p + E::kInformationLength, f.informationLength);
    // An offset of 0 marks a field that this entry form does not have. The value is then dropped
    // when writing and keeps its default when reading.
    if constexpr (E::kObjectSize != 0)
        writeLE64(p + E::kObjectSize, f.objectSize);
    writeLE64(p + E::kLogicalBlocksRecorded, f.logicalBlocksRecorded);
    f.accessTime.encode(p + E::kAccessTime);
    f.modificationTime.encode(p + E::kModificationTime);
    if constexpr (E::kCreationTime != 0)
        f.creationTime.encode(p + E::kCreationTime);
    f.attributeTime.encode(p + E::kAttributeTime);
    writeLE32(p + E::kCheckpoint, f.checkpoint);
    f.extendedAttributeIcb.encode(p + E::kExtendedAttributeIcb);
    if constexpr (E::kStreamDirectoryIcb != 0)
        f.streamDirectoryIcb.encode(p + E::kStreamDirectoryIcb);
    f.implementationIdentifier.encode(p + E::kImplementationIdentifier);
    writeLE64(p + E::kUniqueId, f.uniqueId);
    // These two lengths must match what the caller writes behind the header, since readers find
    // the allocation descriptors by skipping the attributes.
    writeLE32(p + E::kLengthOfExtendedAttributes, f.lengthOfExtendedAttributes);
    writeLE32(p + E::kLengthOfAllocationDescriptors, f.lengthOfAllocationDescriptors);
}

// Relies on FileEntryFields::decode to have matched the tag with E, and checks only the room.
template <class E>
FileEntryFields decodeEntry(const uint8_t* p, size_t available) {
    requireRoomToRead(p, available, E::kHeaderSize);
    FileEntryFields f;
    // Remembers the form that was read, so that a later encode picks the same one.
    f.extended = E::kTagIdentifier == kTagExtendedFileEntry;
    f.icbTag = IcbTag::decode(p + E::kIcbTag);
    f.uid = readLE32(p + E::kUid);
    f.gid = readLE32(p + E::kGid);
    f.permissions = readLE32(p + E::kPermissions);
    f.fileLinkCount = readLE16(p + E::kFileLinkCount);
    f.recordFormat = p[E::kRecordFormat];
    f.recordDisplayAttributes = p[E::kRecordDisplayAttributes];
    f.recordLength = readLE32(p + E::kRecordLength);
    f.informationLength = readLE64(p + E::kInformationLength);
    if constexpr (E::kObjectSize != 0)
        f.objectSize = readLE64(p + E::kObjectSize);
    f.logicalBlocksRecorded = readLE64(p + E::kLogicalBlocksRecorded);
    f.accessTime = Timestamp::decode(p + E::kAccessTime);
    f.modificationTime = Timestamp::decode(p + E::kModificationTime);
    if constexpr (E::kCreationTime != 0)
        f.creationTime = Timestamp::decode(p + E::kCreationTime);
    f.attributeTime = Timestamp::decode(p + E::kAttributeTime);
    f.checkpoint = readLE32(p + E::kCheckpoint);
    f.extendedAttributeIcb = Long_ad::decode(p + E::kExtendedAttributeIcb);
    if constexpr (E::kStreamDirectoryIcb != 0)
        f.streamDirectoryIcb = Long_ad::decode(p + E::kStreamDirectoryIcb);
    f.implementationIdentifier = EntityId::decode(p + E::kImplementationIdentifier);
    f.uniqueId = readLE64(p + E::kUniqueId);
    f.lengthOfExtendedAttributes = readLE32(p + E::kLengthOfExtendedAttributes);
    f.lengthOfAllocationDescriptors = readLE32(p + E::kLengthOfAllocationDescriptors);
    // Possible only now that both lengths are known. It keeps whoever reads the attributes or
    // allocation descriptors next inside the buffer.
    if (f.descriptorLength() > available)
        throw CFilesystemCorrupt();
    return f;
}

}  // namespace

void FileEntryFields::encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const {
    // The flag alone picks the layout; usesExtendedFileEntries tells which one fits a revision.
    if (extended)
        encodeEntry<ExtendedFileEntry>(*this, p, available, v);
    else
        encodeEntry<FileEntry>(*this, p, available, v);
}

FileEntryFields FileEntryFields::decode(const uint8_t* p, size_t available) {
    // The identifier decides the layout and so the needed size, so at first only a tag's worth of
    // bytes is demanded.
    requireRoomToRead(p, available, kTagSize);
    switch (tagIdentifierOf(p)) {
        case kTagFileEntry:
            return decodeEntry<FileEntry>(p, available);
        case kTagExtendedFileEntry:
            return decodeEntry<ExtendedFileEntry>(p, available);
        default:
            throw CFilesystemCorrupt();
    }
}

// ---------------------------------------------------------------------------------------------
// File Identifier Descriptor

void FileIdentifierDescriptor::setName(std::u16string_view text, uint8_t compression) {
    // The first call only measures and the second writes into a buffer of just that size. "A.TXT"
    // with compression 8 takes 6 bytes. Empty text or an unsupported compression leaves the
    // identifier empty.
    fileIdentifier.assign(encodeDString(text, compression, nullptr), 0);
    encodeDString(text, compression, fileIdentifier.data());
}

void FileIdentifierDescriptor::encode(uint8_t* p, size_t available,
                                      const DescriptorVersioning& v) const {
    // The lengths are stored in one and two bytes, so anything larger could not be recorded.
    if (fileIdentifier.size() > 0xFF || implementationUse.size() > 0xFFFF)
        throw CException();
    const size_t total = size();
    // The CRC covers the total size, including the padding that size() may add, which stays zero.
    startDescriptor(p, available, total, kTagFileIdentifierDescriptor, v, total - kTagSize);
    writeLE16(p + 16, fileVersionNumber);
    p[18] = fileCharacteristics;
    p[19] = uint8_t(fileIdentifier.size());
    icb.encode(p + 20);
    writeLE16(p + 36, uint16_t(implementationUse.size()));
    // Skipped when empty, because an empty vector may give a null pointer, which memcpy must not
    // get even for 0 bytes.
    if (!implementationUse.empty())
        std::memcpy(p + kFileIdentifierHeaderSize, implementationUse.data(),
                    implementationUse.size());
    if (!fileIdentifier.empty())
        std::memcpy(p + kFileIdentifierHeaderSize + implementationUse.size(), fileIdentifier.data(),
                    fileIdentifier.size());
}

FileIdentifierDescriptor FileIdentifierDescriptor::decode(const uint8_t* p, size_t available) {
    requireTag(p, available, kFileIdentifierHeaderSize, kTagFileIdentifierDescriptor);
    FileIdentifierDescriptor d;
    d.fileVersionNumber = readLE16(p + 16);
    d.fileCharacteristics = p[18];
    const size_t lengthOfFileIdentifier = p[19];
    d.icb = Long_ad::decode(p + 20);
    const size_t lengthOfImplementationUse = readLE16(p + 36);
    // With lengths of at most 65535 and 255 the sum cannot wrap. Padding after the identifier is
    // not demanded.
    if (kFileIdentifierHeaderSize + lengthOfImplementationUse + lengthOfFileIdentifier > available)
        throw CFilesystemCorrupt();
    const uint8_t* iu = p + kFileIdentifierHeaderSize;
    // The implementation use lies between the header and the name, so the name's position depends
    // on its length.
    d.implementationUse.assign(iu, iu + lengthOfImplementationUse);
    d.fileIdentifier.assign(iu + lengthOfImplementationUse,
                            iu + lengthOfImplementationUse + lengthOfFileIdentifier);
    return d;
}

// ---------------------------------------------------------------------------------------------
// Allocation Extent Descriptor, Space Bitmap Descriptor

void AllocationExtentDescriptor::encode(uint8_t* p, size_t available,
                                        const DescriptorVersioning& v) const {
    // Unlike in a file entry, the CRC covers only the header and not the allocation descriptors
    // behind it, so those can change without finishing the tag again.
    startDescriptor(p, available, kHeaderSize, kTagAllocationExtentDescriptor, v,
                    kHeaderSize - kTagSize);
    writeLE32(p + 16, previousAllocationExtentLocation);
    writeLE32(p + kLengthOfAllocationDescriptorsOffset, lengthOfAllocationDescriptors);
}

AllocationExtentDescriptor AllocationExtentDescriptor::decode(const uint8_t* p, size_t available) {
    requireTag(p, available, kHeaderSize, kTagAllocationExtentDescriptor);
    AllocationExtentDescriptor d;
    d.previousAllocationExtentLocation = readLE32(p + 16);
    d.lengthOfAllocationDescriptors = readLE32(p + kLengthOfAllocationDescriptorsOffset);
    // Makes sure that the descriptors announced by the header lie inside the buffer; requireTag
    // has already ruled out a wrap in the subtraction.
    if (d.lengthOfAllocationDescriptors > available - kHeaderSize)
        throw CFilesystemCorrupt();
    return d;
}

void SpaceBitmapDescriptor::encode(uint8_t* p, size_t available,
                                   const DescriptorVersioning& v) const {
    // The CRC leaves out the bitmap itself, so bits can be set or cleared without touching the
    // tag.
    startDescriptor(p, available, kHeaderSize, kTagSpaceBitmapDescriptor, v,
                    kHeaderSize - kTagSize);
    writeLE32(p + 16, numberOfBits);
    writeLE32(p + 20, numberOfBytes);
}

SpaceBitmapDescriptor SpaceBitmapDescriptor::decode(const uint8_t* p, size_t available) {
    requireTag(p, available, kHeaderSize, kTagSpaceBitmapDescriptor);
    SpaceBitmapDescriptor d;
    d.numberOfBits = readLE32(p + 16);
    d.numberOfBytes = readLE32(p + 20);
    // Only the byte count is held against the buffer. numberOfBits is passed on as read, so a
    // caller that indexes bits has to compare it with eight times numberOfBytes.
    if (d.numberOfBytes > available - kHeaderSize)
        throw CFilesystemCorrupt();
    return d;
}

}  // namespace fs::udf
