/*
 * Polls a drive with TEST UNIT READY until it is ready, the polls run out or a listed sense ends
 * the wait. waitUntilReady holds the loop: each failed test is turned into a status and a progress
 * value, then the loop sleeps to the next mark and checks the stop entries. waitForCompletion runs
 * the same loop with a single stop entry for a missing medium. The polling time-out is set on the
 * device for the length of the wait and put back by a guard object.
 */
#include "legacy/writer/ReadyWait.h"

#include <chrono>
#include <cmath>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/writer/DriverDescriptors.h"
#include "legacy/writer/SenseTexts.h"

namespace {

constexpr uint8_t kTestUnitReady = 0x00;
constexpr uint8_t kRequestSense = 0x03;
constexpr uint8_t kRequestSenseLength = 18;
constexpr uint32_t kPollCommandSeconds = 80;
// Below this interval a wait is a single test.
constexpr double kShortestIntervalMs = 1000;
constexpr int32_t kAnyValue = -1;
constexpr int32_t kNoMedium = 0x3A;

// The sense-key-specific progress of fixed-format sense data, -1 when it holds none.
int32_t progressOf(const uint8_t* sense) {
    // The mask drops the valid bit, so F0h reads as 70h. Only fixed-format codes 70h and 71h keep
    // the progress in these bytes.
    const uint8_t code = sense[0] & 0x7F;
    if ((code == 0x70 || code == 0x71) && (sense[15] & 0x80) != 0) {
        return sense[16] << 8 | sense[17];
    }
    return -1;
}

// Uses the sense of the failed test when it already holds progress and sends REQUEST SENSE only
// when it does not, which saves a command per poll.
int32_t askedProgress(DriverContext& ctx) {
    const int32_t inSense = progressOf(ctx.writer->senseBuffer());
    if (inSense >= 0) {
        return inSense;
    }
    const uint8_t cdb[6] = {kRequestSense, 0, 0, 0, kRequestSenseLength, 0};
    if (executeCommand(ctx, 6, cdb, kRequestSenseLength, mmcDataIn, 0, false)) {
        return progressOf(ctx.writer->transferBuffer());
    }
    return -1;
}

bool matches(int32_t wanted, int32_t value) {
    return wanted == kAnyValue || wanted == value;
}

// Restores the drive's TEST UNIT READY time-out however the wait ends.
class PollTimeout {
public:
    // Setting the time-out returns the former one, which the destructor puts back.
    explicit PollTimeout(ScsiBaseDevice& device)
        : device_(device), former_(device.setTimeout(kTestUnitReady, kPollCommandSeconds)) {}
    ~PollTimeout() { device_.setTimeout(kTestUnitReady, former_); }
    PollTimeout(const PollTimeout&) = delete;
    PollTimeout& operator=(const PollTimeout&) = delete;

private:
    ScsiBaseDevice& device_;
    uint32_t former_;
};

}  // namespace

double senseProgress(const uint8_t* sense) {
    return progressOf(sense);
}

bool waitUntilReady(DriverContext& ctx, uint32_t totalMs, uint32_t pollCount,
                    const WaitProgress& progress, WaitStatus* status,
                    std::span<WaitStopEntry> stops) {
    auto& clock = AspiManager::instance().clock();
    // A poll count of 0 gives interval 0, which means a single test.
    const double interval = pollCount == 0 ? 0 : static_cast<double>(totalMs) / pollCount;
    if (status != nullptr) {
        status->progress = -1;
    }
    const PollTimeout pollTimeout(*ctx.writer);
    int64_t slept = 0;
    uint32_t polls = 0;
    while (ctx.writer->TestUnitReady() != 0) {
        const uint8_t* sense = ctx.writer->senseBuffer();
        // Copied by value because askedProgress may send another command before the stop entries
        // are checked.
        const SenseInfo info{sense[2] & 0x0F, sense[12], sense[13], -1};
        if (status != nullptr) {
            // Sense key 2 with code 04h is a drive that is still getting ready, not a failure.
            status->state =
                info.key == 2 && info.asc == 0x04 ? WaitStatus::becomingReady : WaitStatus::failed;
            status->messageId = 0;
            if (status->state == WaitStatus::failed) {
                status->messageId = senseEventCode(info);
                // A sense that maps to the busy message is also treated as getting ready, and its
                // message is dropped.
                if (status->messageId == kSenseDriveBusy) {
                    status->state = WaitStatus::becomingReady;
                    status->messageId = 0;
                }
            }
        }
        if (progress || status != nullptr) {
            const int32_t value = askedProgress(ctx);
            // The drive counts progress in 65536ths, so 8000h is 50 percent.
            const double percent = value < 0 ? -1.0 : value / 65536.0 * 100.0;
            if (progress) {
                progress(percent);
            }
            if (status != nullptr) {
                status->progress = percent;
            }
        }
        if (interval < kShortestIntervalMs) {
            return false;
        }
        // Marks are computed from the start, so fractions do not add up: 10000 ms over 3 polls
        // gives 0, 3333 and 6666. The first mark is 0, so the second test follows at once.
        const auto due = static_cast<int64_t>(std::floor(polls * interval));
        if (due > slept) {
            clock.sleepFor(std::chrono::milliseconds(due - slept));
            slept = due;
        }
        if (++polls >= pollCount) {
            return false;
        }
        for (auto& stop : stops) {
            if (!matches(stop.asc, info.asc) || !matches(stop.ascq, info.ascq)) {
                continue;
            }
            // A matching sense with key 0 does not stop the wait unless the entry's mark is -1.
            if (info.key != 0 || stop.mark == kAnyValue) {
                stop.mark = 1;
                return false;
            }
            stop.mark = 0;
        }
    }
    if (status != nullptr) {
        status->state = WaitStatus::ready;
        status->messageId = 0;
    }
    return true;
}

bool waitForCompletion(DriverContext& ctx, uint32_t totalMs, uint32_t pollCount,
                       const WaitProgress& progress, WaitStatus* status) {
    if (ctx.descriptor == nullptr || !ctx.descriptor->has(DriverSlot::waitUntilReady)) {
        return false;
    }
    // Mark and qualifier are both -1, so code 3Ah ends the wait with whatever key or qualifier it
    // comes.
    WaitStopEntry noMedium{kAnyValue, kNoMedium, kAnyValue, 0};
    return waitUntilReady(ctx, totalMs, pollCount, progress, status, {&noMedium, 1});
}
