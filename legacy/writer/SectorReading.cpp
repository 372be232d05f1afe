#include "legacy/writer/SectorReading.h"

#include <algorithm>
#include <cstring>

#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/writer/CueSheet.h"
#include "legacy/writer/MmcCapabilities.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/SectorReaderDevice.h"
#include "legacy/writer/WriteBlocks.h"

namespace {

constexpr uint8_t kRead10 = 0x28;
constexpr uint8_t kReadCd = 0xBE;
constexpr uint32_t kRawSectorSize = 2352;
constexpr int kBlockAttempts = 3;
constexpr int32_t kRecoveredError = 1;

// The expected sector type field of READ CD for a checked read.
uint8_t expectedSectorType(int32_t sectorType) {
    switch (sectorType) {
        case 8:
            return 2;
        case 9:
            return 3;
        case 10:
            return 4;
        case 12:
            return 5;
        case -3:
            return 1;
        default:
            return 0;
    }
}

// READ CD bytes 9 and 10: the request's flags with the fields the sector type selects.
void readCdFields(const SectorReadRequest& request, uint8_t& byte9, uint8_t& byte10) {
    byte9 = static_cast<uint8_t>(request.readFlags);
    byte10 = static_cast<uint8_t>(request.readFlags >> 8);
    switch (request.sectorType) {
        case 0:
        case -1:
        case -2:
            byte9 |= 0xF8;
            break;
        case 1:
            byte9 |= 0xF8;
            byte10 |= 0x02;
            break;
        case 2:
            byte9 |= 0xF8;
            byte10 |= 0x01;
            break;
        case 3:
            byte9 |= 0xF8;
            byte10 |= 0x04;
            break;
        case 11:
        case 14:
            byte9 |= 0x50;
            break;
        case 13:
            byte9 |= 0x58;
            break;
        default:
            byte9 = 0x10;
            byte10 = 0;
            break;
    }
}

// One command for count blocks from block into the transfer buffer, each block transferSize
// bytes long.
bool sendRead(DriverContext& ctx, const SectorReadRequest& request, bool useRead10, int64_t block,
              uint32_t count, uint32_t transferSize) {
    const auto lba = static_cast<uint32_t>(block);
    const uint32_t length = count * transferSize;
    if (useRead10) {
        const uint8_t cdb[10] = {kRead10,
                                 0,
                                 static_cast<uint8_t>(lba >> 24),
                                 static_cast<uint8_t>(lba >> 16),
                                 static_cast<uint8_t>(lba >> 8),
                                 static_cast<uint8_t>(lba),
                                 0,
                                 static_cast<uint8_t>(count >> 8),
                                 static_cast<uint8_t>(count),
                                 0};
        return executeCommand(ctx, 10, cdb, length, mmcDataIn, 0, false);
    }
    uint8_t cdb[12] = {kReadCd};
    if (request.checkType != 0) {
        cdb[1] = static_cast<uint8_t>(expectedSectorType(request.sectorType) << 2);
    }
    cdb[2] = static_cast<uint8_t>(lba >> 24);
    cdb[3] = static_cast<uint8_t>(lba >> 16);
    cdb[4] = static_cast<uint8_t>(lba >> 8);
    cdb[5] = static_cast<uint8_t>(lba);
    cdb[6] = static_cast<uint8_t>(count >> 16);
    cdb[7] = static_cast<uint8_t>(count >> 8);
    cdb[8] = static_cast<uint8_t>(count);
    readCdFields(request, cdb[9], cdb[10]);
    return executeCommand(ctx, 12, cdb, length, mmcDataIn, 0, false);
}

}  // namespace

bool readSectors(MediumDriver& medium, uint8_t* buffer, uint64_t bufferSize,
                 SectorReadRequest& request, uint64_t& bytesRead, uint32_t& sectorSize) {
    bytesRead = 0;
    const uint32_t s =
        sectorTransferSize(request.sectorType, static_cast<uint32_t>(request.readFlags));
    sectorSize = s;
    if (!medium.table || !medium.table->has(MediumSlot::readSectors) || !medium.context || s == 0) {
        return false;
    }
    if (medium.table == &kScsiCdReadTable) {
        return readSectorsThroughReader(medium, buffer, bufferSize, request, bytesRead, sectorSize);
    }
    if (!buffer && request.checkType == 0) {
        return true;
    }
    DeviceContext& ctx = *medium.context;
    uint32_t t = ctx.exactReadBufferSize ? s : std::max(s, kRawSectorSize);
    // Whatever the drive allows, a command never carries more than the transfer buffer holds.
    const uint64_t maxTransfer =
        std::min<uint64_t>(getMaxTransferLength(medium), ScsiBaseDevice::kTransferBufferSize);
    const uint64_t wanted = request.blockCount > 0 ? uint64_t(request.blockCount) * s : 0;
    const uint64_t fitting = buffer ? bufferSize : wanted;
    uint64_t n = 1;
    if (buffer || request.checkType == 0) {
        n = std::min({maxTransfer, fitting, wanted}) / s;
        if (n * t > maxTransfer) {
            n = maxTransfer / t;
        }
        const uint64_t granularity = std::max<uint32_t>(getWriteUnit(medium), 1);
        n -= n % granularity;
        if (n == 0) {
            n = std::min(granularity, std::min(fitting, wanted) / s);
        }
    }
    if (n == 0) {
        return false;  // not even one block fits the buffer or the request
    }
    // The block-by-block fallback reads one block at a time, which must fit the buffer too.
    n = std::min<uint64_t>(n, ScsiBaseDevice::kTransferBufferSize / std::max(t, s));
    const bool useRead10 = request.sectorType == 8 && request.checkType == 0;
    const auto count = static_cast<uint32_t>(n);
    const uint8_t* data = ctx.writer->transferBuffer();
    const auto copyOut = [&](uint64_t offset, uint64_t bytes) {
        if (buffer) {
            std::memcpy(buffer + offset, data, bytes);
        }
    };
    bool done = sendRead(ctx, request, useRead10, request.startBlock, count, t);
    if (!done && !ctx.exactReadBufferSize) {
        t = s;
        done = sendRead(ctx, request, useRead10, request.startBlock, count, t);
        if (done) {
            ctx.exactReadBufferSize = true;
        }
    }
    if (done) {
        copyOut(0, n * s);
    } else {
        done = true;
        for (uint32_t i = 0; i < count && done; ++i) {
            const int64_t block = request.startBlock + i;
            bool good = false;
            for (int attempt = 1; attempt <= kBlockAttempts && !good; ++attempt) {
                good = sendRead(ctx, request, useRead10, block, 1, t) ||
                       getSenseData(ctx).key == kRecoveredError ||
                       (request.retryCallback &&
                        request.retryCallback(&request, attempt, block, s, 0,
                                              ctx.writer->transferBuffer()) == 1);
            }
            if (good) {
                copyOut(uint64_t{i} * s, s);
            }
            done = good;
        }
    }
    if (!done) {
        postScsiErrorReport(ctx);
        return false;
    }
    bytesRead = n * s;
    return true;
}
