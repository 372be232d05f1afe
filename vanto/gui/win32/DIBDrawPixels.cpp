/*
 * Blends colour and icons into the surface's 32-bit pixels, stored as blue, green, red, alpha.
 * Points and rectangles arrive in logical coordinates, are shifted by the origin and cut to the
 * surface and the clip, and only a non-empty rest reaches blendColour, which does no clipping of
 * its own. Lines and outlines are broken down into single pixels. Pixel memory is touched only
 * between beginPixelAccess and endPixelAccess.
 */
#include <array>

#include "vanto/data/ImageBlending.h"
#include "vanto/gui/ImageBlend.h"
#include "vanto/gui/win32/DIBDraw.h"
#include "vanto/gui/win32/IconPixels.h"
#include "vanto/gui/win32/LineGeometry.h"

namespace vanto::gui::win32 {

// The rectangle is in device pixels and must lie inside the image. Outside a layer the results are
// cut down, not rounded: blue 255 at opacity 0.5 over 0 gives 127.5, stored as 127. The alpha byte
// there stays as it was.
void CDIBDraw::blendColour(const CRect& device) {
    const CColor colour = getTextColor();
    if (isLayer()) {
        blendColourIntoLayer(device);
        return;
    }
    const long double opacity = getEffectiveOpacity();
    const long double inverse = 1.0L - opacity;
    const long double blue = colour.getBlue() * opacity;
    const long double green = colour.getGreen() * opacity;
    const long double red = colour.getRed() * opacity;
    beginPixelAccess();
    std::uint8_t* first = m_image->getFirstRow();
    for (std::int32_t y = device.y; y < device.y + device.height; ++y) {
        // Rows lie m_width × 4 bytes apart without padding: on a surface 100 wide, pixel (2, 3)
        // starts at byte 3 × 400 + 8 = 1208.
        std::uint8_t* pixel = first + static_cast<std::size_t>(y) * m_width * 4 + device.x * 4;
        for (std::int32_t x = 0; x < device.width; ++x, pixel += 4) {
            pixel[0] = static_cast<std::uint8_t>(blue + pixel[0] * inverse);
            pixel[1] = static_cast<std::uint8_t>(green + pixel[1] * inverse);
            pixel[2] = static_cast<std::uint8_t>(red + pixel[2] * inverse);
        }
    }
    endPixelAccess();
}

// The drawing alpha serves as the source alpha, and compositeOntoLayer updates the layer's alpha
// byte along with the colour.
void CDIBDraw::blendColourIntoLayer(const CRect& device) {
    const CColor colour = getTextColor();
    const std::array<std::uint8_t, 4> source{colour.getBlue(), colour.getGreen(), colour.getRed(),
                                             static_cast<std::uint8_t>(getAlpha())};
    beginPixelAccess();
    std::uint8_t* first = m_image->getFirstRow();
    for (std::int32_t y = device.y; y < device.y + device.height; ++y) {
        std::uint8_t* pixel = first + static_cast<std::size_t>(y) * m_width * 4 + device.x * 4;
        for (std::int32_t x = 0; x < device.width; ++x, pixel += 4) {
            compositeOntoLayer(pixel, source.data(), source[3]);
        }
    }
    endPixelAccess();
}

void CDIBDraw::setPixelTranslucent(CPoint p) {
    const CPoint origin = getOrigin();
    const CRect device = CRect{p.x + origin.x, p.y + origin.y, 1, 1}
                             .intersect(deviceBounds())
                             .intersect(getDeviceClipRect());
    if (device.width > 0 && device.height > 0) {
        blendColour(device);
    }
}

void CDIBDraw::fillRectTranslucent(const CRect& r) {
    const CPoint origin = getOrigin();
    const CRect device = CRect{r.x + origin.x, r.y + origin.y, r.width, r.height}
                             .intersect(deviceBounds())
                             .intersect(getDeviceClipRect());
    if (device.width > 0 && device.height > 0) {
        blendColour(device);
    }
}

void CDIBDraw::drawLineTranslucent(CPoint a, CPoint b) {
    for (const CPoint& point : linePixels(a, b)) {
        setPixel(point);
    }
}

void CDIBDraw::drawRectTranslucent(const CRect& r) {
    const std::int32_t right = r.x + r.width - 1;
    const std::int32_t bottom = r.y + r.height - 1;
    drawLineTranslucent({r.x, r.y}, {right, r.y});
    drawLineTranslucent({r.x, bottom}, {right, bottom});
    // The sides leave out the top and bottom rows, because blending a corner again would make it
    // stand out. For r = (0, 0, 4, 3) each side is the single pixel at y = 1.
    if (r.height >= 3) {
        drawLineTranslucent({r.x, r.y + 1}, {r.x, bottom - 1});
        drawLineTranslucent({right, r.y + 1}, {right, bottom - 1});
    }
}

void CDIBDraw::drawIconTranslucent(CPoint p, IIcon& icon) {
    // Icons are composited at full opacity whatever the opacity above zero, the way icons
    // are drawn on any DC: straight colour over what is there, transparent pixels untouched.
    const SIconPixels pixels = readIconPixels(icon);
    const CPoint origin = getOrigin();
    const CRect wanted{p.x + origin.x, p.y + origin.y, pixels.width, pixels.height};
    const CRect dest = wanted.intersect(deviceBounds()).intersect(getDeviceClipRect());
    if (dest.width <= 0 || dest.height <= 0) {
        return;
    }
    beginPixelAccess();
    for (std::int32_t y = 0; y < dest.height; ++y) {
        // The difference between dest and wanted skips the cropped part of the icon: with wanted.x
        // = -3 and dest.x = 0, reading starts at icon column 3.
        const std::uint8_t* source =
            pixels.bgra.data() +
            (static_cast<std::size_t>(y + dest.y - wanted.y) * pixels.width + dest.x - wanted.x) *
                4;
        std::uint8_t* target = m_image->getFirstRow() +
                               static_cast<std::size_t>(dest.y + y) * m_width * 4 + dest.x * 4;
        for (std::int32_t x = 0; x < dest.width; ++x, source += 4, target += 4) {
            const std::uint32_t sa = source[3];
            // Skipping alpha 0 also keeps outAlpha255 above zero for the division below.
            if (sa == 0) {
                continue;
            }
            const std::uint32_t kept = target[3] * (255 - sa);  // destination weight × 255
            const std::uint32_t outAlpha255 = sa * 255 + kept;
            // The mean of both colours by weight, rounded by adding half the divisor. With sa 128
            // over target alpha 255, kept is 32385 and outAlpha255 is 65025, so 200 over 100 gives
            // 150.
            for (int c = 0; c < 3; ++c) {
                target[c] = static_cast<std::uint8_t>(
                    (source[c] * sa * 255 + target[c] * kept + outAlpha255 / 2) / outAlpha255);
            }
            target[3] = static_cast<std::uint8_t>((outAlpha255 + 127) / 255);
        }
    }
    endPixelAccess();
}

}  // namespace vanto::gui::win32
