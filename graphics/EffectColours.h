#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

class wxDC;

namespace graphics {

// The grey of a colour: g = trunc(red × kr + green × kg + blue × kb + 0.5), kept to its low
// byte; the result is (g, g, g, alpha).
wxColour makeGreyColour(const wxColour& colour, double kr, double kg, double kb,
                        unsigned char alpha);
// Each of red, green and blue multiplied by factor, truncated and clamped to 0..255; alpha 255.
wxColour scaleColour(const wxColour& colour, double factor);

// The colour bitmap with an alpha channel in which each pixel's alpha is min(limit, red of
// the mask bitmap's pixel); pixels outside the mask bitmap get alpha 0. Used with a mask drawn
// in effect mode on black, it makes the colour rendering transparent where nothing was drawn.
wxBitmap alphaFromMask(const wxBitmap& colour, const wxBitmap& mask, int limit);
// The bitmap with the alpha channel of alphaSource (pixels outside it, or every pixel when
// alphaSource has no alpha channel, become opaque).
wxBitmap copyAlpha(const wxBitmap& bitmap, const wxBitmap& alphaSource);

// Draws the lines of text (split at line feeds; empty lines take no space) at x, the first at
// y and each further one lower by the previous line's height.
void drawMultiLineText(wxDC& dc, const wxString& text, int x, int y);
// The width of the widest line and the sum of the lines' heights, split as above.
wxSize getMultiLineTextExtent(const wxDC& dc, const wxString& text);
// Nine copies of the text in the outline colour at the offsets -1..+1, then the text itself in
// the text colour on top; the text colour stays selected.
void drawTextWithOutline(wxDC& dc, const wxString& text, int x, int y, const wxColour& textColour,
                         const wxColour& outlineColour);

}  // namespace graphics
