#pragma once

#include <cstdint>

// How the real values of progress bars and sliders map onto the whole positions of the native
// controls, and back. No window is involved.
namespace vanto::gui::win32 {

// The native range of a progress bar is always 0 to this.
inline constexpr std::int32_t kProgressRange = 65535;
// The native steps of a slider without a step size.
inline constexpr std::int32_t kDefaultSliderSteps = 32767;

// The native position of a progress bar: 0 without a maximum, full when the value passes the
// maximum, otherwise the rounded share of the range. Kept inside 0 to kProgressRange (a
// negative share shows an empty bar).
std::int32_t progressPosition(double value, double maximum);

// The native state of a slider.
struct STrackbarScale {
    // The largest native position (the smallest is 0); 0 when the thumb cannot move.
    std::int32_t positionCount = 0;
    std::int32_t position = 0;
    // Native steps between two tick marks.
    std::int32_t tickFrequency = 0;
};

// The slider's state for a value of a maximum, a step size (0 or less: kDefaultSliderSteps
// steps) and a tick-mark distance (0 or less: marks at the ends only). Counts and positions
// are kept inside what the native control can hold: none below 0, the position at most the
// count.
STrackbarScale trackbarScale(double value, double maximum, double stepSize, double tickMarkDelta);

// The value that the native position stands for: position / count of the maximum (step 37 of
// 100 is exactly 37.0 of 100); 0 when the slider has no positions.
double sliderValueAt(std::int32_t position, std::int32_t positionCount, double maximum);

// The preferred height of a bar: the line height times the factor, cut to whole pixels
// (0 for a factor that is not a positive number).
std::int32_t barHeight(std::int32_t lineHeight, double factor);

}  // namespace vanto::gui::win32
