/*
 * Recolours images and single colours to one hue by going through HSV. tintImageHue first brings
 * the image into the shared RGBA32 format with toRGBA32Image, then runs tintColorHue on every
 * pixel, which takes saturation and value from the largest and smallest component and lets
 * hsvToRgb build the new colour. Because that format gives each channel a whole byte, the pixel
 * loop can address channels by byte index. The source pixels are only read; the result goes into a
 * new image.
 */
#include "kelvad/controls/HueTint.h"

#include <algorithm>
#include <cmath>

#include "vanto/core/Cast.h"

namespace {

// Rounds half up by cutting off the fraction after adding 0.5, so 127.5 becomes 128; the component
// must lie in 0 to 255 to fit the byte.
std::uint8_t rounded(double component) {
    return static_cast<std::uint8_t>(static_cast<int>(component + 0.5));
}

double saturationOf(int maximum, int minimum) {
    // Testing the maximum for 0 keeps black from dividing by zero; 200 and 50 give 150 / 200 =
    // 0.75.
    return maximum == 0 || maximum == minimum ? 0.0
                                              : static_cast<double>(maximum - minimum) / maximum;
}

}  // namespace

const vanto::gui::CRGBAPixelFormat& rgba32Format() {
    static const vanto::gui::CRGBAPixelFormat format(32, 8, 0, 8, 8, 8, 16, 8, 24);
    return format;
}

void hsvToRgb(double hue, double saturation, double value, std::uint8_t& red, std::uint8_t& green,
              std::uint8_t& blue) {
    if (saturation == 0) {
        red = green = blue = static_cast<std::uint8_t>(static_cast<int>(value));
        return;
    }
    // h picks one of six 60-degree sectors and f the place within it: hue 210 gives h = 3.5,
    // sector 3 and f = 0.5, and with value 200 and saturation 0.5 p is 100 and q is 150, so the
    // colour is 100, 150, 200.
    const double h = hue / 60;
    const double i = std::floor(h);
    const double f = h - i;
    const double p = value * (1 - saturation);
    const double q = value * (1 - saturation * f);
    const double t = value * (1 - saturation * (1 - f));
    double r = value;
    double g = p;
    double b = q;
    switch (static_cast<int>(i)) {
        case 0:
            r = value, g = t, b = p;
            break;
        case 1:
            r = q, g = value, b = p;
            break;
        case 2:
            r = p, g = value, b = t;
            break;
        case 3:
            r = p, g = q, b = value;
            break;
        case 4:
            r = t, g = p, b = value;
            break;
        // Sector 5, hues from 300 to below 360, uses the values r, g and b started with. Hues
        // outside 0 to below 360 also end here, so callers must reduce them first.
        default:
            break;
    }
    red = rounded(r);
    green = rounded(g);
    blue = rounded(b);
}

void tintColorHue(int red, int green, int blue, int hue, std::uint8_t& outRed,
                  std::uint8_t& outGreen, std::uint8_t& outBlue) {
    const int maximum = std::max({red, green, blue});
    const int minimum = std::min({red, green, blue});
    hsvToRgb(hue, saturationOf(maximum, minimum), maximum, outRed, outGreen, outBlue);
}

vanto::P<vanto::gui::IImage> toRGBA32Image(const vanto::P<vanto::gui::IImage>& image) {
    if (!image) {
        return {};
    }
    auto* rgba = dynamic_cast<vanto::gui::CRGBAImage*>(image.get());
    if (rgba == nullptr) {
        return image;
    }
    if (rgba->getFormat().equals(&rgba32Format())) {
        return image;
    }
    return newRGBAImage(*rgba, rgba32Format());
}

vanto::P<vanto::gui::IImage> tintImageHue(const vanto::P<vanto::gui::IImage>& image, int hue) {
    if (!image) {
        return {};
    }
    const vanto::P<vanto::gui::IImage> converted = toRGBA32Image(image);
    auto* source = dynamic_cast<vanto::gui::CRGBAImage*>(converted.get());
    if (source == nullptr) {
        return converted;
    }
    const vanto::CSize size = source->getSize();
    const vanto::P<vanto::gui::CRGBAImage> target = newRGBAImage(size, rgba32Format());
    for (std::int32_t y = 0; y < size.height; ++y) {
        // Rows are found through each image's own stride, which may differ between source and
        // target.
        const std::uint8_t* in =
            source->getFirstRow() + static_cast<std::ptrdiff_t>(y) * source->getStride();
        std::uint8_t* out =
            target->getFirstRow() + static_cast<std::ptrdiff_t>(y) * target->getStride();
        for (std::int32_t x = 0; x < size.width; ++x, in += 4, out += 4) {
            tintColorHue(in[0], in[1], in[2], hue, out[0], out[1], out[2]);
            out[3] = in[3];
        }
    }
    target->setOpaque(source->isOpaque());
    return target;
}

vanto::P<vanto::gui::CRGBAImage> newRGBAImage(vanto::CSize size,
                                              const vanto::gui::CRGBAPixelFormat& format) {
    return vanto::newObject<vanto::gui::CRGBAImage>(size, format);
}

vanto::P<vanto::gui::CRGBAImage> newRGBAImage(vanto::gui::IImage& source,
                                              const vanto::gui::CRGBAPixelFormat& format) {
    return vanto::newObject<vanto::gui::CRGBAImage>(source, format);
}

vanto::P<vanto::gui::CRGBAPixelFormat> newRGBAPixelFormat(
    std::uint32_t bits, std::uint32_t redBits, std::uint32_t redShift, std::uint32_t greenBits,
    std::uint32_t greenShift, std::uint32_t blueBits, std::uint32_t blueShift,
    std::uint32_t alphaBits, std::uint32_t alphaShift) {
    return vanto::newObject<vanto::gui::CRGBAPixelFormat>(
        bits, redBits, redShift, greenBits, greenShift, blueBits, blueShift, alphaBits, alphaShift);
}

vanto::gui::IRGBAPixelFormat* castToRGBAPixelFormat(vanto::IBase* object, bool searchOuter) {
    return vanto::interfaceCast<vanto::gui::IRGBAPixelFormat>(object, searchOuter);
}
