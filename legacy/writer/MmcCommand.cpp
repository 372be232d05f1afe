#include "legacy/writer/MmcCommand.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/SenseTexts.h"

namespace {

constexpr uint8_t kTestUnitReady = 0x00;
constexpr uint8_t kRequestSense = 0x03;
constexpr uint8_t kReadDiscInformation = 0x51;
constexpr uint8_t kGetConfiguration = 0x46;
constexpr uint8_t kModeSense10 = 0x5A;
constexpr uint8_t kModeSelect10 = 0x55;
constexpr uint16_t kTimeoutFeature = 0x0105;
// READ DISC INFORMATION reads the fixed part of the answer.
constexpr uint8_t kDiscInformationLength = 34;
// Sense bytes held by the device; the dump never reads past them.
constexpr size_t kSenseHeld = ScsiBaseDevice::kSenseSize;

platform::scsi::IClock& clock() {
    return AspiManager::instance().clock();
}

void sleepMs(int64_t ms) {
    clock().sleepFor(std::chrono::milliseconds(ms));
}

int64_t nowMs() {
    return clock().now().count();
}

void postText(const DriverContext& ctx, const std::string& text) {
    reportDriverText(ctx.sink, text);
}

void postOsError(const DriverContext& ctx) {
    if (ctx.writer->osError() != 0) {
        char text[32];
        std::snprintf(text, sizeof text, "OSError:%d.\n", ctx.writer->osError());
        postText(ctx, text);
    }
}

bool readDiscInformation(DriverContext& ctx, bool report) {
    const uint8_t cdb[10] = {kReadDiscInformation, 0, 0, 0, 0, 0, 0, 0, kDiscInformationLength};
    return executeCommand(ctx, 10, cdb, kDiscInformationLength, mmcDataIn, 0, report);
}

// The ready test: 0 ready, 1 becoming ready, -1 check condition, 2 any other failure.
int readyTest(DriverContext& ctx) {
    const uint8_t cdb[6] = {kTestUnitReady};
    if (executeCommand(ctx, 6, cdb, 0, mmcNoData, 0, false)) {
        return 0;
    }
    const SenseInfo sense = getSenseData(ctx);
    const uint8_t code = senseBuffer(ctx)[0] & 0x7F;
    if (code < 0x70 || code > 0x73) {
        return 2;
    }
    return sense.key == 2 && sense.asc == 0x04 && sense.ascq == 0x01 ? 1 : -1;
}

}  // namespace

bool executeCommand(DriverContext& ctx, int cdbLength, const uint8_t* cdb, uint32_t dataLength,
                    int direction, int timeoutSeconds, bool report) {
    ScsiBaseDevice& device = *ctx.writer;
    const bool ownTimeout = timeoutSeconds >= 1;
    const uint32_t former =
        ownTimeout ? device.setTimeout(cdb[0], static_cast<uint32_t>(timeoutSeconds)) : 0;
    // The sense must describe this command: a successful command leaves no stale one behind.
    std::memset(device.senseBuffer(), 0, kSenseHeld);
    const bool done = device.ExecCommand(cdbLength, cdb, dataLength, direction) == 0;
    if (ownTimeout) {
        device.setTimeout(cdb[0], former);
    }
    const size_t length = static_cast<size_t>(std::clamp(cdbLength, 0, 12));
    if (!done) {
        if (report) {
            postText(ctx, hexDump(cdb, length, length));
            postOsError(ctx);
        }
        return false;
    }
    if (report && getSenseData(ctx).key == 6) {
        postText(ctx, hexDump(cdb, length, length));
        postScsiErrorReport(ctx);
    }
    return true;
}

SenseInfo getSenseData(const DriverContext& ctx) {
    const uint8_t* sense = senseBuffer(ctx);
    SenseInfo out;
    switch (sense[0] & 0x7F) {
        case 0x70:
        case 0x71:
            out.key = sense[2] & 0x0F;
            out.asc = sense[12];
            out.ascq = sense[13];
            if (sense[15] & 0x80) {
                out.progress = sense[16] << 8 | sense[17];
            }
            break;
        case 0x72:
        case 0x73:
            out.key = sense[1] & 0x0F;
            out.asc = sense[2];
            out.ascq = sense[3];
            break;
        default:
            break;
    }
    return out;
}

int32_t lastSenseKey(const DriverContext& ctx) {
    return getSenseData(ctx).key;
}

const uint8_t* senseBuffer(const DriverContext& ctx) {
    return ctx.writer->senseBuffer();
}

uint32_t getCommandTimeout(const DriverContext& ctx, uint8_t opcode) {
    return ctx.writer->getTimeout(opcode);
}

void setCommandTimeout(DriverContext& ctx, uint8_t opcode, uint32_t seconds) {
    ctx.writer->setTimeout(opcode, seconds);
    if (ctx.reader != nullptr) {
        ctx.reader->setTimeout(opcode, seconds);
    }
}

void initCommandTimeouts(DriverContext& ctx) {
    constexpr uint32_t kDefaultSeconds = 240;
    constexpr uint32_t kConfigurationSeconds = 5;
    constexpr uint32_t kLongestPageSeconds = 14;
    const uint8_t configuration[] = {kGetConfiguration, kModeSense10, kModeSelect10};
    uint32_t pageSeconds = 0;
    if (!getFeature(ctx, kTimeoutFeature, 12).empty()) {
        const std::vector<uint8_t> page = readTimeoutPage(ctx);
        if (!page.empty()) {
            pageSeconds = static_cast<uint32_t>(page[6] << 8 | page[7]);
        }
    }
    if (pageSeconds >= 1 && pageSeconds <= kLongestPageSeconds) {
        for (const uint8_t opcode : configuration) {
            ctx.writer->setTimeout(opcode, pageSeconds);
        }
    } else {
        ctx.writer->setAllTimeouts(kDefaultSeconds);
        for (const uint8_t opcode : configuration) {
            ctx.writer->setTimeout(opcode, kConfigurationSeconds);
        }
    }
    if (ctx.reader != nullptr && ctx.reader != ctx.writer) {
        for (int opcode = 0; opcode < 255; ++opcode) {
            const auto op = static_cast<uint8_t>(opcode);
            ctx.reader->setTimeout(op, ctx.writer->getTimeout(op));
        }
    }
}

std::string hexDump(const uint8_t* data, size_t count, size_t bytesPerLine) {
    std::string out;
    if (bytesPerLine == 0) {
        return out;
    }
    out.reserve(count * 3 + count / bytesPerLine + 1);
    char byte[4];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(byte, sizeof byte, "%02X ", data[i]);
        out += byte;
        if ((i + 1) % bytesPerLine == 0 || i + 1 == count) {
            out += '\n';
        }
    }
    return out;
}

std::string buildScsiErrorReport(const DriverContext& ctx) {
    const uint8_t* sense = senseBuffer(ctx);
    const uint8_t code = sense[0] & 0x7F;
    const bool known = code >= 0x70 && code <= 0x73;
    // The additional length is the drive's word; the dump stays within the bytes held.
    const size_t dumpLength = known ? std::min<size_t>(sense[7] + 8u, kSenseHeld) : 8;
    const std::string dump = hexDump(sense, dumpLength, 8);
    char tag[32];
    std::snprintf(tag, sizeof tag, "[%d:%d]", ctx.writer->adapterIndex(), ctx.writer->target());
    char head[256];
    if (!known) {
        std::snprintf(head, sizeof head, "SCSI_ERROR from %s: UNKNOWN RESPONSE\nDump:\n", tag);
        return head + dump;
    }
    const SenseInfo info = getSenseData(ctx);
    std::snprintf(head, sizeof head, "SCSI_ERROR from %s: %s - %s(%1X:%02X/%02X)\nDump:\n", tag,
                  senseKeyName(info.key), additionalSenseText(info.asc, info.ascq), info.key,
                  info.asc, info.ascq);
    return head + dump;
}

void postScsiErrorReport(const DriverContext& ctx) {
    if (ctx.sink != nullptr) {
        postText(ctx, buildScsiErrorReport(ctx));
    }
}

void postSenseEvent(const DriverContext& ctx) {
    const SenseInfo sense = getSenseData(ctx);
    const int32_t code = senseEventCode(sense);
    if (ctx.sink == nullptr) {
        return;
    }
    const std::string words =
        std::string(senseKeyName(sense.key)) + ": " + additionalSenseText(sense.asc, sense.ascq);
    reportDriverMessage(ctx.sink, areaDisc, classFailed, code,
                        {{"%_SENSEKEY%", sense.key},
                         {"%_ASC%", sense.asc},
                         {"%_ASCQ%", sense.ascq},
                         {"%_MESSAGE%", words}});
}

bool testUnitReady(DriverContext& ctx) {
    const uint8_t cdb[6] = {kTestUnitReady};
    if (ctx.writer->ExecCommand(6, cdb, 0, mmcNoData) == 0) {
        return true;
    }
    postScsiErrorReport(ctx);
    return false;
}

int64_t mmcClockSeconds() {
    return nowMs() / 1000;
}

int waitUnitReady(DriverContext& ctx, int64_t startTime, int maxSeconds,
                  const std::vector<SenseInfo>& expected) {
    for (;;) {
        switch (readyTest(ctx)) {
            case 0:
                return 2;
            case 1: {
                const double elapsed =
                    static_cast<double>(nowMs()) / 1000.0 - static_cast<double>(startTime);
                if (std::lround(elapsed) > maxSeconds) {
                    return 1;
                }
                sleepMs(2);
                break;
            }
            case -1: {
                const SenseInfo sense = getSenseData(ctx);
                const bool wanted =
                    std::any_of(expected.begin(), expected.end(), [&](const SenseInfo& e) {
                        return e.key == sense.key && e.asc == sense.asc && e.ascq == sense.ascq;
                    });
                if (wanted) {
                    sleepMs(2);
                    return 0;
                }
                postScsiErrorReport(ctx);
                postOsError(ctx);
                return 1;
            }
            default:
                return 1;
        }
    }
}

bool confirmDiscInformation(DriverContext& ctx, uint32_t spacing) {
    constexpr int kAttempts = 4;
    int64_t slept = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        if (readDiscInformation(ctx, true)) {
            return true;
        }
        postScsiErrorReport(ctx);
        const int64_t total = static_cast<int64_t>(attempt) * spacing / 4;
        if (total > slept) {
            sleepMs(total - slept);
            slept = total;
        }
    }
    return false;
}

int waitOperationComplete(DriverContext& ctx, uint32_t timeoutMs, const WaitProgress& progress,
                          SenseInfo* senseOut) {
    constexpr uint32_t kPollTimeoutSeconds = 6;
    constexpr int64_t kFirstPollMs = 1000;
    const uint32_t former = getCommandTimeout(ctx, kTestUnitReady);
    setCommandTimeout(ctx, kTestUnitReady, kPollTimeoutSeconds);
    const int64_t start = nowMs();
    int result = kWaitDone;
    SenseInfo last;
    for (;;) {
        const uint8_t ready[6] = {kTestUnitReady};
        if (executeCommand(ctx, 6, ready, 0, mmcNoData, 0, false) &&
            readDiscInformation(ctx, true)) {
            result = kWaitDone;
            break;
        }
        last = getSenseData(ctx);
        if (last.key != 0 && last.key != 2 && last.key != 6) {
            result = kWaitDriveError;
            break;
        }
        if (last.asc == 0x3A) {
            result = kWaitDriveError;
            break;
        }
        if (progress) {
            int32_t value = last.progress;
            if (value < 0) {
                const uint8_t request[6] = {kRequestSense, 0, 0, 0, 18, 0};
                if (executeCommand(ctx, 6, request, 18, mmcDataIn, 0, false)) {
                    const uint8_t* fresh = ctx.writer->transferBuffer();
                    const uint8_t code = fresh[0] & 0x7F;
                    value = (code == 0x70 || code == 0x71) && (fresh[15] & 0x80)
                                ? fresh[16] << 8 | fresh[17]
                                : -1;
                }
            }
            progress(static_cast<double>(value) / 65536.0 * 100.0);
        }
        const int64_t elapsed = nowMs() - start;
        if (elapsed < kFirstPollMs) {
            sleepMs(kFirstPollMs - elapsed);
        }
        if (nowMs() - start > static_cast<int64_t>(timeoutMs)) {
            result = kWaitTimedOut;
            break;
        }
    }
    setCommandTimeout(ctx, kTestUnitReady, former);
    if (senseOut != nullptr) {
        *senseOut = result == kWaitDriveError ? last : SenseInfo{0, 0, 0, 0};
    }
    return result;
}

bool waitSessionSettled(DriverContext& ctx, uint32_t timeoutMs) {
    constexpr int64_t kPollMs = 1000;
    if (timeoutMs == 0) {
        return false;
    }
    const int64_t start = nowMs();
    for (;;) {
        if (readDiscInformation(ctx, true)) {
            switch ((ctx.writer->transferBuffer()[2] >> 2) & 0x03) {
                case 1:
                    break;
                case 2:
                    return false;
                default:
                    return true;
            }
        } else {
            postScsiErrorReport(ctx);
        }
        sleepMs(kPollMs);
        if (nowMs() - start >= static_cast<int64_t>(timeoutMs)) {
            return false;
        }
    }
}
