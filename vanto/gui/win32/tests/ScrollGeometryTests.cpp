#include <gtest/gtest.h>

#include "vanto/gui/win32/ScrollGeometry.h"

namespace vanto::gui::win32 {
namespace {

constexpr SScrollBarMetrics kBars{17, 17};

TEST(ScrollGeometry, TheViewportMakesRoomForTheBarsTheModeAllowsAndTheContentNeeds) {
    const struct {
        CSize window, content, top;
        std::int32_t mode;
        CSize viewport;
    } cases[] = {
        // The horizontal bar makes the vertical one needed although the height alone fits.
        {{400, 200}, {1000, 190}, {0, 0}, 3, {383, 183}},
        {{400, 200}, {1000, 190}, {0, 0}, 1, {400, 183}},
        {{400, 200}, {300, 150}, {0, 0}, 3, {400, 200}},
        {{400, 200}, {300, 600}, {0, 20}, 3, {383, 180}},    // the header's height comes off
        {{400, 200}, {300, 600}, {500, 20}, 3, {383, 163}},  // a wide header needs the bar
        {{400, 200}, {1000, 600}, {0, 0}, 0, {400, 200}},    // no bars without a mode
    };
    for (const auto& c : cases) {
        const CSize viewport = computeViewport(c.window, c.content, c.top, c.mode, kBars);
        EXPECT_EQ(viewport.width, c.viewport.width) << c.content.width << " mode " << c.mode;
        EXPECT_EQ(viewport.height, c.viewport.height) << c.content.width << " mode " << c.mode;
    }
}

TEST(ScrollGeometry, StepsPagesAndMaxima) {
    const SScrollSteps steps = computeScrollSteps({301, 5}, {1000, 40}, 0.1, 0.1);
    EXPECT_EQ(steps.horizontalLine, 30);
    EXPECT_EQ(steps.verticalLine, 1);      // 0.5 pixels: at least one
    EXPECT_EQ(steps.horizontalPage, 240);  // four fifths, truncated
    EXPECT_EQ(steps.verticalPage, 4);
    EXPECT_EQ(steps.horizontalMaximum, 699);
    EXPECT_EQ(steps.verticalMaximum, 35);
    EXPECT_TRUE(steps.horizontalBar && steps.verticalBar);

    const SScrollSteps fits = computeScrollSteps({400, 300}, {100, 100}, 0.1, 0.1);
    EXPECT_EQ(fits.horizontalMaximum, 0);
    EXPECT_EQ(fits.verticalMaximum, 0);
    EXPECT_FALSE(fits.horizontalBar || fits.verticalBar);
}

}  // namespace
}  // namespace vanto::gui::win32
