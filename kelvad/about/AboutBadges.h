#pragma once
// The about box's greeting days: a first name for a few dates of the year, the last matching
// row winning; empty on every other day.

#include <string>

std::u16string aboutGreetingName(int month, int day);

// The rectangle of the name on the greeting picture (161 × 50): x, y, width, height.
inline constexpr int kGreetingNameRect[4] = {51, 22, 107, 18};
