#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>

namespace graphics {

// The fill of a page, view or shape background: a vertical gradient (kind 0), a checkerboard
// of 8-pixel squares (1), two gradient bands (2) or a bitmap (3). The graphic document code
// paints it; this is the value. Plain value; the bitmap is shared, as wx bitmaps are.
struct CBackgroundFill {
    enum EKind { Gradient = 0, Checkerboard = 1, Bands = 2, Bitmap = 3 };

    wxColour colour1;
    wxColour colour2;
    bool isSet = false;
    int kind = Gradient;
    wxBitmap bitmap;

    CBackgroundFill() = default;
    CBackgroundFill(const wxColour& c1, const wxColour& c2, int fillKind)
        : colour1(c1), colour2(c2), isSet(true), kind(fillKind) {}
    explicit CBackgroundFill(const wxBitmap& picture)
        : isSet(true), kind(Bitmap), bitmap(picture) {}
};

}  // namespace graphics
