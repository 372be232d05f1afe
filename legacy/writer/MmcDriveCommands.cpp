/*
 * Sets the read speed and controls audio play, verifying and the final flush of a medium. Speed
 * setting works down a chain: the device's own SetSpeed for one medium table, otherwise
 * setCdSpeed, and for medium indexes above 2 a streaming request built from the drive's
 * performance data, with setCdSpeed once more as the last resort. A factor of 0 stands for the
 * fastest speed along the whole chain.
 */
#include "legacy/writer/MmcDriveCommands.h"

#include <cstdlib>
#include <limits>
#include <vector>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ScsiCDRom.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/MmcSpeeds.h"

namespace {

constexpr uint8_t kVerify10 = 0x2F;
constexpr uint8_t kPlayAudio10 = 0x45;
constexpr uint8_t kPauseResume = 0x4B;
constexpr uint32_t kPerformanceAsked = 60;
constexpr uint32_t kPerformanceSize = 16;
constexpr uint32_t kStreamingTimeMs = 1000;
// Larger than the rates a drive reports, so the nearest one to it is the fastest.
constexpr uint32_t kFastestTarget = 0x7FFFFFFF;
constexpr int kFastestFactor = 99;

bool sendReported(DriverContext& ctx, int length, const uint8_t* cdb, uint32_t dataLength,
                  int direction) {
    if (executeCommand(ctx, length, cdb, dataLength, direction)) {
        return true;
    }
    postScsiErrorReport(ctx);
    return false;
}

// The performance descriptor nearest the target: its blocks and its nearer rate.
bool nearestPerformance(DriverContext& ctx, uint32_t target, PerformanceDescriptor& out) {
    uint32_t count = kPerformanceAsked;
    std::vector<uint8_t> data;
    if (!getPerformance(ctx, 0x04, 0, 0, kPerformanceSize, count, data) || count == 0) {
        return false;
    }
    // Signed 64-bit values keep the differences from wrapping when a rate lies below the target.
    int64_t best = std::numeric_limits<int64_t>::max();
    // The descriptors follow an 8-byte header. Both the count and the bytes received limit the
    // loop, so a cut-off last descriptor is skipped.
    for (uint32_t i = 0; i < count && 8 + (i + 1) * kPerformanceSize <= data.size(); ++i) {
        const uint8_t* d = data.data() + 8 + i * kPerformanceSize;
        const int64_t start = readBigEndian32(d + 4);
        const int64_t end = readBigEndian32(d + 12);
        const int64_t startDistance = std::llabs(start - target);
        const int64_t endDistance = std::llabs(end - target);
        const int64_t distance = std::min(startDistance, endDistance);
        // For a target of 5000, rates of 4000 to 7000 lie 1000 away and rates of 5540 to 11080 lie
        // 540 away, so the second descriptor wins with 5540. On a tie the earlier descriptor
        // stays, and within one the start rate is taken.
        if (distance < best) {
            best = distance;
            out.startLba = readBigEndian32(d);
            out.endLba = readBigEndian32(d + 8);
            out.readSize = static_cast<uint32_t>(startDistance <= endDistance ? start : end);
        }
    }
    return true;
}

bool streamReadSpeed(MediumDriver& medium, uint32_t kbps) {
    DriverContext& ctx = *medium.context;
    PerformanceDescriptor descriptor;
    bool capacityKnown = true;
    if (!nearestPerformance(ctx, kbps == 0 ? kFastestTarget : kbps, descriptor)) {
        // Without performance data the request covers the disc from block 0 to its last block, at
        // the rate in bytes 8 and 9 of the capabilities page.
        std::vector<uint8_t> page;
        descriptor.readSize =
            getCapabilitiesPage(ctx, page, -1) ? readBigEndian16(page.data() + 8) : 0;
        descriptor.startLba = 0;
        capacityKnown = readCapacity(ctx, descriptor.endLba);
    }
    descriptor.flags = kStreamingRandomAccess | (kbps == 0 ? kStreamingRestoreDefaults : 0);
    // The size is the amount to transfer within this time, so 1000 ms makes readSize a rate per
    // second.
    descriptor.readTime = kStreamingTimeMs;
    descriptor.writeSize = 0;
    descriptor.writeTime = kStreamingTimeMs;
    bool streamed = setStreaming(ctx, descriptor);
    // A drive may refuse the request to restore its defaults; the second try asks for the chosen
    // rate explicitly.
    if (!streamed && (descriptor.flags & kStreamingRestoreDefaults) != 0) {
        descriptor.flags &= static_cast<uint8_t>(~kStreamingRestoreDefaults);
        streamed = setStreaming(ctx, descriptor);
    }
    // An accepted request counts only if the end of its range was known; otherwise setCdSpeed
    // decides the result.
    if (streamed && capacityKnown) {
        return true;
    }
    return setCdSpeed(ctx, descriptor.readSize, kFastestCdSpeed);
}

}  // namespace

bool setReadSpeed(MediumDriver& medium, uint32_t factor) {
    DeviceContext& ctx = *medium.context;
    if (medium.table == &kScsiCdReadTable) {
        return ctx.readView->SetSpeed(factor == 0 ? kFastestFactor : static_cast<int>(factor));
    }
    const int index = mediumIndexOf(medium);
    // A factor of 0 gives 0 here too, which streamReadSpeed reads as the fastest speed.
    const uint32_t kbps = factor * speedUnit(index);
    if (setCdSpeed(ctx, factor == 0 ? kFastestCdSpeed : kbps, kFastestCdSpeed)) {
        return true;
    }
    if (index <= 2) {
        return false;
    }
    return streamReadSpeed(medium, kbps);
}

bool playAudio(MediumDriver& medium, uint32_t startBlock, uint32_t blockCount) {
    uint8_t cdb[10] = {kPlayAudio10};
    writeBigEndian32(cdb + 2, startBlock);
    // The play length is a 16-bit field, so one command covers at most 65535 blocks.
    writeBigEndian16(cdb + 7, blockCount);
    return sendReported(*medium.context, 10, cdb, 0, mmcNoData);
}

bool stopAudio(MediumDriver& medium) {
    // Playing zero blocks is used as the stop.
    return playAudio(medium, 0, 0);
}

bool pauseAudio(MediumDriver& medium, bool resume) {
    const uint8_t cdb[10] = {kPauseResume, 0, 0, 0, 0, 0, 0, 0, static_cast<uint8_t>(resume)};
    return sendReported(*medium.context, 10, cdb, 0, mmcNoData);
}

bool verifyBlocks(MediumDriver& medium, uint32_t startBlock, uint32_t blockCount,
                  uint32_t blockSize) {
    // The 64-bit product keeps the size check valid for large counts: 2097152 blocks of 2048 bytes
    // would wrap to 0 in 32 bits. A request above the buffer size is refused without a command or
    // report.
    const uint64_t bytes = static_cast<uint64_t>(blockCount) * blockSize;
    if (bytes > ScsiBaseDevice::kTransferBufferSize) {
        return false;
    }
    uint8_t cdb[10] = {kVerify10};
    writeBigEndian32(cdb + 2, startBlock);
    writeBigEndian16(cdb + 7, blockCount);
    return sendReported(*medium.context, 10, cdb, static_cast<uint32_t>(bytes), mmcDataOut);
}

bool fixate(MediumDriver& medium) {
    // No track is named, so the device's CloseTrack gets 0 for number, value and mode.
    return flushCache(*medium.context, nullptr, 0);
}
