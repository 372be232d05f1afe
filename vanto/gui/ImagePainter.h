#pragma once

#include "vanto/core/Object.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Draw.h"
#include "vanto/gui/Image.h"

namespace vanto::gui {

// Paints skin images into rectangles of any size by nine-patch scaling: margins (x left,
// y top, width right, height bottom, in image pixels) cut the image into a 3 × 3 grid; the
// corners are drawn at their size, the edges stretched along one axis, the centre along both.
// Pieces whose size comes out 0 or less are skipped. Draws only through the surface's
// drawImage and drawImageScaled; keeps nothing between calls. Errors of the surface pass on.
class CImagePainter : public CObject {
public:
    void drawNinePatch(IDraw& draw, const CRect& target, IImage& image, const CRect& margins);
    // drawNinePatch after enlarging the image (bilinear) and its margins to the screen's DPI.
    // Above 96 DPI the image must be an RGBA image (CCastError otherwise); it keeps its byte
    // order, and images other than 32-bit ones go through a 32-bit copy.
    void drawNinePatchForDpi(IDraw& draw, const CRect& target, IImage& image, const CRect& margins);
};

}  // namespace vanto::gui
