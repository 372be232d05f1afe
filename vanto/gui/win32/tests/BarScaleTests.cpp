#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "vanto/gui/win32/BarScale.h"

namespace vanto::gui::win32 {
namespace {

TEST(BarScaleTest, ProgressPositionsShareTheFixedRangeAndStayInsideIt) {
    struct SCase {
        double value;
        double maximum;
        std::int32_t position;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const SCase cases[] = {
        {50, 100, 32768}, {1, 3, 21845},     {0, 1, 0},          {0.5, 1, 32768}, {1, 1, 65535},
        {7, 0, 0},        {120, 100, 65535}, {150, 100, 65535},  {-5, 100, 0},    {-1e300, 1, 0},
        {nan, 100, 0},    {-5, -1, 65535},   {1e-300, 1e300, 0},
    };
    for (const SCase& c : cases) {
        EXPECT_EQ(progressPosition(c.value, c.maximum), c.position)
            << c.value << " of " << c.maximum;
    }
}

TEST(BarScaleTest, SliderStepsPositionsAndTicksFollowTheRealValues) {
    struct SCase {
        double value, maximum, step, tick;
        STrackbarScale scale;
    };
    const SCase cases[] = {
        // Maximum 100, step 1, a tick every 10.
        {25, 100, 1, 10, {100, 25, 10}},
        {37.4, 100, 1, 10, {100, 37, 10}},
        // No step size: 32767 steps; no tick distance: marks at the ends only.
        {0, 1, 0, 0, {32767, 0, 32767}},
        {0.5, 1, -2, 0, {32767, 16384, 32767}},
        {0.5, 1.0, 0.1, 0.25, {10, 5, 3}},
        // Too few steps for one position: the thumb cannot move.
        {0.2, 0.4, 1, 0.1, {0, 0, 0}},
        // Past the maximum the thumb stands at the end; below 0 at the start.
        {150, 100, 1, 10, {100, 100, 10}},
        {-3, 100, 1, 10, {100, 0, 10}},
        // A negative maximum has no steps.
        {1, -100, 1, 10, {0, 0, 0}},
        // A tick distance above the maximum leaves the marks at the ends.
        {1, 10, 1, 40, {10, 1, 10}},
        // Steps past what a native position holds are cut there.
        {1,
         1e12,
         1e-3,
         0,
         {std::numeric_limits<std::int32_t>::max(), 0, std::numeric_limits<std::int32_t>::max()}},
    };
    for (const SCase& c : cases) {
        const STrackbarScale scale = trackbarScale(c.value, c.maximum, c.step, c.tick);
        EXPECT_EQ(scale.positionCount, c.scale.positionCount) << c.value << " of " << c.maximum;
        EXPECT_EQ(scale.position, c.scale.position) << c.value << " of " << c.maximum;
        EXPECT_EQ(scale.tickFrequency, c.scale.tickFrequency) << c.value << " of " << c.maximum;
    }
}

TEST(BarScaleTest, NativeSliderPositionsGiveBackTheirValues) {
    EXPECT_DOUBLE_EQ(sliderValueAt(5, 10, 1.0), 0.5);
    // Whole steps of a whole maximum come back exact.
    for (std::int32_t step = 0; step <= 100; ++step) {
        EXPECT_EQ(sliderValueAt(step, 100, 100), step);
    }
    EXPECT_DOUBLE_EQ(sliderValueAt(32767, 32767, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(sliderValueAt(3, 0, 100), 0.0);
    // Value -> position -> value lands on the nearest step.
    const STrackbarScale scale = trackbarScale(0.37, 1.0, 0.1, 0);
    EXPECT_DOUBLE_EQ(sliderValueAt(scale.position, scale.positionCount, 1.0), 0.4);
}

TEST(BarScaleTest, BarHeightsAreWholeLinesOfTheFactor) {
    EXPECT_EQ(barHeight(13, 1.5), 19);
    EXPECT_EQ(barHeight(13, 1.0), 13);
    EXPECT_EQ(barHeight(17, 2.0), 34);
    EXPECT_EQ(barHeight(13, 0.0), 0);
    EXPECT_EQ(barHeight(13, -1.0), 0);
    EXPECT_EQ(barHeight(13, std::numeric_limits<double>::quiet_NaN()), 0);
}

}  // namespace
}  // namespace vanto::gui::win32
