#pragma once

#include <cstdint>
#include <vector>

// The badge a pre-release build shows in the start page's bottom-right corner: a picture that is
// part of the program, so that no skin can drop it. 32 bits per pixel in the byte order blue,
// green, red, alpha (straight alpha), rows top-down.
inline constexpr int kBadgeWidth = 194;
inline constexpr int kBadgeHeight = 60;
inline constexpr int kBadgeStride = kBadgeWidth * 4;

// kBadgeStride × kBadgeHeight bytes: a slate ribbon with "BETA" in white, transparent around
// its rounded corners.
std::vector<std::uint8_t> MakePreReleaseBadge();
