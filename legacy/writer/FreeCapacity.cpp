#include "legacy/writer/FreeCapacity.h"

#include <array>
#include <optional>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcFeatures.h"

namespace {

constexpr int32_t kFramesPerMinute = 4500;
constexpr int32_t kFramesPerSecond = 75;
constexpr int32_t kPregap = 150;
// Lead-in and lead-out an appendable CD still needs before its next session: the open
// session's close, a later session, the first one.
constexpr int32_t kOpenSessionOverhead = 303;
constexpr int32_t kLaterSessionOverhead = 7053;
constexpr int32_t kFirstSessionOverhead = 11553;
constexpr uint8_t kInvisibleTrack = 0xFF;

int32_t msf(const uint8_t* p) {
    return p[0] * kFramesPerMinute + p[1] * kFramesPerSecond + p[2];
}

std::optional<int32_t> trackFreeBlocks(DriverContext& ctx, uint32_t track) {
    std::array<uint8_t, kTrackInformationSize> info{};
    if (!readTrackInformation(ctx, track, true, info)) {
        return std::nullopt;
    }
    return static_cast<int32_t>(readBigEndian32(info.data() + 16));
}

bool discInformation(DriverContext& ctx, std::array<uint8_t, kDiscInformationSize>& info,
                     bool clearHighBytes) {
    return readDiscInformation(ctx, info, clearHighBytes, true);
}

uint32_t lastTrackOfLastSession(const std::array<uint8_t, kDiscInformationSize>& info) {
    return static_cast<uint32_t>(info[11] << 8 | info[6]);
}

int32_t cdFreeBlocks(MediumDriver& medium) {
    DeviceContext& ctx = *medium.context;
    // Track at once with no data block type makes the drive count what a new track may hold.
    std::vector<uint8_t> page;
    const bool havePage = getWriteParametersPage(ctx, page);
    std::vector<uint8_t> former = page;
    if (havePage) {
        page[2] = static_cast<uint8_t>((page[2] & 0xF0) | 0x01);
        page[4] = static_cast<uint8_t>(page[4] & 0xF0);
        writeBigEndian16(page.data() + 14, kPregap);
        setWriteParametersPage(ctx, page);
    }
    int32_t result = ctx.device->RemainingBlocks();
    std::array<uint8_t, kDiscInformationSize> info{};
    if (result == 0 && discInformation(ctx, info, true)) {
        switch (info[2] & 0x03) {
            case 0:
                result = msf(info.data() + 21) - kPregap;
                break;
            case 1: {
                auto free = trackFreeBlocks(ctx, info[6]);
                if (!free) {
                    free = trackFreeBlocks(ctx, kInvisibleTrack);
                }
                if (free) {
                    result = *free;
                    break;
                }
                uint32_t last = 0;
                if (readCapacity(ctx, last)) {
                    const int32_t overhead = ((info[2] >> 2) & 0x03) == 1 ? kOpenSessionOverhead
                                             : info[4] > 2                ? kLaterSessionOverhead
                                                                          : kFirstSessionOverhead;
                    result = msf(info.data() + 21) - static_cast<int32_t>(last) - overhead;
                }
                break;
            }
            default:
                result = 0;
                break;
        }
    }
    if (havePage) {
        page[2] = static_cast<uint8_t>((page[2] & 0xF0) | (former[2] & 0x0F));
        page[4] = static_cast<uint8_t>((page[4] & 0xF0) | (former[4] & 0x0F));
        page[14] = former[14];
        page[15] = former[15];
        setWriteParametersPage(ctx, page);
    }
    return result;
}

int32_t writerFreeBlocks(MediumDriver& medium) {
    ScsiDevice& device = *medium.context->device;
    WriteConfig config;
    if (device.GetConfig(0, config) == 0) {
        config.speedCode = -1;
        device.SetConfig(config, 0);
    }
    return device.RemainingBlocks();
}

int32_t dvdFreeBlocks(MediumDriver& medium) {
    DeviceContext& ctx = *medium.context;
    std::array<uint8_t, kDiscInformationSize> info{};
    if (!discInformation(ctx, info, false) || (info[2] & 0x02) != 0) {
        return 0;
    }
    auto free = trackFreeBlocks(ctx, lastTrackOfLastSession(info));
    if (!free) {
        free = trackFreeBlocks(ctx, kInvisibleTrack);
    }
    if (free) {
        return *free;
    }
    uint32_t last = 0;
    if (!readCapacity(ctx, last)) {
        return 0;
    }
    const int64_t leadOut = msf(info.data() + 20) - kPregap;
    return last > leadOut ? 0 : static_cast<int32_t>(leadOut - last);
}

int32_t dvdRamFreeBlocks(MediumDriver& medium) {
    DeviceContext& ctx = *medium.context;
    std::array<uint8_t, kDiscInformationSize> info{};
    std::array<uint8_t, kTrackInformationSize> track{};
    if (!discInformation(ctx, info, false) ||
        !readTrackInformation(ctx, lastTrackOfLastSession(info), true, track)) {
        return 0;
    }
    return static_cast<int32_t>(readBigEndian32(track.data() + 24));
}

}  // namespace

int32_t getFreeBlocks(MediumDriver& medium) {
    const MediumTable* table = medium.table;
    if (table == &kMmcCdWriteTable || table == &kDvdDriveCdWriteTable) {
        return cdFreeBlocks(medium);
    }
    if (table == &kCwCdWriteTable) {
        return writerFreeBlocks(medium);
    }
    if (table == &kDvdMinusRTable || table == &kDvdPlusRTable || table == &kDvdMinusRwTable ||
        table == &kDvdPlusRwTable || table == &kDvdPlusRDlTable || table == &kDvdMinusRwRoTable ||
        table == &kDvdMinusRDlTable || table == &kBdRTable) {
        return dvdFreeBlocks(medium);
    }
    if (table == &kDvdRamTable) {
        return dvdRamFreeBlocks(medium);
    }
    return 0;
}
