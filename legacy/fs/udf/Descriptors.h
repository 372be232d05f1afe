#pragma once
// On-disc structures of the UDF builder and reader: the descriptor tag with its checksum and
// CRC, entity identifiers, character-set descriptions (charspec), d-strings in OSTA Compressed
// Unicode, time stamps, allocation descriptors and every descriptor the builder writes or the
// reader checks. Every structure is encoded and decoded byte by byte (little-endian); offsets are
// in bytes from the start of the structure. Decoders never read beyond the bytes they are given: a
// structure that does not fit, or whose lengths point outside it, raises fs::CFilesystemCorrupt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "legacy/fs/ByteOrder.h"
#include "legacy/fs/udf/Exceptions.h"

namespace fs::udf {

// ---------------------------------------------------------------------------------------------
// Byte order

using fs::readLE16;
using fs::readLE32;
using fs::readLE64;
using fs::writeLE16;
using fs::writeLE32;
using fs::writeLE64;

// ---------------------------------------------------------------------------------------------
// Revision-dependent values. A revision is the 16-bit BCD-like number 0x0102 ... 0x0260.

uint16_t descriptorVersionFor(uint16_t revision);  // 2 below 0x0200, else 3
uint16_t tagSerialNumberFor(uint16_t revision);    // 1 below 0x0201, else 0
// "NSR02" for descriptor version 2, else "NSR03".
const char* nsrIdentifier(uint16_t descriptorVersion);
// "+NSR02" for descriptor version 2, else "+NSR03".
const char* partitionContentsIdentifier(uint16_t descriptorVersion);
// Extended File Entries from 0x0200 on, File Entries below.
bool usesExtendedFileEntries(uint16_t revision);
// A metadata partition may be laid out from 0x0250 on.
bool supportsMetadataPartition(uint16_t revision);
// Minimum read revision of the integrity descriptor: the revision, except 0x0250 for 0x0260.
uint16_t minimumReadRevision(uint16_t revision);

// The tag fields every descriptor of one volume shares.
struct DescriptorVersioning {
    uint16_t descriptorVersion = 2;
    uint16_t tagSerialNumber = 1;
    static DescriptorVersioning forRevision(uint16_t revision) {
        return {descriptorVersionFor(revision), tagSerialNumberFor(revision)};
    }
};

// ---------------------------------------------------------------------------------------------
// Descriptor tag

enum TagIdentifier : uint16_t {
    kTagPrimaryVolumeDescriptor = 1,
    kTagAnchorVolumeDescriptorPointer = 2,
    kTagImplementationUseVolumeDescriptor = 4,
    kTagPartitionDescriptor = 5,
    kTagLogicalVolumeDescriptor = 6,
    kTagUnallocatedSpaceDescriptor = 7,
    kTagTerminatingDescriptor = 8,
    kTagLogicalVolumeIntegrityDescriptor = 9,
    kTagFileSetDescriptor = 256,
    kTagFileIdentifierDescriptor = 257,
    kTagAllocationExtentDescriptor = 258,
    kTagFileEntry = 261,
    kTagSpaceBitmapDescriptor = 264,
    kTagExtendedFileEntry = 266,
};

constexpr size_t kTagSize = 16;

struct DescriptorTag {
    static constexpr size_t kChecksumOffset = 4;
    static constexpr size_t kCrcOffset = 8;
    static constexpr size_t kCrcLengthOffset = 10;
    static constexpr size_t kLocationOffset = 12;

    uint16_t identifier = 0;
    uint16_t descriptorVersion = 0;
    uint8_t checksum = 0;
    uint16_t serialNumber = 0;
    uint16_t crc = 0;
    uint16_t crcLength = 0;
    uint32_t location = 0;

    void encode(uint8_t* p) const;  // the 16 bytes as they stand (checksum included)
    static DescriptorTag decode(const uint8_t* p);
};

// Zeroes the tag and writes identifier, version, serial number and CRC length; checksum, CRC
// and location are left for finishDescriptorTag.
void initDescriptorTag(uint8_t* descriptor, uint16_t identifier,
                       const DescriptorVersioning& versioning, uint16_t crcLength);
// Sum modulo 256 of tag bytes 0-3 and 5-15.
uint8_t tagChecksum(const uint8_t* tag);
// CRC-16 of descriptor tags: polynomial 0x1021, initial value 0, most significant bit first.
uint16_t descriptorCrc(const uint8_t* data, size_t length);
// Writes the location, then the CRC over the CRC-length bytes after the tag, then the
// checksum. Throws fs::CException when the descriptor's CRC length reaches beyond available.
void finishDescriptorTag(uint8_t* descriptor, size_t available, uint32_t location);
// True when the checksum matches and the CRC over the CRC-length bytes after the tag, which
// must lie inside available, matches. Reads nothing beyond available.
bool verifyDescriptorTag(const uint8_t* descriptor, size_t available);
// The tag identifier of a descriptor (bytes 0-1).
inline uint16_t tagIdentifierOf(const uint8_t* descriptor) {
    return readLE16(descriptor);
}

// ---------------------------------------------------------------------------------------------
// Entity identifiers (regid, 32 bytes)

enum class Identifier {
    VirtualAllocTbl,
    VirtualPartition,
    SparingTable,
    SparablePartition,
    OstaUdfCompliant,
    MetadataPartition,
    LvInfo,
    FreeEASpace,
    FreeAppEASpace,
    DvdCgmsInfo,
    Os2EALength,
    MacVolumeInfo,
    MacFinderInfo,
    Os400DirInfo,
    OstaCompressedUnicode,
    Nsr02,
    Nsr03,
};
const char* identifierText(Identifier id);

enum class PartitionKind {
    Unknown,
    Physical,
    Sparable,
    Virtual,
    Metadata,
    MetadataPhysical,
    MetadataSparable,
    VirtualSparable,
};
const char* partitionKindName(PartitionKind kind);
// The kind whose name is exactly text; Unknown for any other text.
PartitionKind partitionKindFromName(std::string_view text);

// The identifier text a UTF-16 setting gives: at most 23 characters, each narrowed to one byte
// (characters outside Latin-1 become '?').
std::string entityIdentifierText(std::u16string_view text);

constexpr size_t kEntityIdSize = 32;
constexpr size_t kEntityIdTextLength = 23;

struct EntityId {
    uint8_t flags = 0;
    std::array<uint8_t, kEntityIdTextLength> identifier{};
    std::array<uint8_t, 8> suffix{};

    // The identifier up to its first zero byte.
    std::string text() const;

    // No suffix.
    static EntityId plain(std::string_view id);
    // Domain suffix: revision, then bit 0 hard and bit 1 soft write-protect from domainFlags.
    static EntityId domain(std::string_view id, uint16_t revision, uint32_t domainFlags);
    // UDF suffix: revision, OS class, OS identifier.
    static EntityId udf(std::string_view id, uint16_t revision, uint8_t osClass,
                        uint8_t osIdentifier);
    // Implementation suffix: OS class, OS identifier, two implementation words.
    static EntityId implementation(std::string_view id, uint8_t osClass, uint8_t osIdentifier,
                                   uint16_t word1, uint16_t word2);

    uint16_t suffixRevision() const { return readLE16(suffix.data()); }

    void encode(uint8_t* p) const;
    static EntityId decode(const uint8_t* p);
    bool operator==(const EntityId&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Character set description (charspec, 64 bytes): CS0, "OSTA Compressed Unicode".

constexpr size_t kCharspecSize = 64;
void encodeCharspec(uint8_t* p);
bool isOstaCharspec(const uint8_t* p);

// ---------------------------------------------------------------------------------------------
// d-strings in OSTA Compressed Unicode

// Field length of a file identifier: no padding and no length byte.
constexpr size_t kVariableLength = SIZE_MAX;

// Byte 0 = compression (8 or 16), then each character's high byte (16 only) and low byte.
// Answers the bytes written; a compression other than 8 or 16 writes nothing and answers 0.
size_t compressUnicode(const char16_t* text, size_t count, uint8_t compression, uint8_t* dest);

// Encodes text with compression 8 or 16 into a fixed field of fieldLength bytes (zero-filled
// behind the characters, the count of used bytes in its last byte; an empty text leaves the
// field zero) or, with kVariableLength, as a file identifier. dest may be null to measure.
// A fixed field holds at most fieldLength - 4 eight-bit or (fieldLength - 4) / 2 sixteen-bit
// characters; a longer text is cut. Answers the byte count (L_FI for a file identifier).
size_t encodeDString(std::u16string_view text, uint8_t compression, uint8_t* dest,
                     size_t fieldLength = kVariableLength);

// Decodes length bytes: byte 0 must be 8 or 16, else the result is empty.
std::u16string decodeDString(const uint8_t* bytes, size_t length);
// Decodes a fixed field by its length byte (bounded by the field).
std::u16string decodeDStringField(const uint8_t* field, size_t fieldLength);

// A label-like text with the compression it is recorded with.
struct DString {
    std::u16string text;
    uint8_t compression = 16;

    void encode(uint8_t* field, size_t fieldLength) const {
        encodeDString(text, compression, field, fieldLength);
    }
    // The compression is that of the field (0 for an empty field).
    static DString decode(const uint8_t* field, size_t fieldLength);
};

// ---------------------------------------------------------------------------------------------
// Time stamps (12 bytes)

constexpr size_t kTimestampSize = 12;
constexpr int16_t kUnknownTimeZone = -2047;

struct Timestamp {
    uint8_t type = 1;                       // 1: local time
    int16_t zoneOffset = kUnknownTimeZone;  // minutes from UTC, signed 12-bit
    uint16_t year = 0;
    uint8_t month = 0;
    uint8_t day = 0;
    uint8_t hour = 0;
    uint8_t minute = 0;
    uint8_t second = 0;
    uint8_t centiseconds = 0;
    uint8_t hundredsOfMicroseconds = 0;
    uint8_t microseconds = 0;

    void encode(uint8_t* p) const;
    static Timestamp decode(const uint8_t* p);
    bool operator==(const Timestamp&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Extents and allocation descriptors

struct ExtentAd {
    static constexpr size_t kSize = 8;
    uint32_t length = 0;  // bytes
    uint32_t location = 0;

    void encode(uint8_t* p) const;
    static ExtentAd decode(const uint8_t* p);
    bool operator==(const ExtentAd&) const = default;
};

struct LbAddr {
    static constexpr size_t kSize = 6;
    uint32_t block = 0;
    uint16_t partition = 0;

    void encode(uint8_t* p) const;
    static LbAddr decode(const uint8_t* p);
    bool operator==(const LbAddr&) const = default;
};

// The top two bits of an extent length.
enum ExtentType : uint32_t {
    kExtentRecorded = 0,
    kExtentAllocatedNotRecorded = 1,
    kExtentNotAllocated = 2,
    kExtentNextAllocationDescriptors = 3,
};
constexpr uint32_t kExtentLengthMask = 0x3FFFFFFF;
inline uint32_t extentTypeOf(uint32_t extentLength) {
    return extentLength >> 30;
}
inline uint32_t makeExtentLength(uint32_t type, uint32_t bytes) {
    return (type << 30) | (bytes & kExtentLengthMask);
}

// Allocation type: ICB flags bits 0-2.
enum AllocationType : uint16_t {
    kAllocationShort = 0,
    kAllocationLong = 1,
    kAllocationExtended = 2,
    kAllocationEmbedded = 3,
};
constexpr uint16_t kAllocationTypeMask = 7;

struct Short_ad {
    static constexpr size_t kSize = 8;
    uint32_t extentLength = 0;
    uint32_t position = 0;  // a block of the partition that holds the entry

    uint32_t type() const { return extentTypeOf(extentLength); }
    uint32_t length() const { return extentLength & kExtentLengthMask; }
    void encode(uint8_t* p) const;
    static Short_ad decode(const uint8_t* p);
    bool operator==(const Short_ad&) const = default;
};

struct Long_ad {
    static constexpr size_t kSize = 16;
    uint32_t extentLength = 0;
    LbAddr location;
    std::array<uint8_t, 6> implementationUse{};

    uint32_t type() const { return extentTypeOf(extentLength); }
    uint32_t length() const { return extentLength & kExtentLengthMask; }
    // A reference to a file entry: implementation use is two zero bytes and the low 32 bits of
    // the target's unique ID.
    static Long_ad icb(uint32_t length, LbAddr location, uint64_t uniqueId);
    uint32_t uniqueIdLow() const { return readLE32(implementationUse.data() + 2); }
    void encode(uint8_t* p) const;
    static Long_ad decode(const uint8_t* p);
    bool operator==(const Long_ad&) const = default;
};

struct Ext_ad {
    static constexpr size_t kSize = 20;
    uint32_t extentLength = 0;
    uint32_t recordedLength = 0;
    uint32_t informationLength = 0;
    LbAddr location;
    std::array<uint8_t, 2> implementationUse{};

    uint32_t type() const { return extentTypeOf(extentLength); }
    uint32_t length() const { return extentLength & kExtentLengthMask; }
    void encode(uint8_t* p) const;
    static Ext_ad decode(const uint8_t* p);
    bool operator==(const Ext_ad&) const = default;
};

// ---------------------------------------------------------------------------------------------
// Volume recognition sequence: "BEA01", "NSR02"/"NSR03", "TEA01", then a zero block.

constexpr int kVolumeRecognitionBlocks = 4;
// Writes block index (0-3) of the sequence into a block of blockSize (at least 7) bytes.
void writeVolumeRecognitionBlock(uint8_t* block, size_t blockSize, int index,
                                 uint16_t descriptorVersion);
// The identifier of a volume structure descriptor ("" when the block holds none).
std::string volumeStructureIdentifier(const uint8_t* block, size_t blockSize);

// ---------------------------------------------------------------------------------------------
// Volume descriptors. encode() zeroes the descriptor's own bytes and writes the tag (checksum,
// CRC and location left to finishDescriptorTag) and every field; decode() checks the size and
// the tag identifier, not the CRC (verifyDescriptorTag does that).

struct AnchorVolumeDescriptorPointer {
    static constexpr size_t kSize = 512;
    static constexpr size_t kMainSequenceOffset = 16;
    static constexpr size_t kReserveSequenceOffset = 24;

    ExtentAd mainSequence;
    ExtentAd reserveSequence;

    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    static AnchorVolumeDescriptorPointer decode(const uint8_t* p, size_t available);
};

struct PrimaryVolumeDescriptor {
    static constexpr size_t kSize = 512;
    static constexpr size_t kVolumeIdentifierLength = 32;
    static constexpr size_t kVolumeSetIdentifierLength = 128;
    static constexpr size_t kImplementationUseOffset = 420;
    static constexpr size_t kImplementationUseLength = 64;

    uint32_t sequenceNumber = 0;
    uint32_t primaryVolumeDescriptorNumber = 0;
    DString volumeIdentifier;
    uint16_t volumeSequenceNumber = 1;
    uint16_t maximumVolumeSequenceNumber = 1;
    uint16_t interchangeLevel = 2;
    uint16_t maximumInterchangeLevel = 3;
    uint32_t characterSetList = 1;
    uint32_t maximumCharacterSetList = 1;
    DString volumeSetIdentifier{{}, 8};
    ExtentAd volumeAbstract;
    ExtentAd volumeCopyrightNotice;
    EntityId applicationIdentifier;
    Timestamp recordingTime;
    EntityId implementationIdentifier;
    std::array<uint8_t, kImplementationUseLength> implementationUse{};
    uint32_t predecessorSequenceLocation = 0;
    uint16_t flags = 0;

    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    static PrimaryVolumeDescriptor decode(const uint8_t* p, size_t available);
};

// A partition map of the Logical Volume Descriptor: type 1 (physical, 6 bytes) or type 2
// (by identifier, 64 bytes; the metadata fields apply to "*UDF Metadata Partition").
struct PartitionMap {
    static constexpr size_t kPhysicalSize = 6;
    static constexpr size_t kIdentifiedSize = 64;

    uint8_t type = 1;
    uint16_t volumeSequenceNumber = 1;
    uint16_t partitionNumber = 0;
    EntityId partitionTypeIdentifier;
    uint32_t metadataFileLocation = 0;
    uint32_t metadataMirrorFileLocation = 0;
    uint32_t metadataBitmapFileLocation = 0xFFFFFFFF;
    uint32_t allocationUnitSize = 32;
    uint16_t alignmentUnitSize = 32;
    uint8_t flags = 0;

    static PartitionMap physical() { return {}; }
    // Allocation and alignment unit: alignment, at least 32, of which both keep the low 16 bits.
    static PartitionMap metadata(uint16_t revision, uint8_t osClass, uint8_t osIdentifier,
                                 int64_t alignment, bool duplicateMetadata);
    bool isMetadata() const;
    size_t size() const { return type == 1 ? kPhysicalSize : kIdentifiedSize; }
};

struct LogicalVolumeDescriptor {
    static constexpr size_t kMapTableOffset = 440;
    static constexpr size_t kLogicalVolumeIdentifierLength = 128;
    static constexpr size_t kFileSetDescriptorOffset = 248;
    static constexpr size_t kIntegritySequenceOffset = 432;

    uint32_t sequenceNumber = 1;
    DString logicalVolumeIdentifier;
    uint32_t logicalBlockSize = 2048;
    EntityId domainIdentifier;
    Long_ad fileSetDescriptor;  // logical volume contents use
    EntityId implementationIdentifier;
    std::array<uint8_t, 128> implementationUse{};
    ExtentAd integritySequence;
    std::vector<PartitionMap> partitionMaps{PartitionMap::physical()};

    size_t mapTableLength() const;
    size_t size() const { return kMapTableOffset + mapTableLength(); }
    // 430 with one physical map, 494 with a metadata map after it.
    uint16_t crcLength() const { return uint16_t(size() - kTagSize); }

    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    static LogicalVolumeDescriptor decode(const uint8_t* p, size_t available);
};

struct UnallocatedSpaceDescriptor {
    uint32_t sequenceNumber = 2;
    std::vector<ExtentAd> allocationDescriptors;

    size_t size() const { return 24 + ExtentAd::kSize * allocationDescriptors.size(); }
    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    static UnallocatedSpaceDescriptor decode(const uint8_t* p, size_t available);
};

struct PartitionDescriptor {
    static constexpr size_t kSize = 512;
    static constexpr size_t kStartingLocationOffset = 188;
    static constexpr size_t kLengthOffset = 192;

    uint32_t sequenceNumber = 3;
    uint16_t partitionFlags = 1;
    uint16_t partitionNumber = 0;
    EntityId partitionContents;
    std::array<uint8_t, 128> partitionContentsUse{};
    uint32_t accessType = 1;
    uint32_t startingLocation = 0;
    uint32_t length = 0;
    EntityId implementationIdentifier;
    std::array<uint8_t, 128> implementationUse{};

    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    static PartitionDescriptor decode(const uint8_t* p, size_t available);
};

struct ImplementationUseVolumeDescriptor {
    static constexpr size_t kSize = 512;

    uint32_t sequenceNumber = 4;
    EntityId implementationIdentifier;  // "*UDF LV Info", UDF suffix
    DString logicalVolumeIdentifier;    // 128 bytes at 116
    std::array<uint8_t, 36> lvInfo1{};
    std::array<uint8_t, 36> lvInfo2{};
    std::array<uint8_t, 36> lvInfo3{};
    EntityId lvImplementationIdentifier;  // at 352
    std::array<uint8_t, 128> lvImplementationUse{};

    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    static ImplementationUseVolumeDescriptor decode(const uint8_t* p, size_t available);
};

struct TerminatingDescriptor {
    static constexpr size_t kSize = 512;
    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    static TerminatingDescriptor decode(const uint8_t* p, size_t available);
};

struct LogicalVolumeIntegrityDescriptor {
    static constexpr size_t kPartitionTablesOffset = 80;
    static constexpr size_t kImplementationUseLength = 46;

    Timestamp recordingTime;
    uint32_t integrityType = 1;  // close
    ExtentAd nextIntegrityExtent;
    uint64_t nextUniqueId = 0;             // logical volume contents use, bytes 0-7
    std::vector<uint32_t> freeSpaceTable;  // one entry per partition
    std::vector<uint32_t> sizeTable;       // as many entries as freeSpaceTable
    EntityId implementationIdentifier;
    uint32_t numberOfFiles = 0;
    uint32_t numberOfDirectories = 0;
    uint16_t minimumReadRevision = 0;
    uint16_t minimumWriteRevision = 0;
    uint16_t maximumWriteRevision = 0;

    size_t partitionCount() const { return sizeTable.size(); }
    size_t size() const {
        return kPartitionTablesOffset + 8 * partitionCount() + kImplementationUseLength;
    }
    size_t implementationUseOffset() const { return kPartitionTablesOffset + 8 * partitionCount(); }
    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    static LogicalVolumeIntegrityDescriptor decode(const uint8_t* p, size_t available);
};

struct FileSetDescriptor {
    static constexpr size_t kSize = 512;
    static constexpr size_t kRootDirectoryIcbOffset = 400;

    Timestamp recordingTime;
    uint16_t interchangeLevel = 3;
    uint16_t maximumInterchangeLevel = 3;
    uint32_t characterSetList = 1;
    uint32_t maximumCharacterSetList = 1;
    uint32_t fileSetNumber = 0;
    uint32_t fileSetDescriptorNumber = 0;
    DString logicalVolumeIdentifier;  // 128 bytes
    DString fileSetIdentifier;        // 32 bytes
    DString copyrightFileIdentifier;  // 32 bytes, empty: zero
    DString abstractFileIdentifier;   // 32 bytes, empty: zero
    Long_ad rootDirectoryIcb;
    EntityId domainIdentifier;
    Long_ad nextExtent;
    Long_ad systemStreamDirectoryIcb;

    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    static FileSetDescriptor decode(const uint8_t* p, size_t available);
};

// ---------------------------------------------------------------------------------------------
// File entries

enum FileType : uint8_t {
    kFileTypeDirectory = 4,
    kFileTypeFile = 5,
    kFileTypeMetadata = 250,
    kFileTypeMetadataMirror = 251,
    kFileTypeMetadataBitmap = 252,
};

struct IcbTag {
    static constexpr size_t kSize = 20;
    static constexpr size_t kFileTypeOffset = 11;
    static constexpr size_t kFlagsOffset = 18;

    uint32_t priorRecordedDirectEntries = 0;
    uint16_t strategyType = 4;
    uint16_t strategyParameter = 0;
    uint16_t maximumEntries = 1;
    uint8_t fileType = kFileTypeFile;
    LbAddr parentIcbLocation;
    uint16_t flags = 0;

    uint16_t allocationType() const { return flags & kAllocationTypeMask; }
    void encode(uint8_t* p) const;
    static IcbTag decode(const uint8_t* p);
};

// Field offsets of a File Entry (tag 261).
struct FileEntry {
    static constexpr uint16_t kTagIdentifier = kTagFileEntry;
    static constexpr size_t kHeaderSize = 176;
    static constexpr size_t kCrcLengthBase = 160;  // CRC length = base + L_EA + L_AD
    static constexpr size_t kIcbTag = 16;
    static constexpr size_t kUid = 36;
    static constexpr size_t kGid = 40;
    static constexpr size_t kPermissions = 44;
    static constexpr size_t kFileLinkCount = 48;
    static constexpr size_t kRecordFormat = 50;
    static constexpr size_t kRecordDisplayAttributes = 51;
    static constexpr size_t kRecordLength = 52;
    static constexpr size_t kInformationLength = 56;
    static constexpr size_t kObjectSize = 0;  // 0: no such field
    static constexpr size_t kLogicalBlocksRecorded = 64;
    static constexpr size_t kAccessTime = 72;
    static constexpr size_t kModificationTime = 84;
    static constexpr size_t kCreationTime = 0;
    static constexpr size_t kAttributeTime = 96;
    static constexpr size_t kCheckpoint = 108;
    static constexpr size_t kExtendedAttributeIcb = 112;
    static constexpr size_t kStreamDirectoryIcb = 0;
    static constexpr size_t kImplementationIdentifier = 128;
    static constexpr size_t kUniqueId = 160;
    static constexpr size_t kLengthOfExtendedAttributes = 168;
    static constexpr size_t kLengthOfAllocationDescriptors = 172;
};

// Field offsets of an Extended File Entry (tag 266).
struct ExtendedFileEntry {
    static constexpr uint16_t kTagIdentifier = kTagExtendedFileEntry;
    static constexpr size_t kHeaderSize = 216;
    static constexpr size_t kCrcLengthBase = 200;
    static constexpr size_t kIcbTag = 16;
    static constexpr size_t kUid = 36;
    static constexpr size_t kGid = 40;
    static constexpr size_t kPermissions = 44;
    static constexpr size_t kFileLinkCount = 48;
    static constexpr size_t kRecordFormat = 50;
    static constexpr size_t kRecordDisplayAttributes = 51;
    static constexpr size_t kRecordLength = 52;
    static constexpr size_t kInformationLength = 56;
    static constexpr size_t kObjectSize = 64;
    static constexpr size_t kLogicalBlocksRecorded = 72;
    static constexpr size_t kAccessTime = 80;
    static constexpr size_t kModificationTime = 92;
    static constexpr size_t kCreationTime = 104;
    static constexpr size_t kAttributeTime = 116;
    static constexpr size_t kCheckpoint = 128;
    static constexpr size_t kExtendedAttributeIcb = 136;
    static constexpr size_t kStreamDirectoryIcb = 152;
    static constexpr size_t kImplementationIdentifier = 168;
    static constexpr size_t kUniqueId = 200;
    static constexpr size_t kLengthOfExtendedAttributes = 208;
    static constexpr size_t kLengthOfAllocationDescriptors = 212;
};

// The fields of either entry kind, with the values an entry gets at creation. The extended
// attributes and allocation descriptors that follow the header are not part of it.
struct FileEntryFields {
    bool extended = false;  // Extended File Entry
    IcbTag icbTag;
    uint32_t uid = 0xFFFFFFFF;
    uint32_t gid = 0xFFFFFFFF;
    uint32_t permissions = 0x14A5;
    uint16_t fileLinkCount = 1;
    uint8_t recordFormat = 0;
    uint8_t recordDisplayAttributes = 0;
    uint32_t recordLength = 0;
    uint64_t informationLength = 0;
    uint64_t objectSize = 0;  // extended only
    uint64_t logicalBlocksRecorded = 0;
    Timestamp accessTime;
    Timestamp modificationTime;
    Timestamp creationTime;  // extended only
    Timestamp attributeTime;
    uint32_t checkpoint = 1;
    Long_ad extendedAttributeIcb;
    Long_ad streamDirectoryIcb;  // extended only
    EntityId implementationIdentifier;
    uint64_t uniqueId = 0;
    uint32_t lengthOfExtendedAttributes = 0;
    uint32_t lengthOfAllocationDescriptors = 0;

    size_t headerSize() const {
        return extended ? ExtendedFileEntry::kHeaderSize : FileEntry::kHeaderSize;
    }
    uint16_t tagIdentifier() const { return extended ? kTagExtendedFileEntry : kTagFileEntry; }
    // Header + L_EA + L_AD.
    uint64_t descriptorLength() const {
        return uint64_t(headerSize()) + lengthOfExtendedAttributes + lengthOfAllocationDescriptors;
    }

    // Zeroes and writes the header with the tag (CRC length = base + L_EA + L_AD); the bytes
    // after the header are left as they are. available must hold the header.
    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    // Either kind, by the tag identifier. Throws fs::CFilesystemCorrupt for another identifier
    // or when header + L_EA + L_AD exceeds available.
    static FileEntryFields decode(const uint8_t* p, size_t available);
};

// ---------------------------------------------------------------------------------------------
// File Identifier Descriptor

enum FileCharacteristics : uint8_t {
    kFileHidden = 0x01,
    kFileDirectory = 0x02,
    kFileDeleted = 0x04,
    kFileParent = 0x08,
};

constexpr size_t kFileIdentifierHeaderSize = 38;
// (L_FI + L_IU + 38 + 3) rounded down to a multiple of 4.
inline size_t fileIdentifierDescriptorSize(size_t lengthOfFileIdentifier,
                                           size_t lengthOfImplementationUse) {
    return (lengthOfFileIdentifier + lengthOfImplementationUse + kFileIdentifierHeaderSize + 3) &
           ~size_t(3);
}

struct FileIdentifierDescriptor {
    uint16_t fileVersionNumber = 1;
    uint8_t fileCharacteristics = 0;
    Long_ad icb;
    std::vector<uint8_t> implementationUse;  // L_IU bytes
    std::vector<uint8_t> fileIdentifier;     // L_FI bytes of d-string, no length byte

    size_t size() const {
        return fileIdentifierDescriptorSize(fileIdentifier.size(), implementationUse.size());
    }
    // The identifier decoded (empty for the parent entry).
    std::u16string name() const {
        return decodeDString(fileIdentifier.data(), fileIdentifier.size());
    }
    void setName(std::u16string_view text, uint8_t compression);

    // Writes size() bytes (padding zero), CRC length = size() - 16.
    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    // Throws fs::CFilesystemCorrupt when the descriptor does not fit in available.
    static FileIdentifierDescriptor decode(const uint8_t* p, size_t available);
};

// ---------------------------------------------------------------------------------------------
// Allocation Extent Descriptor and Space Bitmap Descriptor (headers of 24 bytes, CRC length 8)

struct AllocationExtentDescriptor {
    static constexpr size_t kHeaderSize = 24;
    static constexpr size_t kLengthOfAllocationDescriptorsOffset = 20;

    uint32_t previousAllocationExtentLocation = 0;
    uint32_t lengthOfAllocationDescriptors = 0;

    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    // Throws fs::CFilesystemCorrupt when 24 + L_AD exceeds available.
    static AllocationExtentDescriptor decode(const uint8_t* p, size_t available);
};

struct SpaceBitmapDescriptor {
    static constexpr size_t kHeaderSize = 24;

    uint32_t numberOfBits = 0;
    uint32_t numberOfBytes = 0;

    void encode(uint8_t* p, size_t available, const DescriptorVersioning& v) const;
    static SpaceBitmapDescriptor decode(const uint8_t* p, size_t available);
};

}  // namespace fs::udf
