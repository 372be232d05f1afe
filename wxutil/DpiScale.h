#pragma once

#include <cstdint>

namespace wxutil {

// A length given for 96 DPI on the screen: length x the DPI of the display that holds the
// screen origin / 96, in 64-bit integers, truncated toward zero. Any thread (the DPI comes from
// the system information).
std::int32_t dpiScale(std::int32_t length);

}  // namespace wxutil
