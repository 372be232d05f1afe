#include "legacy/writer/MediumType.h"

#include <cstring>
#include <utility>

#include "kelvad/engine/EngineServices.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcFeatures.h"

namespace {

constexpr const char* kNames[kDiscTypeCount] = {
    "CD-ROM", "CD-R",      "CD-RW",    "DVD-ROM",     "DVD-RAM",  "DVD-R",         "DVD+R",
    "DVD-RW", "DVD+RW",    "DVD+R DL", "DVD-RW (RO)", "DVD-R DL", "DVD-R DL (LJ)", "BD-ROM",
    "BD-R",   "BD-R (RR)", "BD-RE",    "HDDVD-ROM",   "HDDVD-R",  "HDDVD-RW"};

constexpr std::pair<int32_t, int32_t> kProfiles[] = {
    {0x0008, 0},  {0x0009, 1},  {0x000A, 2},  {0x0012, 4},  {0x0011, 5},
    {0x001B, 6},  {0x0014, 7},  {0x001A, 8},  {0x002B, 9},  {0x0013, 10},
    {0x0015, 11}, {0x0016, 12}, {0x0040, 13}, {0x0041, 14}, {0x0042, 15},
    {0x0043, 16}, {0x0050, 17}, {0x0051, 18}, {0x0052, 19}};

constexpr int32_t kDvdRomProfile = 0x0010;

void name(MediumInfoRecord& record, int32_t index, bool rewritable) {
    record.mediumName = mediumName(index);
    record.mediumIndex = index;
    record.rewritable = rewritable;
}

// A feature asked directly (not through the cache): present, and whether it is current.
bool feature(DriverContext& ctx, uint16_t code, uint32_t minLength, bool& current) {
    std::vector<uint8_t> answer;
    if (!getConfiguration(ctx, 2, code, answer, minLength, false, 0) || answer.size() < 12 ||
        (answer[8] << 8 | answer[9]) != code) {
        current = false;
        return false;
    }
    current = (answer[10] & 0x01) != 0;
    return true;
}

}  // namespace

const char* mediumName(int32_t index) {
    return index >= 0 && index < kDiscTypeCount ? kNames[index] : "UNKNOWN";
}

const char* mediumClassName(int32_t mediumClass) {
    switch (mediumClass) {
        case 0:
            return "CD";
        case 1:
            return "DVD";
        case 2:
            return "BD";
        case 3:
            return "HDDVD";
        default:
            return "UNKNOWN";
    }
}

int32_t currentProfile(DriverContext& ctx) {
    std::vector<uint8_t> answer;
    if (!getConfiguration(ctx, 2, 0x0001, answer, 16, true, 30)) {
        postScsiErrorReport(ctx);
        return -1;
    }
    return answer[6] << 8 | answer[7];
}

int32_t bookTypeToMediumIndex(int32_t bookType) {
    switch (bookType) {
        case 0:
            return 3;
        case 1:
            return 4;
        case 2:
            return 5;
        case 3:
            return 7;
        case 9:
            return 8;
        case 10:
            return 6;
        case 14:
            return 9;
        default:
            return -1;
    }
}

bool detectMediumType(DriverContext& ctx, MediumInfoRecord& record) {
    const int32_t profile = currentProfile(ctx);
    if (profile == kDvdRomProfile || profile == -1) {
        return detectDvdMedium(ctx, record);
    }
    int32_t index = -1;
    for (const auto& [number, mediumIndex] : kProfiles) {
        if (number == profile) {
            index = mediumIndex;
        }
    }
    name(record, index, index >= 0 && IsDiscTypeRewriteable(index));
    record.mediumClass = index >= 0 ? GetDiscTypeCategory(index) : -1;
    record.mediumClassName = mediumClassName(record.mediumClass);
    return true;
}

bool detectDvdMedium(DriverContext& ctx, MediumInfoRecord& record) {
    bool current = false;
    std::vector<uint8_t> physical;
    if (feature(ctx, 0x001F, 12, current) && current &&
        readDiscStructureData(ctx, 0, 0, 0, 0, 0, physical, 21, 0)) {
        record.mediumClass = 1;
        record.mediumClassName = "DVD";
        const uint8_t book = physical[4];
        int32_t index = -1;
        if (book < 0xB0) {
            switch (book >> 4) {
                case 0:
                    index = 3;
                    break;
                case 1:
                    index = 4;
                    break;
                case 2:
                    index = 5;
                    break;
                case 3:
                    index = 10;
                    break;
                case 9:
                    index = 8;
                    break;
                case 10:
                    index = 6;
                    break;
                default:
                    break;
            }
        }
        name(record, index, index == 4 || index == 10 || index == 8);
        return true;
    }
    record.mediumClassName = "CD";
    return detectCdMedium(ctx, record);
}

bool detectCdMedium(DriverContext& ctx, MediumInfoRecord& record) {
    const std::vector<uint8_t>& info = record.discInformation;
    const bool hasInfo = info.size() >= 3;
    record.mediumClass = 0;
    record.mediumClassName = "CD";
    record.mediumName.clear();
    record.mediumIndex = -1;
    record.rewritable = false;
    if (hasInfo && (info[2] & 0x10) != 0) {
        name(record, 2, true);
        return true;
    }
    bool current = false;
    if (feature(ctx, 0x0037, 16, current)) {
        if (current) {
            name(record, 2, true);
            return true;
        }
    } else if (bool incremental = false; feature(ctx, 0x0021, 16, incremental)) {
        bool overwrite = false;
        const bool restricted =
            feature(ctx, 0x0026, 12, overwrite) || feature(ctx, 0x002C, 16, overwrite);
        if (restricted && overwrite) {
            name(record, 2, true);
            return true;
        }
    }
    if (!hasInfo) {
        name(record, 0, false);
        return true;
    }
    switch (info[2] & 0x03) {
        case 0:
        case 1:
            name(record, 1, false);
            break;
        case 3:
            name(record, 2, true);
            break;
        default:
            name(record, 0, false);
            break;
    }
    return true;
}

bool readDiscStructure(MediumDriver& medium, MediumIdentificationBlock& block) {
    block.fill(0);
    DriverContext& ctx = *medium.context;
    const MediumTable* table = medium.table;
    const auto putIndex = [&] {
        MediumInfoRecord record;
        detectMediumType(ctx, record);
        std::memcpy(block.data(), &record.mediumIndex, 4);
    };
    if (table == &kMmcBdReadTable || table == &kBdRTable || table == &kBdReTable) {
        const auto bdRead = getFeature(ctx, 0x0040, 18);
        if (bdRead.size() < 13 || ((bdRead[10] >> 2) & 0x0F) == 0 || (bdRead[12] & 0x01) == 0) {
            return false;
        }
        std::array<uint8_t, 64> info{};
        if (!readBdDiscInformation64(ctx, info, 10)) {
            return false;
        }
        std::memcpy(block.data() + 4, info.data(), info.size());
        putIndex();
        return true;
    }
    const bool dvd = table == &kMmcDvdReadTable || table == &kDvdDriveCdWriteTable ||
                     table == &kDvdRamTable || table == &kDvdMinusRTable ||
                     table == &kDvdPlusRTable || table == &kDvdMinusRwTable ||
                     table == &kDvdPlusRwTable || table == &kDvdPlusRDlTable ||
                     table == &kDvdMinusRwRoTable || table == &kDvdMinusRDlTable;
    if (!dvd) {
        return false;
    }
    std::vector<uint8_t> structure;
    if (!readDiscStructureData(ctx, 1, 3, 0, 0, 0, structure, 68, 10)) {
        return false;
    }
    std::memcpy(block.data() + 4, structure.data() + 4, 64);
    putIndex();
    return true;
}
