/*
 * Chooses the main window's minimum and default sizes from the monitor's size and DPI, and turns a
 * stored placement into a usable one and back. Sizes are picked in 96-DPI pixels and scaled last.
 * When restoring, the size is settled before the position, because both the reachability test and
 * the centring depend on it.
 */
#include "kelvad/mainwnd/WindowPlacement.h"

#include <algorithm>

#include "vanto/core/Exception.h"
#include "vanto/core/SystemInformation.h"

namespace {

// The stretch of the top edge that must lie on a monitor for the window to be moved back by
// its caption.
constexpr std::int32_t kGrabbableTopEdge = 100;

// Scaled to the monitor's DPI, a little less than in proportion (larger fonts need less room
// than the pixels grow).
std::int32_t scaledForDpi(std::int32_t value, std::int32_t dpi) {
    // For 1024 at 144 DPI: 1536 in proportion, times 1.4 / 1.5 is 1433.6, cut to 1433.
    return static_cast<std::int32_t>(static_cast<double>(value) * dpi / 96 * 1.4 / 1.5);
}

bool topEdgeOnMonitor(const SWindowPlacement& window, const SMonitorRect& monitor) {
    if (window.y < monitor.top || window.y >= monitor.top + monitor.height) {
        return false;
    }
    const std::int32_t left = std::max(window.x, monitor.left);
    const std::int32_t right = std::min(window.x + window.width, monitor.left + monitor.width);
    // On a monitor spanning 0 to 1920, a 1024 wide window at x 1850 shows 70 pixels and fails; at
    // 1800 it shows 120 and passes. A window narrower than 100 must fit whole.
    return right - left >= std::min(window.width, kGrabbableTopEdge);
}

}  // namespace

SMainWindowSizes mainWindowSizes(std::int32_t width96, std::int32_t height96, std::int32_t dpi) {
    SMainWindowSizes sizes;
    // Both sides must reach the limit: 1280 x 800 falls to the next tier. Only this tier has a
    // default larger than its minimum.
    if (width96 >= 1280 && height96 >= 1024) {
        std::int32_t width = 0;
        std::int32_t height = 0;
        fitToAspect(static_cast<std::int32_t>(width96 * 0.9),
                    static_cast<std::int32_t>(height96 * 0.9), 1.5, width, height);
        sizes = {1024, 738, width, height - 30, false};
    } else if (width96 >= 1024 && height96 >= 768) {
        sizes = {1024, 738, 1024, 738, false};
    } else {
        sizes = {800, 570, 800, 570, true};
    }
    // At 96 DPI the formula would still shrink 1024 to 955, so it must be skipped.
    if (dpi != 96) {
        for (std::int32_t* value :
             {&sizes.minWidth, &sizes.minHeight, &sizes.defaultWidth, &sizes.defaultHeight}) {
            *value = scaledForDpi(*value, dpi);
        }
    }
    return sizes;
}

SMainWindowSizes mainWindowSizesAt(std::int32_t x, std::int32_t y) {
    // Left at zero when the query throws, these select the 800 x 570 tier.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t dpi = 96;
    try {
        monitorSizeAt96Dpi(monitorIndexAtPoint(x, y), width, height, dpi);
    } catch (const vanto::CException&) {
        // Without a monitor list the smallest sizes are the safe ones.
    }
    return mainWindowSizes(width, height, dpi);
}

SWindowPlacement restoredPlacement(const SStoredPlacement& stored, const SMainWindowSizes& sizes,
                                   const std::vector<SMonitorRect>& monitors, std::int32_t currentX,
                                   std::int32_t currentY) {
    SWindowPlacement placement;
    placement.showCommand = stored.showCommand;
    // A negative width means none was stored. A stored 500 with a minimum of 1024 becomes 1024.
    placement.width =
        std::max(stored.width < 0 ? sizes.defaultWidth : stored.width, sizes.minWidth);
    placement.height =
        std::max(stored.height < 0 ? sizes.defaultHeight : stored.height, sizes.minHeight);
    placement.x = stored.x;
    placement.y = stored.y;
    // A negative coordinate counts as no stored position, so the window is centred.
    const bool storedPosition = stored.x >= 0 && stored.y >= 0;
    const bool reachable = std::any_of(
        monitors.begin(), monitors.end(),
        [&placement](const SMonitorRect& monitor) { return topEdgeOnMonitor(placement, monitor); });
    if (storedPosition && reachable) {
        return placement;
    }
    SMonitorRect monitor;
    if (!monitors.empty()) {
        monitor =
            monitors[static_cast<std::size_t>(monitorIndexAtPoint(monitors, currentX, currentY))];
    }
    // A 1024 wide window on a 1920 wide monitor starts 448 pixels from its left edge.
    placement.x = monitor.left + ((monitor.width - placement.width) >> 1);
    placement.y = monitor.top + ((monitor.height - placement.height) >> 1);
    return placement;
}

SStoredPlacement storedPlacement(const SWindowPlacement& placement) {
    SStoredPlacement stored;
    // These four commands are not kept for the next start; others, such as 3, are stored
    // unchanged.
    switch (placement.showCommand) {
        case 2:
        case 4:
        case 6:
        case 8:
            stored.showCommand = kShowNormal;
            break;
        default:
            stored.showCommand = placement.showCommand;
    }
    stored.width = placement.width;
    stored.height = placement.height;
    stored.x = placement.x;
    stored.y = placement.y;
    return stored;
}
