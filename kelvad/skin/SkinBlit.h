#pragma once

#include <cstdint>

#include "kelvad/skin/SkinPixels.h"
#include "vanto/core/String.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Draw.h"

class wxBitmap;
class wxDC;

// The source turned by the angle (degrees) about its centre: for angles that are not a multiple
// of 180 the width and height swap. Positions outside the source are transparent (0). Rows
// top-down in and out.
SSkinPixels rotateSkinPixels(const SSkinPixels& source, std::int32_t angle);

// The source turned by the angle and scaled to width × height with bilinear weights in
// fixed point (1/2048 per axis); an output side of 1 takes the first source row or column.
// Rows top-down in and out; empty for a non-positive size or an empty source.
SSkinPixels scaleRotateSkinPixels(const SSkinPixels& source, std::int32_t width,
                                  std::int32_t height, std::int32_t angle);

// Top-down pixels of a bitmap and a bitmap with alpha of top-down pixels.
SSkinPixels skinPixelsOfBitmap(const wxBitmap& bitmap);
wxBitmap bitmapOfSkinPixels(const SSkinPixels& pixels);

// Draws the bitmap turned and scaled into (x, y, width, height) of the DC.
void drawBitmapScaledRotated(wxDC& target, std::int32_t x, std::int32_t y, std::int32_t width,
                             std::int32_t height, const wxBitmap& bitmap, std::int32_t angle);

// True exactly for magenta (red 255, green 0, blue 255), the transparent key of skins.
bool isTransparentKeyColor(std::uint32_t colour);

// The text drawn in the outline colour at the eight neighbour offsets 1 to width away, then in
// the text colour at the rectangle (anchored top-left, clipped). Colours 0x00BBGGRR.
void drawOutlinedText(vanto::gui::IDraw& draw, const vanto::String& text, const vanto::CRect& rect,
                      std::uint32_t textColour, std::uint32_t outlineColour, std::int32_t width);

// Blending premultiplied 32-bit pixels (0xAARRGGBB) over others with a constant alpha (0-255),
// the "source over" rule. Here it always exists; loadAlphaBlend binds it for the callers that
// test the entry.
using AlphaBlendFunction = void (*)(std::uint32_t* target, const std::uint32_t* source,
                                    std::size_t count, std::uint8_t constantAlpha);
void alphaBlendPixels(std::uint32_t* target, const std::uint32_t* source, std::size_t count,
                      std::uint8_t constantAlpha);
extern AlphaBlendFunction alphaBlendEntry;
void loadAlphaBlend();
