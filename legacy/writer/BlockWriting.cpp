/*
 * Prepares blocks in the drive's transfer buffer and hands them to sendRun, which leaves the
 * sending to the drive class. Of the three entry points one cuts raw sectors down, one completes
 * them, and one waits for room first; all work in place. The first two look up the cue sheet copy
 * in the device context and act only when cueSheetSent and the block mode match. A failed send or
 * buffer query ends the call with false, and blocks sent before it stay sent.
 */
#include "legacy/writer/BlockWriting.h"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "legacy/fs/CDSector.h"
#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/CueSheet.h"
#include "legacy/writer/MmcModePages.h"
#include "legacy/writer/MmcTocReading.h"
#include "legacy/writer/WriteBlocks.h"

namespace {

constexpr uint32_t kRawSector = 2352;
constexpr uint32_t kSubchannel = 96;
constexpr uint32_t kHeader = 16;
// Bytes after the 2048 user bytes of a mode 1 or form 1 sector.
constexpr uint32_t kErrorCodes = 288;
// Waiting for buffer room: the longest wait, the pause before a partial write, the longest
// sleep, and the single-speed CD rate the sleep is estimated with.
constexpr int64_t kBufferWaitLimitMs = 600000;
constexpr int64_t kPartialWriteAfterMs = 250;
constexpr int64_t kLongestSleepMs = 200;
constexpr int64_t kSingleSpeedBytes = 180224;

bool sendRun(MediumDriver& medium, uint32_t first, uint32_t count, uint32_t blockSize,
             int trackParameter) {
    return writeBlockRun(medium, first, count, blockSize, trackParameter, BlockSender::driveClass);
}

// The data form of the cue sheet entry covering the address, searching on from entry at.
uint8_t formAt(const DriverContext& ctx, int64_t lba, size_t& at) {
    // The search starts at entry at and leaves at on the entry found, so callers ask for rising
    // addresses and begin with 0. The cast makes the address signed again: FFFFFF6Ah is -150, in
    // the first pregap.
    const uint8_t* entry =
        findTocEntry(ctx.cueSheetCopy.data() + at * kCueEntryBytes,
                     ctx.cueSheetLength - at * kCueEntryBytes, static_cast<int32_t>(lba));
    at = static_cast<size_t>(entry - ctx.cueSheetCopy.data()) / kCueEntryBytes;
    return entry[3];
}

// The sleep between two buffer queries uses the same clock, so the elapsed time includes it.
int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               AspiManager::instance().clock().now())
        .count();
}

}  // namespace

// With 2352-byte blocks in write mode 0, form 10h skips 16 and drops 288, leaving 2048; form 20h
// leaves 2336; form 01h skips all 2352, leaving nothing to send. An unknown form or write mode
// cuts nothing.
SectorShare hostShareOf(uint8_t dataForm, int32_t writeMode) {
    const bool plain = writeMode == 0 || writeMode == 2;
    const bool subchannel = writeMode == 1 || writeMode == 3;
    if (!plain && !subchannel) {
        return {};
    }
    const uint32_t tail = subchannel ? kSubchannel : 0;
    switch (dataForm) {
        case 0x00:
        case 0x11:
        case 0x13:
        case 0x21:
        case 0x23:
        case 0x31:
        case 0x33:
            return {0, tail};
        case 0x01:
        case 0x14:
        case 0x24:
        case 0x34:
            return {kRawSector, tail};
        case 0x10:
        case 0x12:
            return {kHeader, kErrorCodes + tail};
        case 0x20:
        case 0x22:
        case 0x30:
        case 0x32:
            return {kHeader, tail};
        default:
            return {};
    }
}

bool writeBlocksFromCueSheet(MediumDriver& medium, uint32_t first, int32_t count,
                             uint32_t blockSize, int trackParameter) {
    DeviceContext& ctx = *medium.context;
    if (!ctx.cueSheetSent || ctx.writeBlockMode != 4) {
        return sendRun(medium, first, static_cast<uint32_t>(std::max(count, 0)), blockSize,
                       trackParameter);
    }
    if (count <= 0) {
        return true;
    }
    uint8_t* buffer = ctx.device->transferBuffer();
    size_t entry = 0;
    // Advances entry with each address. The min() makes a share larger than the block give size 0,
    // not a wrapped unsigned value.
    const auto sizeOf = [&](uint32_t lba) {
        const SectorShare share = hostShareOf(formAt(ctx, lba, entry), ctx.currentWriteMode);
        return std::pair{share.skip, blockSize - std::min(blockSize, share.skip + share.drop)};
    };
    uint32_t runSize = sizeOf(first).second;
    uint32_t runStart = first;
    uint32_t runBlocks = 0;
    size_t filled = 0;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t lba = first + static_cast<uint32_t>(i);
        const auto [skip, size] = sizeOf(lba);
        if (size != runSize) {
            // The finished run must be sent before the next one is compacted over it from offset
            // 0. A run of size 0 is counted but dropped: three blocks of form 14h followed by five
            // of form 10h give one send of five 2048-byte blocks at first + 3.
            if (runSize != 0 && runBlocks != 0 &&
                !sendRun(medium, runStart, runBlocks, runSize, 0)) {
                return false;
            }
            runStart = lba;
            runBlocks = 0;
            filled = 0;
        }
        // Compacted in place: the run never gets ahead of the blocks still to read.
        std::memmove(buffer + filled, buffer + size_t{static_cast<uint32_t>(i)} * blockSize + skip,
                     size);
        filled += size;
        ++runBlocks;
        runSize = size;
    }
    // Only this final run carries the caller's trackParameter; the runs before it were sent with
    // 0.
    if (runBlocks != 0 && runSize != 0) {
        return sendRun(medium, runStart, runBlocks, runSize, trackParameter);
    }
    return true;
}

bool writeRawSectors(MediumDriver& medium, uint32_t first, int32_t count, uint32_t blockSize,
                     int trackParameter) {
    DeviceContext& ctx = *medium.context;
    if (ctx.cueSheetSent && ctx.writeBlockMode == 2 && blockSize == kRawSector) {
        uint8_t* buffer = ctx.device->transferBuffer();
        size_t entry = 0;
        for (int32_t i = 0; i < count; ++i) {
            const int32_t lba = static_cast<int32_t>(first) + i;
            const uint8_t form = formAt(ctx, lba, entry);
            // Forms below 10h are audio, which has no header or sector codes to fill in.
            if (form < 0x10) {
                continue;
            }
            uint8_t* sector = buffer + size_t{static_cast<uint32_t>(i)} * kRawSector;
            const uint8_t mode = (form >> 4) == 1 ? 1 : 2;
            // The header goes in first because the mode 1 codes are computed over it too.
            // Scrambling comes last, since it must cover the finished codes.
            writeSectorHeader(sector, lba, mode);
            // Forms 3xh keep the codes the caller put in the sector. For 2xh, byte 18 is the
            // submode of the sub-header, and its bit 20h marks form 2.
            if ((form >> 4) != 3) {
                if (mode == 1) {
                    encodeMode1(sector);
                } else if ((sector[18] & 0x20) != 0) {
                    encodeMode2Form2(sector);
                } else {
                    encodeMode2Form1(sector);
                }
            }
            scrambleSector(sector);
        }
    }
    return sendRun(medium, first, static_cast<uint32_t>(std::max(count, 0)), blockSize,
                   trackParameter);
}

bool writeBlocksWhenBufferFree(MediumDriver& medium, uint32_t first, int32_t count,
                               uint32_t blockSize, int trackParameter, int mode) {
    DeviceContext& ctx = *medium.context;
    const int64_t start = nowMs();
    while (!ctx.writePrepared) {
        const int32_t free = getFreeBufferBlocks(ctx, blockSize, mode);
        if (free < 0) {
            return false;
        }
        const int64_t elapsed = nowMs() - start;
        if (elapsed > kBufferWaitLimitMs) {
            return false;
        }
        const int32_t missing = count - free;
        if (missing < 1) {
            break;
        }
        // With 32 blocks wanted and 20 free, 20 are sent, the other 12 move to the start of the
        // buffer and follow at first + 20 without another query.
        if (elapsed >= kPartialWriteAfterMs && free > 0) {
            if (!sendRun(medium, first, static_cast<uint32_t>(free), blockSize, 0)) {
                return false;
            }
            uint8_t* buffer = ctx.device->transferBuffer();
            std::memmove(buffer, buffer + size_t{static_cast<uint32_t>(free)} * blockSize,
                         size_t{static_cast<uint32_t>(missing)} * blockSize);
            first += static_cast<uint32_t>(free);
            count = missing;
            break;
        }
        // At 2048 bytes a block the rate is 88 blocks a second: 10 missing blocks sleep 113 ms, 18
        // would sleep 204 and are cut to 200. blockSize must lie between 1 and 180224, or a
        // divisor becomes zero.
        const int64_t sleep =
            std::min<int64_t>(missing * 1000 / (kSingleSpeedBytes / blockSize), kLongestSleepMs);
        AspiManager::instance().clock().sleepFor(std::chrono::milliseconds(sleep));
    }
    return sendRun(medium, first, static_cast<uint32_t>(std::max(count, 0)), blockSize,
                   trackParameter);
}
