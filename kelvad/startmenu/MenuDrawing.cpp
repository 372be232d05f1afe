#include "kelvad/startmenu/MenuDrawing.h"

#include "kelvad/startmenu/DIBDrawEx.h"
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

std::int32_t measureWrappedText(vanto::gui::IFont* font, const vanto::String& text,
                                std::int32_t maxWidth, std::int32_t* lineWidth) {
    const vanto::P<CDIBDrawEx> surface = newDIBDrawEx(1, 1);
    if (font != nullptr) {
        surface->setFont(font);
    }
    return newTextTools(surface.get())->measureHeight(text, nullptr, maxWidth, 1.0, lineWidth);
}

vanto::P<vanto::gui::CTextTools> newTextTools(vanto::gui::IDraw* surface) {
    return vanto::newObject<vanto::gui::CTextTools>(surface);
}

}  // namespace diraredezu4
