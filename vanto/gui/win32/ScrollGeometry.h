#pragma once

#include <cstdint>

#include "vanto/data/Rect.h"

namespace vanto::gui::win32 {

// The thickness of the toolkit's scroll bars, in pixels.
struct SScrollBarMetrics {
    std::int32_t horizontalHeight = 0;
    std::int32_t verticalWidth = 0;
};

// The visible area of a scroll panel of the size with a content and a top panel of the sizes:
// the top panel's height comes off, and room for each bar the mode allows (bit 0 horizontal,
// bit 1 vertical) and the content needs; a bar that appears can make the other one needed.
CSize computeViewport(CSize size, CSize content, CSize top, std::int32_t mode,
                      SScrollBarMetrics bars);

// The scrolling steps for a viewport over a content.
struct SScrollSteps {
    std::int32_t horizontalLine = 1;
    std::int32_t verticalLine = 1;
    // Four fifths of the visible area.
    std::int32_t horizontalPage = 0;
    std::int32_t verticalPage = 0;
    // The largest positions that still fill the viewport; 0 when the content fits.
    std::int32_t horizontalMaximum = 0;
    std::int32_t verticalMaximum = 0;
    bool horizontalBar = false;
    bool verticalBar = false;
};

SScrollSteps computeScrollSteps(CSize viewport, CSize content, double horizontalFactor,
                                double verticalFactor);

// A line step: the fraction of the visible extent, at least one pixel.
std::int32_t lineStep(double factor, std::int32_t extent);

}  // namespace vanto::gui::win32
