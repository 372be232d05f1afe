#pragma once
// The colours and small texts the capacity display shares between its files. Colours are
// 0x00BBGGRR.

#include <cstdint>
#include <string>

constexpr std::uint32_t rgbColour(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red | green << 8 | blue << 16;
}

// The free-space text: black, red when the medium is too small.
inline constexpr std::uint32_t kSizeTextColour = rgbColour(0, 0, 0);
inline constexpr std::uint32_t kSizeTextTooSmallColour = rgbColour(255, 0, 0);

// "<name> image": a disc kind the recorders cannot write, offered as an image file.
std::u16string imageLabel(const std::u16string& name);
