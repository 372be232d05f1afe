/*
 * Maps the real-valued state of progress bars and sliders to whole native positions, and a slider
 * position back to a value, in functions that share no state. Results bound for an integer pass
 * through one clamping helper, because casting a NaN or an out-of-range double is undefined. To
 * reverse a position, sliderValueAt needs the same count that trackbarScale produced.
 */
#include "vanto/gui/win32/BarScale.h"

#include <cmath>
#include <limits>

namespace vanto::gui::win32 {

namespace {

// Cuts toward zero into the range; NaN gives low.
std::int32_t truncateInto(double value, std::int32_t low, std::int32_t high) {
    // The negated test also catches NaN, which a plain value < low would let through to the cast.
    if (!(value >= low)) {
        return low;
    }
    if (value >= high) {
        return high;
    }
    return static_cast<std::int32_t>(value);
}

constexpr std::int32_t kMostPositions = std::numeric_limits<std::int32_t>::max();

}  // namespace

std::int32_t progressPosition(double value, double maximum) {
    if (maximum == 0) {
        return 0;
    }
    if (maximum < value) {
        return kProgressRange;
    }
    return truncateInto(std::floor(value / maximum * kProgressRange + 0.5), 0, kProgressRange);
}

STrackbarScale trackbarScale(double value, double maximum, double stepSize, double tickMarkDelta) {
    STrackbarScale scale;
    // Adding 0.5 before the cut rounds to nearest: maximum 10 with step 3 gives 3.83, so 3
    // positions.
    scale.positionCount = stepSize > 0 ? truncateInto(maximum / stepSize + 0.5, 0, kMostPositions)
                                       : kDefaultSliderSteps;
    const std::int32_t n = scale.positionCount;
    if (value != 0 && maximum != 0) {
        scale.position = truncateInto(value * (n / maximum) + 0.5, 0, n);
    }
    if (tickMarkDelta <= 0 || n == 0 || maximum == 0) {
        scale.tickFrequency = n;
    } else {
        // With 100 positions, maximum 10 and a mark every 2.5, this is 100 / 4 = 25 steps.
        scale.tickFrequency = truncateInto(n / (maximum / tickMarkDelta) + 0.5, 0, n);
    }
    return scale;
}

double sliderValueAt(std::int32_t position, std::int32_t positionCount, double maximum) {
    if (positionCount == 0) {
        return 0;
    }
    // Multiplied first: whole steps of a whole maximum come back exact.
    return static_cast<double>(position) * maximum / positionCount;
}

std::int32_t barHeight(std::int32_t lineHeight, double factor) {
    return truncateInto(lineHeight * factor, 0, kMostPositions);
}

}  // namespace vanto::gui::win32
