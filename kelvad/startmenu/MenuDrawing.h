#pragma once

#include "kelvad/startmenu/MenuImages.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/TextTools.h"

namespace diraredezu4 {

// Draws the image into the box: stretched when all four margins are 0, else as a nine-patch
// (the margin strips keep their size, the middle stretches). False when no image is given.
bool drawImageInBox(vanto::gui::IDraw& draw, const vanto::CRect& box, vanto::gui::IImage* image,
                    const SImageMargins& margins);

// The text tools over a drawing surface.
vanto::P<vanto::gui::CTextTools> newTextTools(vanto::gui::IDraw* surface);

}  // namespace diraredezu4
