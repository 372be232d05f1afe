#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/image.h>

namespace vanto::gui {
class IBaseSkinProvider;
}

namespace common::components::wx {

// The colours of the breadcrumb strip: from the skin's BreadCrumb colours when there is a
// skin, else the built-in light-blue look. Pressed variants without a skin are 0.9 x the
// unpressed ones.
struct SNavigatorColours {
    wxColour foreground;
    wxColour foregroundHot;
    wxColour gradientTop;
    wxColour gradientBottom;
    wxColour innerBorder;
    wxColour outerBorder;
    wxColour hotBorder;
    wxColour coldBorder;
    wxColour hotUpper;
    wxColour hotUpperPressed;
    wxColour coldUpper;
    wxColour coldUpperPressed;
    wxColour hotLower;
    wxColour hotLowerPressed;
    wxColour coldLower;
    wxColour coldLowerPressed;
};

// The skin's colours, or the built-in ones for a null provider. GUI thread (the built-in
// foreground is a system colour).
SNavigatorColours navigatorColours(vanto::gui::IBaseSkinProvider* skinProvider);

// Each of red, green and blue times the factor, truncated; alpha 255.
wxColour scaleColour(const wxColour& colour, double factor);

// The three fixed arrow pictures of the strip.
enum class ENavigatorArrow { Right, GreyRight, Down };
wxImage navigatorArrowImage(ENavigatorArrow arrow);

// The picture tinted pixel by pixel: each colour channel (tint + pixel) modulo 255, alpha the
// smaller of the two alphas.
wxBitmap tintArrow(const wxImage& image, const wxColour& tint);

// The shadow drawn into a pressed box of width x height (nothing, an invalid image, below 5 in
// either direction): (width - 2) x height black pixels, the top three rows at alpha 134, 68
// and 2 and the first three pixels of every row but the last at least that.
wxImage pressedShadow(int width, int height);

}  // namespace common::components::wx
