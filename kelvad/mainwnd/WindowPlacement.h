#pragma once
// The main window's sizes on its monitor and the placement it takes from the settings and
// leaves in them. Pure arithmetic over a monitor list; the window applies the results.

#include <cstdint>
#include <vector>

#include "kelvad/util/DisplayHelpers.h"

// Show commands as the settings store them ("General"/"MainWindowShowCmd").
inline constexpr std::int32_t kShowNormal = 1;
inline constexpr std::int32_t kShowMinimized = 2;
inline constexpr std::int32_t kShowMaximized = 3;

// Minimum and default window size in pixels; small screen: the monitor is below 1024 x 768
// logical pixels.
struct SMainWindowSizes {
    std::int32_t minWidth = 0;
    std::int32_t minHeight = 0;
    std::int32_t defaultWidth = 0;
    std::int32_t defaultHeight = 0;
    bool smallScreen = false;
};

// The sizes for a monitor of the logical size (pixels at 96 DPI) and DPI.
SMainWindowSizes mainWindowSizes(std::int32_t width96, std::int32_t height96, std::int32_t dpi);
// The sizes for the system's monitor that holds the point (the first one when none does).
SMainWindowSizes mainWindowSizesAt(std::int32_t x, std::int32_t y);

// The placement values of the settings; -1 stands for "not stored".
struct SStoredPlacement {
    std::int32_t showCommand = kShowNormal;
    std::int32_t width = -1;
    std::int32_t height = -1;
    std::int32_t x = -1;
    std::int32_t y = -1;
};

// Where the window goes and how it is shown.
struct SWindowPlacement {
    std::int32_t showCommand = kShowNormal;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The placement to restore. A missing size takes the default, a smaller one the minimum. A
// missing position, or one whose top edge cannot be grabbed on any monitor, centres the window
// on the monitor that holds the window's current top-left corner (the first when none does).
SWindowPlacement restoredPlacement(const SStoredPlacement& stored, const SMainWindowSizes& sizes,
                                   const std::vector<SMonitorRect>& monitors, std::int32_t currentX,
                                   std::int32_t currentY);
// What the settings keep of a placement: a minimised window comes back normal.
SStoredPlacement storedPlacement(const SWindowPlacement& placement);
