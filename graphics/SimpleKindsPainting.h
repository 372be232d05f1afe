#pragma once
// What the simple element kinds share when they paint.

#include <wx/dc.h>
#include <wx/pen.h>

#include <cmath>

namespace graphics::simplepaint {

// The pen to draw with: with a width in millimetres (|w| >= 0.0001) a pen of the stored one's
// colour and style as many pixels wide as w covers at the DC's horizontal resolution, rounded;
// else the stored pen.
inline wxPen penForDC(const wxPen& pen, double widthMm, const wxDC& dc) {
    if (std::fabs(widthMm) < 0.0001) {
        return pen;
    }
    const int pixels = static_cast<int>(std::floor(widthMm * dc.GetPPI().x / 25.4 + 0.5));
    return wxPen(pen.GetColour(), pixels, pen.GetStyle());
}

}  // namespace graphics::simplepaint
