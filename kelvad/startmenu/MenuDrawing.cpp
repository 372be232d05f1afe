#include "kelvad/startmenu/MenuDrawing.h"

#include "vanto/gui/ImagePainter.h"

namespace diraredezu4 {

bool drawImageInBox(vanto::gui::IDraw& draw, const vanto::CRect& box, vanto::gui::IImage* image,
                    const SImageMargins& margins) {
    if (image == nullptr) {
        return false;
    }
    if (margins.isZero()) {
        draw.drawImageScaled(box, *image, nullptr, false);
        return true;
    }
    // The painter takes the margins as (x left, y top, width right, height bottom).
    const vanto::CRect nine{margins.left, margins.top, margins.right, margins.bottom};
    vanto::newObject<vanto::gui::CImagePainter>()->drawNinePatch(draw, box, *image, nine);
    return true;
}

vanto::P<vanto::gui::CTextTools> newTextTools(vanto::gui::IDraw* surface) {
    return vanto::newObject<vanto::gui::CTextTools>(surface);
}

}  // namespace diraredezu4
