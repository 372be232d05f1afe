/*
 * Draws ellipses and text translucently by way of a second surface of the same size, which is kept
 * for later calls. prepareScratch fills the area there with a background far from the text colour,
 * the shape or text is drawn over it, and composeScratch turns each pixel's blue value into alpha
 * and draws the result onto this surface. The two calls form a pair: same rectangle, same origin,
 * same text colour.
 */
#include <algorithm>

#include "vanto/gui/win32/DIBDraw.h"

namespace vanto::gui::win32 {

namespace {

// The background of the scratch surface: per channel the far end from the colour's.
CColor oppositeColour(CColor c) {
    // The split at 128 keeps the two values at least 128 apart: 127 gives 255, and 128 gives 0.
    const auto opposite = [](std::uint8_t channel) -> std::uint8_t {
        return channel < 128 ? 255 : 0;
    };
    return CColor::fromRGB(opposite(c.getRed()), opposite(c.getGreen()), opposite(c.getBlue()));
}

}  // namespace

// Returns false before the scratch origin and clip are changed when no part of r lies on the
// surface; the caller must then skip composeScratch, which would have nothing to undo.
bool CDIBDraw::prepareScratch(const CRect& r) {
    if (!m_scratch) {
        m_scratch = newDIBDraw({m_width, m_height});
    }
    const CPoint origin = getOrigin();
    const CRect v = r.intersect({-origin.x, -origin.y, m_width, m_height});
    if (v.width <= 0 || v.height <= 0) {
        return false;
    }
    m_scratch->setOpacity(1.0);
    m_scratch->setTextColor(oppositeColour(getTextColor()));
    m_scratch->translateOrigin(origin);
    m_scratch->m_image->setOpaque(true);
    // Filled before the clip is pushed, so that pixels outside the clip hold the background too
    // and come out with alpha 0.
    m_scratch->fillRect(v);
    m_scratch->pushClipRect(getClipRect());
    return true;
}

void CDIBDraw::composeScratch(const CRect& r, ComposeMode mode) {
    const CPoint origin = getOrigin();
    const CRect v = r.intersect({-origin.x, -origin.y, m_width, m_height});
    if (v.width <= 0 || v.height <= 0) {
        return;
    }
    const CRect d{v.x + origin.x, v.y + origin.y, v.width, v.height};
    const CColor c = getTextColor();
    const std::int32_t colourBlue = c.getBlue();
    // Must follow the same rule as oppositeColour, since blue alone tells drawn pixels from
    // background.
    const std::int32_t backgroundBlue = colourBlue >= 128 ? 0 : 255;
    m_scratch->beginPixelAccess();
    std::uint8_t* first = m_scratch->m_image->getFirstRow();
    for (std::int32_t y = d.y; y < d.y + d.height; ++y) {
        std::uint8_t* pixel = first + static_cast<std::size_t>(y) * m_width * 4 + d.x * 4;
        for (std::int32_t x = 0; x < d.width; ++x, pixel += 4) {
            const std::int32_t s = pixel[0];
            if (mode == ComposeMode::shape) {
                pixel[3] = s != backgroundBlue ? 255 : 0;
            } else if (s == backgroundBlue) {
                pixel[3] = 0;
            } else {
                // An edge pixel holds a mix with the background colour; it gets the pure text
                // colour, and the mix moves into its alpha.
                pixel[0] = c.getBlue();
                pixel[1] = c.getGreen();
                pixel[2] = c.getRed();
                // The share of the way from background to colour, scaled to 255. With colour blue
                // 200 on background 0, s = 100 gives 127.5, stored as 127. The divisor is at least
                // 128 in size, and the clamp catches values of s beyond the colour.
                const double coverage =
                    255.0 / (colourBlue - backgroundBlue) * (s - backgroundBlue);
                pixel[3] = static_cast<std::uint8_t>(
                    std::clamp(static_cast<std::int32_t>(coverage), 0, 255));
            }
        }
    }
    m_scratch->endPixelAccess();
    m_scratch->m_image->setOpaque(false);
    drawImage({v.x, v.y}, *m_scratch->m_image, &d, false);
    // Undoes the shift and the clip of prepareScratch, so that the next pair of calls starts from
    // the same state.
    m_scratch->translateOrigin({-origin.x, -origin.y});
    m_scratch->popClipRect();
}

void CDIBDraw::drawEllipseTranslucent(const CRect& rect, std::int32_t width) {
    if (!prepareScratch(rect)) {
        return;
    }
    // prepareScratch leaves the background colour set, and a shape drawn in that would be taken
    // for background.
    m_scratch->setTextColor(getTextColor());
    m_scratch->drawEllipse(rect, width);
    composeScratch(rect, ComposeMode::shape);
}

void CDIBDraw::fillEllipseTranslucent(const CRect& rect) {
    if (!prepareScratch(rect)) {
        return;
    }
    m_scratch->setTextColor(getTextColor());
    m_scratch->fillEllipse(rect);
    composeScratch(rect, ComposeMode::shape);
}

void CDIBDraw::drawTextTranslucent(CPoint point, const String& text) {
    const CSize size = getTextExtent(text);
    const CRect rect{point.x, point.y, size.width, size.height};
    if (!prepareScratch(rect)) {
        return;
    }
    m_scratch->setTextColor(getTextColor());
    m_scratch->setFont(getFont().get());
    m_scratch->drawText(point, text);
    composeScratch(rect, ComposeMode::text);
}

void CDIBDraw::drawTextBlockTranslucent(const CRect& rect, const String& text, double horizontal,
                                        double vertical, bool clip, ITextAttributes* attributes,
                                        double lineSpacing) {
    if (!prepareScratch(rect)) {
        return;
    }
    m_scratch->setTextColor(getTextColor());
    m_scratch->setFont(getFont().get());
    m_scratch->drawTextBlock(rect, text, horizontal, vertical, clip, attributes, lineSpacing);
    composeScratch(rect, ComposeMode::text);
}

}  // namespace vanto::gui::win32
