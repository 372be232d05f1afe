#include "legacy/writer/MediumIdentity.h"

#include <algorithm>
#include <vector>

#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/FreeCapacity.h"
#include "legacy/writer/MediumType.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/MmcDiscCommands.h"

namespace {

constexpr uint8_t kPhysicalFormat = 0x00;
constexpr uint8_t kPrerecorded = 0x0E;
constexpr uint8_t kAdip = 0x11;
constexpr uint32_t kBdDiscInformation = 4100;

int32_t detectedIndex(DriverContext& ctx) {
    MediumInfoRecord record;
    detectMediumType(ctx, record);
    return record.mediumIndex;
}

template <size_t N>
void copyFrom(std::array<uint8_t, N>& to, size_t at, const std::vector<uint8_t>& from,
              size_t offset, size_t count) {
    if (offset + count <= from.size()) {
        std::copy_n(from.begin() + static_cast<long>(offset), count,
                    to.begin() + static_cast<long>(at));
    }
}

void addSpeed(MediumIdentity& identity, double speed) {
    if (identity.speedCount < static_cast<int32_t>(MediumIdentity::kMostSpeeds)) {
        identity.speeds[static_cast<size_t>(identity.speedCount++)] = speed;
    }
}

// The identifiers at the ADIP offsets (also where a physical format holds them).
void takeAdipIdentifiers(MediumIdentity& identity, const std::vector<uint8_t>& data) {
    copyFrom(identity.manufacturerId, 0, data, 23, 8);
    copyFrom(identity.mediumTypeId, 0, data, 31, 3);
    identity.productRevision = data.size() > 34 ? data[34] : 0;
}

bool physicalFormat(MediumDriver& medium, MediumIdentity& identity, bool identifiers) {
    DriverContext& ctx = *medium.context;
    std::vector<uint8_t> data;
    if (!readDiscStructureData(ctx, 0, kPhysicalFormat, 0, 0, 0, data, 21, 0)) {
        return false;
    }
    identity.mediumIndex = bookTypeToMediumIndex(data[4] >> 4);
    identity.freeBlocks = getFreeBlocks(medium);
    if ((data[0] << 8 | data[1]) > 36) {
        reportDriverText(ctx.sink, hexDump(data.data() + 21, 16, 16));
        if (identifiers) {
            takeAdipIdentifiers(identity, data);
        }
    }
    identity.mediumIndex = detectedIndex(ctx);
    return true;
}

bool prerecorded(MediumDriver& medium, MediumIdentity& identity) {
    DriverContext& ctx = *medium.context;
    identity.mediumIndex = detectedIndex(ctx);
    std::vector<uint8_t> data;
    if (!readDiscStructureData(ctx, 0, kPrerecorded, 0, 0, 0, data, 44, 0)) {
        return physicalFormat(medium, identity, false);
    }
    identity.freeBlocks = getFreeBlocks(medium);
    if (data[20] == 3) {
        copyFrom(identity.manufacturerId, 0, data, 21, 6);
        if (data[28] == 4) {
            copyFrom(identity.manufacturerId, 6, data, 29, 6);
        }
    }
    return true;
}

bool adip(MediumDriver& medium, MediumIdentity& identity) {
    DriverContext& ctx = *medium.context;
    std::vector<uint8_t> data;
    if (!readDiscStructureData(ctx, 0, kAdip, 0, 0, 0, data, 260, 0)) {
        return physicalFormat(medium, identity, true);
    }
    identity.mediumIndex = bookTypeToMediumIndex(data[4] >> 4);
    takeAdipIdentifiers(identity, data);
    identity.freeBlocks = getFreeBlocks(medium);
    addSpeed(identity, data[36] / 23.0);
    addSpeed(identity, data[37] / 23.0);
    if ((data[22] & 0x01) != 0 && data[68] == 1) {
        addSpeed(identity, data[70] / 38.0 * 4);
        if (data[71] != data[70]) {
            addSpeed(identity, data[71] / 38.0 * 4);
        }
    }
    if ((data[22] & 0x02) != 0 && data[100] == 2) {
        addSpeed(identity, data[102] / 54.0 * 6);
        addSpeed(identity, data[103] / 70.0 * 8);
    }
    identity.mediumIndex = detectedIndex(ctx);
    return true;
}

bool bdDiscInformation(MediumDriver& medium, MediumIdentity& identity) {
    DriverContext& ctx = *medium.context;
    std::vector<uint8_t> data;
    if (!readBdDiscInformation(ctx, data, kBdDiscInformation) &&
        !readDiscStructureData(ctx, 1, 0, 0, 0, 0, data, 68, 0)) {
        return false;
    }
    identity.mediumIndex = 13;
    identity.freeBlocks = getFreeBlocks(medium);
    if (data.size() > 112 && data[12] == 'B' && data[13] == 'D' &&
        (data[14] == 'R' || data[14] == 'W')) {
        copyFrom(identity.manufacturerId, 0, data, 104, 6);
        copyFrom(identity.mediumTypeId, 0, data, 110, 3);
    }
    identity.mediumIndex = detectedIndex(ctx);
    return true;
}

}  // namespace

bool identifyMedium(MediumDriver& medium, MediumIdentity& identity) {
    identity = MediumIdentity{};
    const MediumTable* table = medium.table;
    if (table == &kDvdMinusRTable || table == &kDvdMinusRDlTable || table == &kDvdMinusRwTable ||
        table == &kDvdMinusRwRoTable) {
        return prerecorded(medium, identity);
    }
    if (table == &kDvdPlusRTable || table == &kDvdPlusRDlTable || table == &kDvdPlusRwTable) {
        return adip(medium, identity);
    }
    if (table == &kDvdRamTable || table == &kMmcHdDvdReadTable) {
        return physicalFormat(medium, identity, false);
    }
    if (table == &kMmcBdReadTable || table == &kBdRTable || table == &kBdReTable) {
        return bdDiscInformation(medium, identity);
    }
    return false;
}
