#pragma once
// Hue tinting of skin images and colours: every pixel keeps its saturation, value and alpha
// and takes the given hue (degrees). User colour skins are made with it, and the own-skin
// previews show it. Pure functions over buffers; any thread, one image at a time.

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/PixelFormat.h"
#include "vanto/gui/RGBAImage.h"

// The RGBA32 layout: bytes red, green, blue, alpha (red in bits 0-7).
const vanto::gui::CRGBAPixelFormat& rgba32Format();

// HSV to RGB with v in 0-255 and h in degrees; each component is the integer part of
// (component + 0.5).
void hsvToRgb(double hue, double saturation, double value, std::uint8_t& red, std::uint8_t& green,
              std::uint8_t& blue);
// The colour with the hue: value max(r, g, b), saturation (max - min) / max (0 for black and
// greys).
void tintColorHue(int red, int green, int blue, int hue, std::uint8_t& outRed,
                  std::uint8_t& outGreen, std::uint8_t& outBlue);
// A new RGBA32 image with every pixel tinted; null for null; an image without direct pixel
// access comes back untinted.
vanto::P<vanto::gui::IImage> tintImageHue(const vanto::P<vanto::gui::IImage>& image, int hue);
// The image in the RGBA32 layout: the same image when it has it, a converted copy otherwise;
// null stays null, an image without direct pixel access is returned as it is.
vanto::P<vanto::gui::IImage> toRGBA32Image(const vanto::P<vanto::gui::IImage>& image);

// Framework helpers of these types.
vanto::P<vanto::gui::CRGBAImage> newRGBAImage(vanto::CSize size,
                                              const vanto::gui::CRGBAPixelFormat& format);
vanto::P<vanto::gui::CRGBAImage> newRGBAImage(vanto::gui::IImage& source,
                                              const vanto::gui::CRGBAPixelFormat& format);
vanto::P<vanto::gui::CRGBAPixelFormat> newRGBAPixelFormat(
    std::uint32_t bits, std::uint32_t redBits, std::uint32_t redShift, std::uint32_t greenBits,
    std::uint32_t greenShift, std::uint32_t blueBits, std::uint32_t blueShift,
    std::uint32_t alphaBits, std::uint32_t alphaShift);
// The pixel-format part of an object (its delegates searched when searchOuter is set); null
// when it has none.
vanto::gui::IRGBAPixelFormat* castToRGBAPixelFormat(vanto::IBase* object, bool searchOuter);
