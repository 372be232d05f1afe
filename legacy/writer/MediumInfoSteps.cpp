#include "legacy/writer/MediumInfoSteps.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/FreeCapacity.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcFormatting.h"
#include "legacy/writer/MmcTocReading.h"
#include "vorx/RAAreaFormat.h"

namespace medium_info {

namespace {

// A DVD's layer 0 holds at least this much for players that cannot switch layers early.
constexpr int64_t kDefaultCompatibilitySize = 0x80000;
constexpr uint32_t kCdTextFormat = 5;

enum MediumIndex : int32_t {
    dvdPlusR = 6,
    dvdMinusRw = 7,
    dvdPlusRDl = 9,
};

void readLayers(DriverContext& ctx, MediumInfoRecord& record) {
    record.layers.clear();
    record.layerCount = 0;
    const auto addLayer = [&](int32_t blocks) {
        const size_t at = record.layers.size();
        record.layers.resize(at + 8, 0);
        std::memcpy(record.layers.data() + at, &blocks, 4);
        ++record.layerCount;
    };
    if (record.mediumClass == cdClass) {
        addLayer(0);
    } else if (record.mediumClass == dvdClass) {
        std::vector<uint8_t> structure;
        if (!readDiscStructureData(ctx, 0, 0, 0, 0, 0, structure, 21, 0)) {
            addLayer(0);
            return;
        }
        const uint8_t* format = structure.data() + 4;
        const int layers = ((format[2] >> 5) & 0x03) + 1;
        addLayer(
            static_cast<int32_t>(readBigEndian32(format + 12) - readBigEndian32(format + 4) + 1));
        for (int i = 1; i < layers; ++i) {
            addLayer(0);
        }
    }
}

// The largest size the medium can be formatted to, or 0.
int64_t largestFormat(MediumDriver& medium) {
    if (medium.table == nullptr || !medium.table->has(MediumSlot::getFormats)) {
        return 0;
    }
    vorx::Ref<vorx::IEnum> formats = getFormats(medium, 1);
    int64_t largest = 0;
    while (formats && formats->HasMore()) {
        auto format = vorx::Ref<vorx::IRAAreaFormat>::adopt(
            static_cast<vorx::IRAAreaFormat*>(formats->Next(vorx::kIdRAAreaFormat)));
        if (format) {
            largest = std::max(largest, static_cast<int64_t>(format->GetCapacity()));
        }
    }
    return largest;
}

}  // namespace

uint32_t lastTrackOf(const std::vector<uint8_t>& info) {
    return static_cast<uint32_t>(info[11]) << 8 | info[6];
}

uint32_t sessionCountOf(const std::vector<uint8_t>& info) {
    return static_cast<uint32_t>(info[9]) << 8 | info[4];
}

uint8_t* tocEntry(MediumInfoRecord& record, size_t index) {
    return record.toc.data() + kTocHeader + index * kTocDescriptorSize;
}

void putTocAddress(uint8_t* entry, int32_t lba) {
    const int32_t frames = lba + 150;
    entry[4] = 0;
    entry[5] = static_cast<uint8_t>(frames / 4500);
    entry[6] = static_cast<uint8_t>(frames / 75 % 60);
    entry[7] = static_cast<uint8_t>(frames % 75);
}

bool readCdText(DriverContext& ctx, MediumInfoRecord& record) {
    std::vector<uint8_t> answer;
    uint32_t count = 0;
    if (!readTocPmaAtip(ctx, kCdTextFormat, kCdTextPackSize, answer, count)) {
        return false;
    }
    record.cdText.assign(answer.begin() + kTocHeader,
                         answer.begin() + kTocHeader + count * kCdTextPackSize);
    record.cdTextCount = static_cast<int32_t>(count);
    return true;
}

void readSizes(DeviceContext& ctx, uint32_t flags, bool blank, MediumInfoRecord& record) {
    constexpr uint32_t kCapacities = 0x20;
    constexpr uint32_t kLayers = 0x400;
    const bool known = record.mediumIndex >= 0;
    MediumDriver* medium = known ? &ctx.media[static_cast<size_t>(record.mediumIndex)] : nullptr;
    if ((flags & kCapacities) != 0) {
        const bool hasTable = medium != nullptr && medium->table != nullptr &&
                              medium->table->has(MediumSlot::getFreeBlocks);
        record.reportedFreeBlocks = hasTable ? getFreeBlocks(*medium) : 0;
        record.freeBlocks = record.reportedFreeBlocks;
        uint32_t lastLba = 0;
        if ((record.mediumClass == bdClass || record.mediumClass == hdDvdClass) &&
            readCapacity(ctx, lastLba)) {
            record.lastBlock = lastLba;
        }
    }
    if ((flags & kLayers) != 0) {
        readLayers(ctx, record);
    }
    if (record.mediumClass == dvdClass) {
        if (record.mediumIndex == dvdPlusR || record.mediumIndex == dvdPlusRDl) {
            std::array<uint8_t, kTrackInformationExtendedSize> info{};
            if (readTrackInformationExtended(ctx, 0xFF, true, info)) {
                record.compatibilitySize = readBigEndian32(info.data() + 36);
            }
        }
        if (record.compatibilitySize == 0) {
            record.compatibilitySize = kDefaultCompatibilitySize;
        }
    }
    if ((flags & kCapacities) != 0 && !blank && record.rewritable && medium != nullptr &&
        record.mediumClass != cdClass && record.mediumIndex != dvdMinusRw) {
        const int64_t largest = largestFormat(*medium);
        if (largest > 0) {
            record.freeBlocks = largest;
        }
    }
}

}  // namespace medium_info
