#pragma once
// Which blank medium is in the drive: its type, its free blocks, the manufacturer and media
// type identifiers recorded on it and, on DVD+R family media, the write speeds the disc
// itself declares. The data come from the disc structures of each medium family.

#include <array>
#include <cstdint>

#include "legacy/writer/DeviceFactory.h"

struct MediumIdentity {
    static constexpr size_t kMostSpeeds = 52;
    int32_t mediumIndex = 0;
    int64_t freeBlocks = 0;
    // As recorded: 12 bytes on DVD-R, 8 on DVD+R, 6 on BD; zeros after.
    std::array<uint8_t, 12> manufacturerId{};
    std::array<uint8_t, 3> mediumTypeId{};
    uint8_t productRevision = 0;
    int32_t speedCount = 0;
    std::array<double, kMostSpeeds> speeds{};  // in X
};

// Fills the identity (cleared first); false for media without identification structures (CD,
// DVD-ROM) and when the drive cannot read them.
bool identifyMedium(MediumDriver& medium, MediumIdentity& identity);
