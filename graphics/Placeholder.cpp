/*
 * Measures an icon and a styled label against the rectangle, decides for each whether it is shown,
 * and stacks the chosen ones around the rectangle's centre.
 */
#include "graphics/Placeholder.h"

#include <wx/dc.h>

#include <cmath>

#include "graphics/SkinManager.h"

namespace graphics {

void drawPlaceholder(wxDC& dc, const wxString& text, const CRealRect& rect, bool highlighted,
                     const wxBitmap& icon) {
    const CRealPoint centre = rect.getCentre();
    const wxBitmap& label = vanto::globalObject<CSkinManager>()->getStyledText(
        text, highlighted ? 2 : 1, static_cast<int>(rect.width));
    // The icon needs room for the label too, even when the label itself is not drawn.
    const bool showIcon = icon.IsOk() && rect.height > label.GetHeight() + icon.GetHeight();
    const bool showText =
        !text.empty() && rect.height > label.GetHeight() && rect.width > label.GetWidth();
    const int total = (showIcon ? icon.GetHeight() : 0) + (showText ? label.GetHeight() : 0);
    // In a rectangle from 0 to 100, an icon 32 high and a label 20 high make 52: the icon starts
    // at 24, the label at 56.
    int top = static_cast<int>(std::floor(centre.y - total * 0.5));
    if (showIcon) {
        dc.DrawBitmap(icon, static_cast<int>(centre.x - icon.GetWidth() * 0.5), top, true);
        top += icon.GetHeight();
    }
    if (showText) {
        dc.DrawBitmap(label, static_cast<int>(centre.x - label.GetWidth() / 2), top, true);
    }
}

}  // namespace graphics
