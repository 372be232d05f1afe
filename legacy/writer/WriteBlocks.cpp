#include "legacy/writer/WriteBlocks.h"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/DriveHelpers.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/DriverTrace.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/SectorCodes.h"
#include "legacy/writer/SenseTexts.h"

namespace {

constexpr uint8_t kWrite10 = 0x2A;
constexpr uint8_t kWriteAndVerify10 = 0x2E;
constexpr uint32_t kUserBlock = 2048;
// A write keeps being tried while the drive is busy, for this long, with a pause before each
// new try that grows by the first pause up to the longest; a drive that keeps refusing the
// request itself (sense key 5) is given up after a few tries.
constexpr int64_t kGiveUpSeconds = 360;
constexpr int64_t kFirstRetryPauseMs = 50;
constexpr int64_t kLongestRetryPauseMs = 1000;
constexpr uint32_t kIllegalRequestTries = 8;
constexpr int kIllegalRequest = 5;
// A posted write ends within its command time-out, or is given up a little later; while it
// runs it is polled quickly at first, then with pauses on the drive layer's clock that grow
// up to the longest.
constexpr int kQuickPolls = 1000;
constexpr int64_t kLongestPollPauseMs = 100;
constexpr int64_t kPostedWriteSlackMs = 10000;
// Each try waits this long for the drive to become ready again.
constexpr int kReadyWaitSeconds = 150;
// Writes slower than this are reported.
constexpr long kSlowWriteSeconds = 3;
constexpr int32_t kSlowWrite = 45;
constexpr int kReady = 2;
constexpr int kExpectedSense = 0;

// Senses of a drive that is busy or still becoming ready: the write is tried again.
const std::vector<SenseInfo>& retryList() {
    static const std::vector<SenseInfo> list = {
        {2, 0x04, 0x01, 0}, {2, 0x04, 0x04, 0}, {2, 0x04, 0x05, 0}, {2, 0x04, 0x06, 0},
        {2, 0x04, 0x07, 0}, {2, 0x04, 0x08, 0}, {2, 0x04, 0x09, 0}, {5, 0x21, 0x00, 0},
        {5, 0x21, 0x02, 0}, {5, 0x24, 0x00, 0}, {6, 0x28, 0x00, 0},
    };
    return list;
}

int64_t clockMs() {
    return AspiManager::instance().clock().now().count();
}

bool isTable(const MediumDriver& medium, const MediumTable& table) {
    return medium.table == &table;
}

bool isCdWriteTable(const MediumDriver& medium) {
    return isTable(medium, kMmcCdWriteTable) || isTable(medium, kCwCdWriteTable) ||
           isTable(medium, kDvdDriveCdWriteTable);
}

enum class PostResult { done, failed, gaveUp };

// Sends the run as a posted command and waits for the transport to finish it; the drive's
// own failure of the write is then in the sense.
PostResult postRun(DeviceContext& ctx, uint32_t first, uint32_t count, uint32_t blockSize,
                   int trackParameter, BlockSender sender) {
    ScsiDevice& device = *ctx.device;
    device.SetNoWait();
    bool sent = false;
    if (sender == BlockSender::driveClass) {
        sent = device.Write_1(static_cast<int32_t>(first), static_cast<int>(count),
                              trackParameter != 0, static_cast<int>(blockSize)) == 0;
    } else {
        uint8_t cdb[10] = {sender == BlockSender::writeVerify ? kWriteAndVerify10 : kWrite10};
        writeBigEndian32(cdb + 2, first);
        writeBigEndian16(cdb + 7, count);
        sent = executeCommand(ctx, 10, cdb, count * blockSize, mmcDataOut);
    }
    if (!sent) {
        // A write the class refused before sending leaves the next command unposted.
        device.ClearNoWait();
        return PostResult::failed;
    }
    // The transport carries the write on its own thread; its end is near. A write that is
    // still running after its time-out is given up.
    auto& clock = AspiManager::instance().clock();
    const int64_t limitMs =
        int64_t{
            device.getTimeout(sender == BlockSender::writeVerify ? kWriteAndVerify10 : kWrite10)} *
            1000 +
        kPostedWriteSlackMs;
    const int64_t startMs = clockMs();
    int state = 0;
    int64_t pauseMs = 1;
    for (int polls = 0; (state = device.PollCommand()) == 1; ++polls) {
        if (clockMs() - startMs > limitMs) {
            char text[512];
            std::snprintf(text, sizeof text,
                          "The drive %s did not finish writing blocks %u-%u within %lld s; the "
                          "write is given up.",
                          device.fileName().c_str(), first, first + count - 1,
                          static_cast<long long>(limitMs / 1000));
            reportDriverText(ctx.sink, text);
            return PostResult::gaveUp;
        }
        if (polls < kQuickPolls) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        } else {
            clock.sleepFor(std::chrono::milliseconds(pauseMs));
            pauseMs = std::min(pauseMs * 2, kLongestPollPauseMs);
        }
    }
    return state == 0 ? PostResult::done : PostResult::failed;
}

// 2 ready, 0 try again, 1 failed.
int tryRun(DeviceContext& ctx, int64_t startSeconds, uint32_t first, uint32_t count,
           uint32_t blockSize, int trackParameter, BlockSender sender) {
    const PostResult posted = postRun(ctx, first, count, blockSize, trackParameter, sender);
    if (posted == PostResult::gaveUp) {
        return 1;
    }
    if (posted == PostResult::failed) {
        // A write the drive refused is not followed by a ready drive that hides it.
        const SenseInfo sense = getSenseData(ctx);
        for (const SenseInfo& expected : retryList()) {
            if (expected.key == sense.key && expected.asc == sense.asc &&
                expected.ascq == sense.ascq) {
                return kExpectedSense;
            }
        }
        return 1;
    }
    return waitUnitReady(ctx, startSeconds, kReadyWaitSeconds, retryList());
}

}  // namespace

bool getNextWritableAddress(MediumDriver& medium, int trackMode, int sectorType, int value,
                            int32_t& address) {
    DeviceContext& ctx = *medium.context;
    if (isCdWriteTable(medium)) {
        const int32_t found = ctx.device->FirstWriteAdress(
            trackModeCode(trackMode), driveWriteCode(ctx, trackMode, sectorType), 0, value);
        if (found == -1) {
            return false;
        }
        address = found;
        return true;
    }
    if (isTable(medium, kDvdRamTable) || isTable(medium, kBdReTable) ||
        !medium.table->has(MediumSlot::getNextWritableAddress)) {
        return false;
    }
    std::array<uint8_t, kTrackInformationSize> info{};
    if (!readTrackInformation(ctx, static_cast<uint32_t>(value), true, info)) {
        return false;
    }
    address = (info[7] & 0x01) != 0 ? static_cast<int32_t>(readBigEndian32(info.data() + 12)) : 0;
    return true;
}

bool writeBlockRun(MediumDriver& medium, uint32_t first, uint32_t count, uint32_t blockSize,
                   int trackParameter, BlockSender sender) {
    DeviceContext& ctx = *medium.context;
    ctx.writePrepared = false;
    if (static_cast<uint64_t>(count) * blockSize > ScsiBaseDevice::kTransferBufferSize) {
        return false;
    }
    if (ctx.blocksToDrop > 0) {
        const uint32_t dropped = std::min(static_cast<uint32_t>(ctx.blocksToDrop), count);
        ctx.blocksToDrop -= static_cast<int32_t>(dropped);
        if (dropped == count) {
            return true;
        }
        uint8_t* buffer = ctx.device->transferBuffer();
        std::memmove(buffer, buffer + static_cast<size_t>(dropped) * blockSize,
                     static_cast<size_t>(count - dropped) * blockSize);
        first += dropped;
        count -= dropped;
    }
    blockSize = expandToRawSectors(ctx, count, blockSize);
    const int64_t startMs = clockMs();
    const int64_t startSeconds = startMs / 1000;
    ++ctx.writeCalls;
    int result = 1;
    uint32_t tries = 0;
    for (;;) {
        ++ctx.writeTries;
        ++tries;
        result = tryRun(ctx, startSeconds, first, count, blockSize, trackParameter, sender);
        if (result != kExpectedSense) {
            break;
        }
        const SenseInfo sense = getSenseData(ctx);
        const bool refused = sense.key == kIllegalRequest && tries >= kIllegalRequestTries;
        if (refused || clockMs() / 1000 - startSeconds >= kGiveUpSeconds) {
            char text[512];
            std::snprintf(
                text, sizeof text,
                "The drive %s still answered %s - %s (%X:%02X/%02X) after %u tries "
                "in %lld s; the write of blocks %u-%u is given up.",
                ctx.device->fileName().c_str(), senseKeyName(sense.key),
                additionalSenseText(sense.asc, sense.ascq), sense.key, sense.asc, sense.ascq, tries,
                static_cast<long long>(clockMs() / 1000 - startSeconds), first, first + count - 1);
            reportDriverText(ctx.sink, text);
            result = 1;
            break;
        }
        AspiManager::instance().clock().sleepFor(std::chrono::milliseconds(
            std::min<int64_t>(kFirstRetryPauseMs * tries, kLongestRetryPauseMs)));
    }
    traceMessage("CWWrite %u blocks to %u", count, first);
    const long seconds = std::lround(static_cast<double>(clockMs() - startMs) / 1000.0);
    if (seconds > kSlowWriteSeconds || result != kReady) {
        char range[64];
        std::snprintf(range, sizeof range, "Write %u-%u\n", first, first + count - 1);
        reportDriverText(ctx.sink, range + buildScsiErrorReport(ctx));
        reportDriverMessage(ctx.sink, areaWriting, classNotice, kSlowWrite,
                            {{"%_SECONDS%", static_cast<int32_t>(seconds)}});
    }
    return result == kReady;
}

bool writeBlocks(MediumDriver& medium, uint32_t first, uint32_t count, uint32_t blockSize,
                 int trackParameter) {
    const BlockSender sender =
        isTable(medium, kCwCdWriteTable) ? BlockSender::driveClass : BlockSender::write10;
    return writeBlockRun(medium, first, count, blockSize, trackParameter, sender);
}

bool writeVerifyBlocks(MediumDriver& medium, uint32_t first, uint32_t count, uint32_t blockSize) {
    return writeBlockRun(medium, first, count, blockSize, 0, BlockSender::writeVerify);
}

uint32_t getWriteUnit(const MediumDriver& medium) {
    const int index = mediumIndexOf(medium);
    if (index <= 2) {
        return 1;
    }
    return index <= 12 ? 16 : 32;
}

bool writeZeroBlocks(MediumDriver& medium, int64_t first, int64_t end) {
    const uint32_t unit = getWriteUnit(medium);
    for (int64_t address = first; address < end; address += unit) {
        std::memset(medium.context->device->transferBuffer(), 0,
                    static_cast<size_t>(unit) * kUserBlock);
        if (!writeBlocks(medium, static_cast<uint32_t>(address), unit, kUserBlock, 0)) {
            return false;
        }
    }
    return true;
}
