#pragma once

#include "kelvad/startmenu/MenuImages.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/Font.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/TextTools.h"

namespace diraredezu4 {

// Draws the image into the box: stretched when all four margins are 0, else as a nine-patch
// (the margin strips keep their size, the middle stretches). False when no image is given.
bool drawImageInBox(vanto::gui::IDraw& draw, const vanto::CRect& box, vanto::gui::IImage* image,
                    const SImageMargins& margins);

// The height of the text wrapped to maxWidth in the font (line spacing 1), measured on a
// one-pixel off-screen surface; lineWidth receives the widest line when not null.
std::int32_t measureWrappedText(vanto::gui::IFont* font, const vanto::String& text,
                                std::int32_t maxWidth, std::int32_t* lineWidth);

// The text tools over a drawing surface.
vanto::P<vanto::gui::CTextTools> newTextTools(vanto::gui::IDraw* surface);

}  // namespace diraredezu4
