/*
 * Holds the colour arithmetic, the alpha-channel work and the line-by-line text drawing that the
 * effect DC and the bitmap rendering build on. Alpha channels are built pixel by pixel on wxImage
 * copies, so the source bitmaps stay as they are. The text functions share one way of splitting
 * lines, so that measured and drawn heights agree.
 */
#include "graphics/EffectColours.h"

#include <wx/dc.h>
#include <wx/image.h>
#include <wx/tokenzr.h>

#include <algorithm>
#include <cmath>

namespace graphics {
namespace {

// Clamped before the cast, since converting a double outside the byte range is undefined: 200 ×
// 1.5 = 300 gives 255.
unsigned char effectColourChannel(double value) {
    return static_cast<unsigned char>(std::clamp(std::trunc(value), 0.0, 255.0));
}

// wxTOKEN_STRTOK drops empty tokens: two line feeds in a row split the text only once.
wxArrayString effectTextLines(const wxString& text) {
    return wxStringTokenize(text, "\n", wxTOKEN_STRTOK);
}

}  // namespace

wxColour makeGreyColour(const wxColour& colour, double kr, double kg, double kb,
                        unsigned char alpha) {
    // Pure red with weight 0.299 gives 76.245 + 0.5, cut to 76. Weights adding up to more than 1
    // can wrap: 300 becomes 44.
    const auto grey = static_cast<long long>(
        std::trunc(colour.Red() * kr + colour.Green() * kg + colour.Blue() * kb + 0.5));
    const auto g = static_cast<unsigned char>(grey & 0xFF);
    return {g, g, g, alpha};
}

wxColour scaleColour(const wxColour& colour, double factor) {
    return {effectColourChannel(colour.Red() * factor),
            effectColourChannel(colour.Green() * factor),
            effectColourChannel(colour.Blue() * factor), 255};
}

wxBitmap alphaFromMask(const wxBitmap& colour, const wxBitmap& mask, int limit) {
    if (!colour.IsOk()) {
        return {};
    }
    wxImage image = colour.ConvertToImage();
    image.SetAlpha();
    // Without a valid mask both sizes are 0, so each pixel ends up with alpha 0.
    const wxImage maskImage = mask.IsOk() ? mask.ConvertToImage() : wxImage();
    const int maskWidth = maskImage.IsOk() ? maskImage.GetWidth() : 0;
    const int maskHeight = maskImage.IsOk() ? maskImage.GetHeight() : 0;
    const auto cap = static_cast<unsigned char>(std::clamp(limit, 0, 255));
    unsigned char* alpha = image.GetAlpha();
    const unsigned char* red = maskImage.IsOk() ? maskImage.GetData() : nullptr;
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            unsigned char value = 0;
            if (x < maskWidth && y < maskHeight) {
                // wxImage stores three bytes a pixel, so the index times 3 is the red one.
                value = std::min(cap, red[(static_cast<std::size_t>(y) * maskWidth + x) * 3]);
            }
            alpha[static_cast<std::size_t>(y) * image.GetWidth() + x] = value;
        }
    }
    return wxBitmap(image, 32);
}

wxBitmap copyAlpha(const wxBitmap& bitmap, const wxBitmap& alphaSource) {
    if (!bitmap.IsOk()) {
        return {};
    }
    wxImage image = bitmap.ConvertToImage();
    image.SetAlpha();
    const wxImage source = alphaSource.IsOk() ? alphaSource.ConvertToImage() : wxImage();
    // Opaque is the fallback here, where alphaFromMask falls back to transparent.
    const bool sourceAlpha = source.IsOk() && source.HasAlpha();
    for (int y = 0; y < image.GetHeight(); ++y) {
        for (int x = 0; x < image.GetWidth(); ++x) {
            const bool inside = sourceAlpha && x < source.GetWidth() && y < source.GetHeight();
            image.SetAlpha(x, y, inside ? source.GetAlpha(x, y) : 255);
        }
    }
    return wxBitmap(image, 32);
}

void drawMultiLineText(wxDC& dc, const wxString& text, int x, int y) {
    for (const wxString& line : effectTextLines(text)) {
        dc.DrawText(line, x, y);
        y += dc.GetTextExtent(line).GetHeight();
    }
}

wxSize getMultiLineTextExtent(const wxDC& dc, const wxString& text) {
    wxSize extent(0, 0);
    for (const wxString& line : effectTextLines(text)) {
        const wxSize size = dc.GetTextExtent(line);
        extent.x = std::max(extent.x, size.GetWidth());
        extent.y += size.GetHeight();
    }
    return extent;
}

void drawTextWithOutline(wxDC& dc, const wxString& text, int x, int y, const wxColour& textColour,
                         const wxColour& outlineColour) {
    dc.SetTextForeground(outlineColour);
    // The outline goes first, as the text drawn after it must cover its middle copy.
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy) {
            drawMultiLineText(dc, text, x + dx, y + dy);
        }
    }
    dc.SetTextForeground(textColour);
    drawMultiLineText(dc, text, x, y);
}

}  // namespace graphics
