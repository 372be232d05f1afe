#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/font.h>
#include <wx/string.h>

namespace wxutil {

// Texts and pictures made into bitmaps with an alpha channel, for painters that blend them
// over any background. Each function returns a new bitmap that the caller owns. Texts are
// drawn with grey-scale antialiasing; their colour reaches the edge pixels unmixed, so only the
// alpha channel shapes the letters. GUI thread (they draw on memory device contexts).

// The text (lines split at "\n", empty lines dropped) in textColour with a one-pixel outline
// in outlineColour; no alpha value exceeds maxAlpha, and everything outside the text and its
// outline is fully transparent.
wxBitmap* createOutlinedTextBitmap(const wxFont& font, unsigned char maxAlpha, const wxString& text,
                                   const wxColour& textColour, const wxColour& outlineColour);
// Black text with a light grey (200, 200, 200) outline.
wxBitmap* createOutlinedTextBitmap(const wxFont& font, unsigned char maxAlpha,
                                   const wxString& text);
// The text in textColour without an outline, alpha at most maxAlpha.
wxBitmap* createTextBitmap(const wxFont& font, const wxColour& textColour, unsigned char maxAlpha,
                           const wxString& text);
// Two bitmaps of one size, 5 pixels of room around a single line of text: the text with alpha,
// and a blurred glow in glowColour whose alpha is the blurred text's times glowStrength
// (capped at 255).
void createGlowTextBitmaps(const wxFont& font, const wxString& text, const wxColour& textColour,
                           const wxColour& glowColour, double glowStrength, wxBitmap*& textBitmap,
                           wxBitmap*& glowBitmap);
// The picture with an alpha channel that cuts away what lies outside a rounded rectangle of
// the radius.
wxBitmap* roundBitmapCorners(const wxBitmap& bitmap, double radius);

}  // namespace wxutil
