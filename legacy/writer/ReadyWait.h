#pragma once
// Waiting for a slow drive: TEST UNIT READY polled at even intervals until the drive is
// ready, with the progress the drive reports and a list of senses that end the wait early.

#include <cstdint>
#include <span>

#include "legacy/writer/DriverContext.h"
#include "legacy/writer/MmcCommand.h"

// How a wait ended.
struct WaitStatus {
    enum State : int32_t { ready = 0, failed = 1, becomingReady = 2 };
    int32_t state = ready;
    // The engine message of a failing sense, 0 when none.
    int32_t messageId = 0;
    // Percent, -1 when the drive gave none.
    double progress = -1;
};

// A sense that ends a wait. Code and qualifier match exactly or when -1. The mark is -1 to
// stop whatever the sense key is; the entry that stopped the wait is marked 1.
struct WaitStopEntry {
    int32_t mark = 0;
    int32_t asc = -1;
    int32_t ascq = -1;
    int32_t reserved = 0;
};

// The sense-key-specific progress of fixed-format sense data (bytes 16-17 when byte 15 has
// SKSV set), -1 when it holds none.
double senseProgress(const uint8_t* sense);

// Polls the drive up to pollCount times, totalMs / pollCount apart, and answers true as soon
// as it is ready. A poll interval below a second gives up after the first failed test. Each
// failed test reports its progress (from the sense, else from REQUEST SENSE) when a callback
// or status is given. The drive's TEST UNIT READY time-out is 80 s during the wait.
bool waitUntilReady(DriverContext& ctx, uint32_t totalMs, uint32_t pollCount,
                    const WaitProgress& progress, WaitStatus* status,
                    std::span<WaitStopEntry> stops = {});

// Waits through the context's driver for a long operation to end, stopping as soon as the
// drive reports that no medium is present. False when the driver has no wait.
bool waitForCompletion(DriverContext& ctx, uint32_t totalMs, uint32_t pollCount,
                       const WaitProgress& progress = {}, WaitStatus* status = nullptr);
