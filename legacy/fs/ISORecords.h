#pragma once
// ISO 9660 and Joliet on-disc records: directory records, directories, path table records, the
// CD-XA system-use field and the descriptor fields of the directory trees; and the routines the
// volume, the record tables and the readers share: size estimates, record lengths, record
// filling, identifier splitting and reading extents from a medium.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "legacy/fs/ByteOrder.h"
#include "vorx/FileSystem.h"
#include "vorx/Manager.h"
#include "vorx/NameConverter.h"
#include "vorx/Streams.h"

namespace fs::iso {

inline constexpr uint32_t kSectorSize = 2048;

// Directory record fields (offsets inside the record).
enum RecordField : size_t {
    kRecLength = 0,
    kRecExtAttrLength = 1,
    kRecExtent = 2,
    kRecDataLength = 10,
    kRecDate = 18,
    kRecFlags = 25,
    kRecUnitSize = 26,
    kRecInterleaveGap = 27,
    kRecVolumeSequence = 28,
    kRecIdLength = 32,
    kRecIdentifier = 33,
};
inline constexpr size_t kRecFixedSize = 33;
inline constexpr uint8_t kFlagDirectory = 0x02;
inline constexpr size_t kXaFieldSize = 14;

// CD-XA attributes of the system-use field.
inline constexpr uint16_t kXaForm1File = 0x0D55;
inline constexpr uint16_t kXaForm2File = 0x1555;
inline constexpr uint16_t kXaDirectory = 0x8D55;
// Identifiers of the directory itself and of its parent.
inline constexpr uint8_t kDotId = 0x00;
inline constexpr uint8_t kDotDotId = 0x01;

// Volume descriptor fields that the directory trees fill.
enum DescriptorField : size_t {
    kDescSystemId = 8,
    kDescVolumeId = 40,
    kDescSpaceSize = 80,
    kDescEscapes = 88,
    kDescPathTableSize = 132,
    kDescPathTableL = 140,
    kDescPathTableM = 148,
    kDescRootRecord = 156,
    kDescVolumeSetId = 190,
    kDescPublisherId = 318,
    kDescPreparerId = 446,
    kDescApplicationId = 574,
    kDescCopyrightFile = 702,
    kDescAbstractFile = 739,
    kDescBibliographicFile = 776,
};
inline constexpr char kXaSystemId[] = "CD-RTOS CD-BRIDGE";
inline constexpr char kApplicationId[] = "QUILMONT";
// UCS-2 level 3, written at kDescEscapes of the Joliet descriptor.
inline constexpr uint8_t kJolietEscape[4] = {0x25, 0x2F, 0x45, 0x00};

// Byte orders of the records.
using fs::readBE16;
using fs::readBE32;
using fs::readLE16;
using fs::readLE32;
using fs::writeBE16;
using fs::writeBE32;
using fs::writeBoth16;
using fs::writeBoth32;
using fs::writeLE16;
using fs::writeLE32;

// Flags word bits of a volume.
enum VolumeFlag : int32_t {
    kFlagLevel1 = 0x1,
    kFlagLevel2 = 0x2,
    kFlagRomeo = 0x4,
    kFlagJoliet = 0x8,
    kFlagJolietRestricted = 0x10,
    kFlagXA = 0x20,
    kFlagGuardedData = 0x40,
    kFlagUdfAny = 0x1F80,
};

// ---- size estimates --------------------------------------------------------------------

// Bytes one entry with a name of n characters takes in every tree the flags select.
int64_t EntryRecordsSize(int64_t n, int32_t flags);
// Bytes a directory with a name of n characters costs: its entry, its "." and ".." records in
// every tree and its path table records.
int64_t DirectorySize(int64_t n, int32_t flags);
int64_t PathTableRecordsSize(int64_t n, int32_t flags);
int64_t PathTableRecordSize(int64_t identifierLength);

// ---- records of nodes ------------------------------------------------------------------

// The identity a converter keys a node's identifier with, the same for every view of it.
const void* NodeKey(vorx::INode* node);
// The identifier length of the node (kind file for a file object, else directory), or -1.
int32_t IdentifierLength(vorx::INode* node, vorx::INameConverter* converter);
// Length of the node's directory record with s bytes of system use, or -1 without identifier.
int32_t RecordLength(vorx::INode* node, vorx::INameConverter* converter, int32_t s);
// Fills the node's record into buffer (capacity bytes) except extent, data length and flags;
// answers the record length, or -1 when there is no identifier or no room.
int32_t FillRecord(uint8_t* buffer, size_t capacity, vorx::INode* node,
                   vorx::INameConverter* converter, int32_t dateOption, int32_t s);
// Fills a "." (kDotId) or ".." (kDotDotId) record; answers its length, or -1 without room.
int32_t FillDotRecord(uint8_t* buffer, size_t capacity, vorx::INode* node, uint8_t identifier,
                      int32_t dateOption, int32_t s);
// Writes the CD-XA system-use field after the identifier of record (length bytes); false when
// the record cannot hold it.
bool FillXaField(uint8_t* record, size_t length, vorx::INode* node);
// Writes extent, data length and directory flag.
void SetRecordExtent(uint8_t* record, uint32_t extent, uint32_t dataLength, bool directory);
bool IsDotRecord(const uint8_t* record);
bool IsDotDotRecord(const uint8_t* record);

// ---- directories and path tables ---------------------------------------------------------

// Appends a record to a directory under construction; a record that does not fit into the
// rest of the current sector begins the next one.
void AppendRecord(std::vector<uint8_t>& directory, const uint8_t* record, size_t length);
// Zero-fills the directory to a whole number of sectors.
void FinishDirectory(std::vector<uint8_t>& directory);

// Appends one path table record (type L little-endian, type M big-endian).
void AppendPathTableRecord(std::vector<uint8_t>& table, const uint8_t* identifier, uint8_t length,
                           uint32_t extent, uint16_t parent, bool bigEndian);

// Sort order of child records: ISO by base, extension and descending version; Joliet by the
// big-endian UCS-2 bytes. Negative, zero or positive.
int CompareIsoIdentifiers(std::string_view a, std::string_view b);
int CompareJolietIdentifiers(std::string_view a, std::string_view b);

// Writes text into a descriptor field of width bytes, space padded; for Joliet each character
// becomes a big-endian UCS-2 unit padded with UCS-2 spaces (an odd last byte is a space).
void WriteDescriptorText(uint8_t* field, size_t width, std::string_view text, bool joliet);

// ---- identifiers -------------------------------------------------------------------------

bool IsDCharacter(char c);
// Parts of an identifier: base before the last '.', extension from it up to a later ';',
// version from the last ';' on when it lies after the last '.'.
std::string_view BaseName(std::string_view identifier);
std::string_view Extension(std::string_view identifier);
std::string_view Version(std::string_view identifier);
// Each of count single-byte characters becomes a big-endian UCS-2 unit; answers count.
size_t WidenToUcs2BigEndian(const char* text, uint8_t* buffer, size_t count);

// ---- reading from a medium ---------------------------------------------------------------

// True when record (length bytes available) is a well-formed directory record: its length
// byte lies within the bytes available and holds the fixed part and the identifier.
bool IsWellFormedRecord(const uint8_t* record, size_t available);

// A stream over the extent a record describes on a medium whose byte 0 is sector
// startSector; none for interleaved files or an extent before the start or past the medium.
vorx::IReadStream* OpenRecordStream(vorx::IManager* engine, vorx::IReadStream* stream,
                                    int64_t startSector, const uint8_t* record, bool roundUp);
// Reads the records of the directory a record describes into list. False when the record is
// no plain directory or its extent cannot be opened.
bool ReadDirectoryRecords(vorx::IManager* engine, vorx::IReadStream* stream, int64_t startSector,
                          const uint8_t* record, std::vector<std::vector<uint8_t>>& list);

}  // namespace fs::iso
