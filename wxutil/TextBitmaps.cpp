/*
 * Makes bitmaps whose transparency comes from a second drawing. A mask is drawn in light colours
 * on black, and its red channel becomes the alpha of the colour picture. The outlined and plain
 * texts share drawTextWithMask, the glow is derived from the finished text bitmap, and
 * roundBitmapCorners applies a mask to a given picture. Drawing happens in inner blocks, so that
 * the memory device contexts let go of their bitmaps before these are converted to images.
 */
#include "wxutil/TextBitmaps.h"

#include <algorithm>

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/tokenzr.h>

namespace wxutil {
namespace {

// Texts are drawn on opaque surfaces; the alpha channel is made from a mask drawn beside.
constexpr int kSurfaceDepth = 24;
// The room around a glowing text, on every side.
constexpr int kGlowRoom = 5;
// The blur spreads by this many pixels to each side, so it must stay below kGlowRoom or the glow
// is cut off at the bitmap's edge.
constexpr int kGlowBlurRadius = 2;

// The extent of the whole text, and the height of a single line, which drawLines uses as its step.
struct STextMeasure {
    wxCoord width = 0;
    wxCoord height = 0;
    wxCoord lineHeight = 0;
};

STextMeasure measureMultiLine(const wxFont& font, const wxString& text) {
    // Nothing is drawn here; the device context just needs a bitmap selected before it can
    // measure.
    wxBitmap scratch(1, 1, kSurfaceDepth);
    wxMemoryDC dc(scratch);
    dc.SetFont(font);
    STextMeasure measure;
    dc.GetMultiLineTextExtent(text, &measure.width, &measure.height, &measure.lineHeight);
    return measure;
}

void fill(wxMemoryDC& dc, const wxColour& colour, int width, int height) {
    dc.SetBrush(wxBrush(colour));
    // DrawRectangle draws its border with the pen, so the pen must have the fill colour too. Both
    // stay selected afterwards.
    dc.SetPen(wxPen(colour));
    dc.DrawRectangle(0, 0, width, height);
}

// Line i starts i line heights below y: with y 1 and a line height of 16, the third line is at 33.
// Colour surface and mask are drawn through here with the same positions, so that they match.
void drawLines(wxMemoryDC& dc, const wxArrayString& lines, int x, int y, int lineHeight) {
    for (size_t i = 0; i < lines.size(); ++i) {
        dc.DrawText(lines[i], x, y + static_cast<int>(i) * lineHeight);
    }
}

// The colour picture with each pixel's alpha = min(maxAlpha, the mask's red channel).
wxBitmap* withAlphaFromMask(const wxBitmap& colour, const wxBitmap& mask, unsigned char maxAlpha) {
    wxImage image = colour.ConvertToImage();
    const wxImage maskImage = mask.ConvertToImage();
    if (!image.HasAlpha()) {
        image.InitAlpha();
    }
    unsigned char* alpha = image.GetAlpha();
    const unsigned char* maskRgb = maskImage.GetData();
    const size_t count = static_cast<size_t>(image.GetWidth()) * image.GetHeight();
    for (size_t i = 0; i < count; ++i) {
        // The limit caps the values and does not scale them: with maxAlpha 200, a mask value of
        // 255 becomes 200 while 90 stays 90.
        alpha[i] = std::min(maxAlpha, maskRgb[i * 3]);
    }
    return new wxBitmap(image, 32);
}

// Draws the lines of the text on a colour surface and a mask; the outline (when wanted) as
// nine passes shifted by 0-2 pixels in each direction, then the text one pixel in.
wxBitmap* drawTextWithMask(const wxFont& font, unsigned char maxAlpha, const wxString& text,
                           const wxColour& textColour, const wxColour* outlineColour) {
    const STextMeasure measure = measureMultiLine(font, text);
    // One pixel on each side for the outline: a text of 40 x 16 gives a bitmap of 42 x 18.
    const int border = outlineColour != nullptr ? 2 : 0;
    // An empty text still gets a bitmap of at least one pixel, as wx cannot create one without
    // any.
    const int width = std::max(1, measure.width + border);
    const int height = std::max(1, measure.height + border);
    const wxArrayString lines = wxStringTokenize(text, "\n", wxTOKEN_STRTOK);

    wxBitmap colour(width, height, kSurfaceDepth);
    wxBitmap mask(width, height, kSurfaceDepth);
    {
        wxMemoryDC colourDC(colour);
        wxMemoryDC maskDC(mask);
        colourDC.SetFont(font);
        maskDC.SetFont(font);
        colourDC.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        maskDC.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // The ground has the colour of the outermost strokes, so antialiased edges do not mix with
        // a foreign background colour. Without an outline the whole surface is the text colour,
        // and the mask alone gives the letters their shape.
        fill(colourDC, outlineColour != nullptr ? *outlineColour : textColour, width, height);
        fill(maskDC, *wxBLACK, width, height);
        if (outlineColour != nullptr) {
            colourDC.SetTextForeground(*outlineColour);
            maskDC.SetTextForeground(*outlineColour);
            for (int dx = 0; dx <= 2; ++dx) {
                for (int dy = 0; dy <= 2; ++dy) {
                    drawLines(colourDC, lines, dx, dy, measure.lineHeight);
                    drawLines(maskDC, lines, dx, dy, measure.lineHeight);
                }
            }
        }
        // The text comes after the outline so that it covers the outline's passes, which also ran
        // across the letters.
        colourDC.SetTextForeground(textColour);
        maskDC.SetTextForeground(*wxWHITE);
        drawLines(colourDC, lines, 1, 1, measure.lineHeight);
        drawLines(maskDC, lines, 1, 1, measure.lineHeight);
    }
    return withAlphaFromMask(colour, mask, maxAlpha);
}

}  // namespace

wxBitmap* createOutlinedTextBitmap(const wxFont& font, unsigned char maxAlpha, const wxString& text,
                                   const wxColour& textColour, const wxColour& outlineColour) {
    return drawTextWithMask(font, maxAlpha, text, textColour, &outlineColour);
}

wxBitmap* createOutlinedTextBitmap(const wxFont& font, unsigned char maxAlpha,
                                   const wxString& text) {
    return createOutlinedTextBitmap(font, maxAlpha, text, wxColour(0, 0, 0, 255),
                                    wxColour(200, 200, 200, 255));
}

wxBitmap* createTextBitmap(const wxFont& font, const wxColour& textColour, unsigned char maxAlpha,
                           const wxString& text) {
    return drawTextWithMask(font, maxAlpha, text, textColour, nullptr);
}

// Makes the text bitmap first, then blurs a copy of it into the glow. Both pointers are
// overwritten without deleting what they held.
void createGlowTextBitmaps(const wxFont& font, const wxString& text, const wxColour& textColour,
                           const wxColour& glowColour, double glowStrength, wxBitmap*& textBitmap,
                           wxBitmap*& glowBitmap) {
    wxCoord textWidth = 0;
    wxCoord textHeight = 0;
    {
        wxBitmap scratch(1, 1, kSurfaceDepth);
        wxMemoryDC dc(scratch);
        dc.SetFont(font);
        dc.GetTextExtent(text, &textWidth, &textHeight);
    }
    // A text of 30 x 12 gives bitmaps of 40 x 22 with the text at 5, 5.
    const int width = textWidth + 2 * kGlowRoom;
    const int height = textHeight + 2 * kGlowRoom;
    wxBitmap colour(width, height, kSurfaceDepth);
    wxBitmap mask(width, height, kSurfaceDepth);
    {
        wxMemoryDC colourDC(colour);
        wxMemoryDC maskDC(mask);
        // No text is drawn on the colour surface: it is one plain colour, and the letters come
        // from the mask.
        fill(colourDC, textColour, width, height);
        fill(maskDC, *wxBLACK, width, height);
        maskDC.SetFont(font);
        maskDC.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        // The mask is drawn in white whatever the text colour: its red channel is the alpha,
        // which a text colour without red would leave empty.
        maskDC.SetTextForeground(*wxWHITE);
        maskDC.DrawText(text, kGlowRoom, kGlowRoom);
    }
    textBitmap = withAlphaFromMask(colour, mask, 255);

    // Blurring spreads the alpha along with the colours, and this softened alpha is the shape of
    // the glow.
    wxImage glow = textBitmap->ConvertToImage().Blur(kGlowBlurRadius);
    if (!glow.HasAlpha()) {
        glow.InitAlpha();
    }
    unsigned char* rgb = glow.GetData();
    unsigned char* alpha = glow.GetAlpha();
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        // The blur did not reach this pixel, so it stays transparent.
        if (alpha[i] == 0) {
            continue;
        }
        // The blurred colours are replaced, since the glow needs just the blurred alpha.
        rgb[i * 3] = glowColour.Red();
        rgb[i * 3 + 1] = glowColour.Green();
        rgb[i * 3 + 2] = glowColour.Blue();
        // The product is capped as an int before it is narrowed to a byte. At strength 2.5 an
        // alpha of 60 becomes 150, while 120 would give 300 and becomes 255.
        alpha[i] =
            static_cast<unsigned char>(std::min(255, static_cast<int>(alpha[i] * glowStrength)));
    }
    glowBitmap = new wxBitmap(glow, 32);
}

wxBitmap* roundBitmapCorners(const wxBitmap& bitmap, double radius) {
    const int width = bitmap.GetWidth();
    const int height = bitmap.GetHeight();
    wxBitmap mask(width, height, kSurfaceDepth);
    {
        wxMemoryDC maskDC(mask);
        // The black ground leaves red at 0 in the corners that the rounded rectangle does not
        // cover.
        fill(maskDC, *wxBLACK, width, height);
        // What matters is the full red, which becomes alpha 255; green and blue are not read.
        const wxColour inside(255, 0, 255);
        maskDC.SetBrush(wxBrush(inside));
        maskDC.SetPen(wxPen(inside));
        maskDC.DrawRoundedRectangle(0, 0, width, height, radius);
    }
    wxImage image = bitmap.ConvertToImage();
    if (!image.HasAlpha()) {
        image.InitAlpha();
    }
    const wxImage maskImage = mask.ConvertToImage();
    unsigned char* alpha = image.GetAlpha();
    const unsigned char* maskRgb = maskImage.GetData();
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i) {
        // The alpha is the mask's red value as it stands, without a cap as in withAlphaFromMask.
        alpha[i] = maskRgb[i * 3];
    }
    return new wxBitmap(image, 32);
}

}  // namespace wxutil
