#pragma once
// Which disc is in the drive: the medium index (0 "CD-ROM" to 19 "HDDVD-RW", -1 unknown)
// from the drive's current profile, with fallbacks for drives that only say DVD-ROM or
// nothing, and the identification block of a medium.

#include <array>
#include <cstdint>

#include "legacy/writer/DeviceFactory.h"
#include "legacy/writer/MediumInfo.h"

// The current profile, or -1 (reported) when the drive does not tell.
int32_t currentProfile(DriverContext& ctx);
// Fills the record's medium name, class name, index, class and rewritable flag; the disc
// information, when read, helps to tell CDs apart. Never fails: an unknown disc is "UNKNOWN".
bool detectMediumType(DriverContext& ctx, MediumInfoRecord& record);
// By the DVD physical format's book type; else the CD fallback.
bool detectDvdMedium(DriverContext& ctx, MediumInfoRecord& record);
// By the CD-RW features and the disc information.
bool detectCdMedium(DriverContext& ctx, MediumInfoRecord& record);
// The medium index of a DVD book type, or -1.
int32_t bookTypeToMediumIndex(int32_t bookType);
// "CD-ROM" ... "HDDVD-RW", "UNKNOWN" for any other number.
const char* mediumName(int32_t index);
// "CD", "DVD", "BD", "HDDVD", "UNKNOWN".
const char* mediumClassName(int32_t mediumClass);

// The medium index (bytes 0-3, in the machine's order) and 64 bytes of the disc's own
// identification structure (BD disc information, DVD structure format 3).
using MediumIdentificationBlock = std::array<uint8_t, 68>;
// False (the block zeroed) for media without such a structure or when the drive refuses it.
bool readDiscStructure(MediumDriver& medium, MediumIdentificationBlock& block);
