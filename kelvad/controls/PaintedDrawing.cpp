/*
 * Works out which part of a background picture lies under a control and draws it one to one, and
 * fills a control's area with a plain colour. The clipping is pure arithmetic on rectangles in
 * screen coordinates; the drawing function feeds it the provider's rectangle and image size and
 * draws when something is left. No state is kept between calls.
 */
#include "kelvad/controls/PaintedDrawing.h"

#include "kelvad/controls/OffscreenPaint.h"
#include "kelvad/controls/SkinLookups.h"

bool masterBackgroundPart(const vanto::CRect& control, const vanto::CRect& background,
                          vanto::CSize imageSize, SMasterBackgroundPart& part) {
    // A control at (100, 50) of 80 x 20 over a background at (120, 40) starts as source (-20, 10,
    // 80, 20); the left cut makes it (0, 10, 60, 20) with destination (20, 0).
    vanto::CRect source{control.x - background.x, control.y - background.y, control.width,
                        control.height};
    vanto::CPoint destination{0, 0};
    if (source.x < 0) {
        destination.x -= source.x;
        source.width += source.x;
        source.x = 0;
    }
    if (source.y < 0) {
        destination.y -= source.y;
        source.height += source.y;
        source.y = 0;
    }
    // The composed background is a picture of the window at screen size: it is cut at its own
    // width and height, never at a DPI-scaled size that would reach past its pixels.
    if (imageSize.width < source.x + source.width) {
        source.width = imageSize.width - source.x;
    }
    if (imageSize.height < source.y + source.height) {
        source.height = imageSize.height - source.y;
    }
    // A control wholly beside the image ends with a zero or negative size here, and part stays
    // untouched.
    if (source.width <= 0 || source.height <= 0) {
        return false;
    }
    part = {source, destination};
    return true;
}

void drawMasterBackground(vanto::gui::IDraw& draw, IMasterBackgroundProvider* provider,
                          std::int32_t kind, const vanto::CRect& controlOnScreen) {
    if (provider == nullptr) {
        return;
    }
    const vanto::P<IMasterBackground> background = provider->getMasterBackground(kind);
    if (!background) {
        return;
    }
    const vanto::P<vanto::gui::IImage> image = background->getImage();
    SMasterBackgroundPart part;
    if (!image || !masterBackgroundPart(controlOnScreen, background->getScreenRect(),
                                        image->getSize(), part)) {
        return;
    }
    draw.drawImage(part.destination, *image, &part.source, false);
}

void fillControlFace(vanto::gui::IDraw& draw, vanto::CSize size) {
    // The mask applies to whichever colour was chosen and clears its top byte.
    const std::uint32_t colour =
        skinlookup::controlSkinColour(2).value_or(buttonFaceColour()) & 0x00FFFFFFu;
    draw.setTextColor(vanto::CColor(colour));
    draw.fillRect({0, 0, size.width, size.height});
}
