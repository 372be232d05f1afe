/*
 * Works out the sizes behind a scroll panel, as plain arithmetic without windows or stored state.
 * computeViewport finds the area left after the top panel and the bars; computeScrollSteps takes a
 * viewport and derives step sizes, largest positions and which bars are needed, using lineStep for
 * the small steps.
 */
#include "vanto/gui/win32/ScrollGeometry.h"

#include <algorithm>

namespace vanto::gui::win32 {

CSize computeViewport(CSize size, CSize content, CSize top, std::int32_t mode,
                      SScrollBarMetrics bars) {
    std::int32_t width = size.width;
    std::int32_t height = size.height - top.height;
    bool horizontal = false;
    bool vertical = false;
    // A second pass lets a bar of the first make the other one needed.
    for (int pass = 0; pass < 2; ++pass) {
        // A top panel wider than the view also calls for the horizontal bar. The flags keep the
        // second pass from taking off a bar's thickness twice.
        if ((width < content.width || width < top.width) && !horizontal && (mode & 1) != 0) {
            height -= bars.horizontalHeight;
            horizontal = true;
        }
        // With size 100 by 100, content 95 by 110, no top panel, both bars allowed and 16 pixels
        // thick, the first pass cuts the width to 84; the second then finds 84 < 95 and cuts the
        // height to 84.
        if (height < content.height && !vertical && (mode & 2) != 0) {
            width -= bars.verticalWidth;
            vertical = true;
        }
    }
    return CSize{width, height};
}

std::int32_t lineStep(double factor, std::int32_t extent) {
    // The cast drops the fraction: 0.1 of 205 gives 20, and 0.1 of 5 gives 0, which is raised to 1
    // so that a line step still moves.
    const auto step = static_cast<std::int32_t>(factor * extent);
    return step == 0 ? 1 : step;
}

SScrollSteps computeScrollSteps(CSize viewport, CSize content, double horizontalFactor,
                                double verticalFactor) {
    SScrollSteps steps;
    steps.horizontalLine = lineStep(horizontalFactor, viewport.width);
    steps.verticalLine = lineStep(verticalFactor, viewport.height);
    // Multiplying before dividing matters in integers: 8 * 205 / 10 is 164, whereas 8 / 10 would
    // be 0.
    steps.horizontalPage = 8 * viewport.width / 10;
    steps.verticalPage = 8 * viewport.height / 10;
    // A content of 500 in a viewport of 200 scrolls up to 300. A content that fits gives 0, and
    // equal sizes need no bar.
    steps.horizontalMaximum = std::max(0, content.width - viewport.width);
    steps.verticalMaximum = std::max(0, content.height - viewport.height);
    steps.horizontalBar = viewport.width < content.width;
    steps.verticalBar = viewport.height < content.height;
    return steps;
}

}  // namespace vanto::gui::win32
