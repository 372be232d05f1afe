#pragma once
// The skinned background of a task page, composed once from up to six pictures for the page's
// client size: a cover picture (or a stretched background), the corner decorations, a strip
// down the left edge and a picture in the bottom-right corner. The places are plain geometry,
// so that they are tested without a display. GUI thread for the composing.

#include <cstdint>

#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Image.h"

// The pictures a page draws its background from; each may be missing.
struct SPageImages {
    vanto::P<vanto::gui::IImage> background;
    vanto::P<vanto::gui::IImage> cover;
    vanto::P<vanto::gui::IImage> topRight;
    vanto::P<vanto::gui::IImage> fittedCorner;
    vanto::P<vanto::gui::IImage> leftStrip;
    vanto::P<vanto::gui::IImage> bottomRight;
    // The width the pictures were made for; -1 none.
    std::int32_t designWidth = -1;
};

// What the active skin and the display add: the cover picture's position (a percentage), whether
// the corner decorations are drawn, and the first monitor's DPI.
struct SBackgroundSkin {
    std::int32_t position = 0;
    bool corners = true;
    std::int32_t dpi = 96;
};

// The cover picture scaled so that it covers the client area, offset by the position.
vanto::CRect coverPlace(vanto::CSize image, vanto::CSize client, std::int32_t position);
// The corner picture scaled by the factor with which the base picture would fit the client
// area, touching the client's right and bottom edges.
vanto::CRect fittedCornerPlace(vanto::CSize image, vanto::CSize base, vanto::CSize client);
// The top-right picture scaled by the design factor, right-aligned at the top.
vanto::CRect topRightPlace(vanto::CSize image, vanto::CSize client, std::int32_t designWidth);
// The left strip's width at the DPI.
std::int32_t leftStripWidth(std::int32_t imageWidth, std::int32_t dpi);

// The composed background, or null when the page has neither a background nor a cover picture
// (or the client area is empty).
vanto::P<vanto::gui::IImage> composePageBackground(const SPageImages& images, vanto::CSize client,
                                                   const SBackgroundSkin& skin);
