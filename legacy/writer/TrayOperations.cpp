/*
 * Opens, closes and locks the tray, giving each action the same frame: a message as it begins, one
 * device command, then a message of success or failure that matches the returned value. Locking
 * also keeps a count in the context, which decides what the drive is asked to do.
 */
#include "legacy/writer/TrayOperations.h"

#include <algorithm>
#include <cstdio>

#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/DriverMessages.h"

namespace {

// Steps and successes have positive message codes, failures negative ones.
constexpr int32_t kOpening = 9, kOpened = 10, kNotOpened = -2;
constexpr int32_t kClosing = 11, kClosed = 12, kNotClosed = -3;
constexpr int32_t kLocking = 13, kUnlocking = 14, kLocked = 15, kUnlocked = 16;
constexpr int32_t kNotLocked = -4, kNotUnlocked = -5;

}  // namespace

bool openTray(DeviceContext& ctx) {
    reportDriverMessage(ctx.sink, areaTrayOpen, classBegins, kOpening);
    char counts[64];
    std::snprintf(counts, sizeof counts, "Writes %u/Tries %u\n", ctx.writeCalls, ctx.writeTries);
    reportDriverText(ctx.sink, counts);
    if (ctx.device->OpenTray() != 0) {
        reportDriverMessage(ctx.sink, areaTrayOpen, classFailed, kNotOpened);
        return false;
    }
    reportDriverMessage(ctx.sink, areaTrayOpen, classSucceeded, kOpened);
    return true;
}

bool closeTray(DeviceContext& ctx) {
    reportDriverMessage(ctx.sink, areaTrayClose, classBegins, kClosing);
    if (ctx.device->CloseTray() != 0) {
        reportDriverMessage(ctx.sink, areaTrayClose, classFailed, kNotClosed);
        return false;
    }
    reportDriverMessage(ctx.sink, areaTrayClose, classSucceeded, kClosed);
    return true;
}

bool lockTray(DeviceContext& ctx, bool lock) {
    // Changed before the command and not undone on failure. Lock, lock, unlock gives 1, 2, 1, and
    // a spare unlock at 0 stays at 0.
    ctx.trayLockCount = lock ? ctx.trayLockCount + 1 : std::max(ctx.trayLockCount - 1, 0);
    reportDriverMessage(ctx.sink, areaTrayLock, classBegins, lock ? kLocking : kUnlocking,
                        {{"%_COUNT%", ctx.trayLockCount}});
    // Sent on every call, even when the count does not reach or leave 0. The messages follow the
    // request: an unlock from 2 to 1 reports unlocking while removal stays barred.
    if (!ctx.device->AllowMediumRemoval(ctx.trayLockCount == 0)) {
        reportDriverMessage(ctx.sink, areaTrayLock, classFailed, lock ? kNotLocked : kNotUnlocked);
        return false;
    }
    reportDriverMessage(ctx.sink, areaTrayLock, classSucceeded, lock ? kLocked : kUnlocked);
    return true;
}
