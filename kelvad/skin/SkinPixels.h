#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "vanto/core/String.h"

class wxBitmap;

// 32-bit skin pixels: one word 0xAARRGGBB each (in memory blue, green, red, alpha).
struct SSkinPixels {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // width × height words; row order as the producer states.
    std::vector<std::uint32_t> pixels;
};

// Flags of createSkinBitmap.
inline constexpr int kSkinBitmapComposite = 1;  // over the background colour, alpha 0 after
inline constexpr int kSkinBitmapGrey = 2;       // grey from the mean of red, green and blue
inline constexpr int kSkinBitmapPremultiply = 4;

// One pixel through the flags: grey first (flag 2), then composited over the background
// (flag 1, a 0x00BBGGRR colour; the result has alpha 0) or else premultiplied (flag 4).
std::uint32_t convertSkinPixel(std::uint32_t pixel, int flags, std::uint32_t background);

// The 18-byte header of a TGA file.
struct STgaHeader {
    std::uint8_t idLength = 0;
    std::uint8_t colourMapType = 0;
    std::uint8_t imageType = 0;
    std::uint16_t colourMapFirst = 0;
    std::uint16_t colourMapLength = 0;
    std::uint8_t colourMapEntrySize = 0;
    std::uint16_t xOrigin = 0;
    std::uint16_t yOrigin = 0;
    std::int16_t width = 0;
    std::int16_t height = 0;
    std::uint8_t pixelDepth = 0;
    std::uint8_t descriptor = 0;
};

// Decodes a true-colour TGA file (type 2 uncompressed, type 10 run-length encoded, depth up to
// 32 bits) into its pixel bytes, bottom row first, (depth + 7) / 8 bytes per pixel. False for
// other types, a depth above 32, a width or height below 1, sizes the data cannot hold and
// short data; the pixel block is made only after these checks, and the run-length decoder
// never writes past the image.
bool decodeTga(const std::uint8_t* data, std::size_t size, STgaHeader& header,
               std::vector<std::uint8_t>& pixels);
// The same over an open file (read to its end).
bool readTgaFile(std::FILE* file, STgaHeader& header, std::vector<std::uint8_t>& pixels);

// The pixels of a skin image file (TGA files only at 32 bits; any other format through the
// image cache), bottom row first, each converted by the flags; false when the file is missing
// or unreadable. The path is resolved like every skin image.
bool createSkinPixels(const vanto::String& path, int flags, std::uint32_t background,
                      SSkinPixels& out);

// A new bitmap (the caller owns it) of the skin image converted by the flags: with alpha,
// except after compositing (flag 1), which leaves an opaque picture; premultiplied pixels are
// handed to wx as straight colour, which wx premultiplies itself when it draws. Null when the
// file is missing or unreadable.
wxBitmap* createSkinBitmap(const vanto::String& path, int flags, std::uint32_t background);
