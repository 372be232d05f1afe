/*
 * Supplies the colours and small pictures from which the breadcrumb strip is drawn. One colour set
 * serves both cases, filled from the skin or from built-in values. The arrows are made pixel by
 * pixel and can be recoloured with tintArrow, and the pressed shadow is a black picture whose
 * alpha alone gives it shape. The functions keep no state between calls.
 */
#include "common/components/wx/QuickFileSystemNavigatorLook.h"

#include <algorithm>
#include <array>

#include <wx/settings.h>

#include "common/skin/IBaseSkinProvider.h"
#include "common/skin/SkinnedPainterBase.h"

namespace common::components::wx {
namespace {

// Indexed by the distance from the top or left edge, so the shadow fades within three pixels.
constexpr unsigned char kShadowAlpha[3] = {134, 68, 2};

wxColour skinColour(vanto::gui::IBaseSkinProvider& skin, vanto::gui::EColor color) {
    return common::skin::toWxColour(skin.getColor(color));
}

wxImage transparentImage(int width, int height) {
    wxImage image(width, height);
    image.InitAlpha();
    std::fill_n(image.GetData(), static_cast<std::size_t>(width) * height * 3, 0);
    // InitAlpha makes the image opaque, so the alpha has to be cleared before a shape is drawn
    // into it.
    std::fill_n(image.GetAlpha(), static_cast<std::size_t>(width) * height, 0);
    return image;
}

}  // namespace

wxColour scaleColour(const wxColour& colour, double factor) {
    const auto scale = [factor](unsigned char value) {
        // Going through int truncates: 228 at 0.9 is 205.2 and becomes 205. There is no clamp, so
        // the factor has to keep the product within 0 to 255.
        return static_cast<unsigned char>(static_cast<int>(value * factor));
    };
    return wxColour(scale(colour.Red()), scale(colour.Green()), scale(colour.Blue()), 255);
}

SNavigatorColours navigatorColours(vanto::gui::IBaseSkinProvider* skinProvider) {
    using vanto::gui::EColor;
    SNavigatorColours c;
    if (skinProvider != nullptr) {
        vanto::gui::IBaseSkinProvider& skin = *skinProvider;
        c.foreground = skinColour(skin, EColor::BreadCrumb_Foreground);
        c.foregroundHot = skinColour(skin, EColor::BreadCrumb_ForegroundHighlight);
        c.gradientTop = skinColour(skin, EColor::BreadCrumb_BackgroundGradientTop);
        c.gradientBottom = skinColour(skin, EColor::BreadCrumb_BackgroundGradientBottom);
        c.innerBorder = skinColour(skin, EColor::BreadCrumb_InnerBorder);
        c.outerBorder = skinColour(skin, EColor::BreadCrumb_OuterBorder);
        // The skin gives one highlight border, one hover and one pressed colour, so hot and cold
        // parts look alike and both halves of a box get the same tone.
        c.hotBorder = c.coldBorder = skinColour(skin, EColor::BreadCrumb_BorderHighlight);
        c.hotUpper = c.coldUpper = c.hotLower = c.coldLower =
            skinColour(skin, EColor::BreadCrumb_BackgroundHover);
        c.hotUpperPressed = c.coldUpperPressed = c.hotLowerPressed = c.coldLowerPressed =
            skinColour(skin, EColor::BreadCrumb_BackgroundPressed);
        return c;
    }
    c.foreground = c.foregroundHot = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNTEXT);
    c.gradientTop = wxColour("#FFFFFF");
    c.gradientBottom = wxColour("#D2E0F0");
    c.innerBorder = wxColour("#FFFFFF");
    c.outerBorder = wxColour("#828790");
    c.hotBorder = wxColour("#3C7FB1");
    c.coldBorder = wxColour("#8E8F8F");
    c.hotUpper = wxColour("#E4F4FD");
    c.coldUpper = wxColour("#F0F0F0");
    c.hotLower = wxColour("#ABDCF7");
    c.coldLower = wxColour("#D0D0D0");
    // Derived from the values just set, so these lines must follow them.
    c.hotUpperPressed = scaleColour(c.hotUpper, 0.9);
    c.coldUpperPressed = scaleColour(c.coldUpper, 0.9);
    c.hotLowerPressed = scaleColour(c.hotLower, 0.9);
    c.coldLowerPressed = scaleColour(c.coldLower, 0.9);
    return c;
}

wxImage navigatorArrowImage(ENavigatorArrow arrow) {
    if (arrow == ENavigatorArrow::Down) {
        wxImage image = transparentImage(7, 4);
        for (int row = 0; row < 4; ++row) {
            // Each row loses a pixel on either side: 7, 5, 3 and 1 pixels wide.
            for (int x = row; x < 7 - row; ++x) {
                image.SetAlpha(x, row, 255);
            }
        }
        return image;
    }
    const unsigned char grey = arrow == ENavigatorArrow::GreyRight ? 0x7E : 0;
    static constexpr std::array<int, 7> kWidths = {1, 2, 3, 4, 3, 2, 1};
    wxImage image = transparentImage(4, 7);
    for (int row = 0; row < 7; ++row) {
        for (int x = 0; x < kWidths[static_cast<std::size_t>(row)]; ++x) {
            image.SetRGB(x, row, grey, grey, grey);
            image.SetAlpha(x, row, 255);
        }
    }
    return image;
}

wxBitmap tintArrow(const wxImage& image, const wxColour& tint) {
    wxImage tinted = image.Copy();
    if (!tinted.HasAlpha()) {
        tinted.InitAlpha();
    }
    // On a black pixel the sum is the tint's own channel, 200 staying 200, while grey 126 with 200
    // gives 326 % 255 = 71.
    const auto add = [](int a, int b) { return static_cast<unsigned char>((a + b) % 255); };
    for (int y = 0; y < tinted.GetHeight(); ++y) {
        for (int x = 0; x < tinted.GetWidth(); ++x) {
            tinted.SetRGB(x, y, add(tint.Red(), tinted.GetRed(x, y)),
                          add(tint.Green(), tinted.GetGreen(x, y)),
                          add(tint.Blue(), tinted.GetBlue(x, y)));
            // Transparent pixels keep alpha 0, so the tint does not change the arrow's outline.
            tinted.SetAlpha(x, y, std::min(tint.Alpha(), tinted.GetAlpha(x, y)));
        }
    }
    return wxBitmap(tinted);
}

wxImage pressedShadow(int width, int height) {
    // At width 5 the picture is 3 wide, the least that the three shadow columns below need.
    if (width < 5 || height < 5) {
        return wxImage();
    }
    wxImage shadow = transparentImage(width - 2, height);
    for (int row = 0; row < 3; ++row) {
        for (int x = 0; x < shadow.GetWidth(); ++x) {
            shadow.SetAlpha(x, row, kShadowAlpha[row]);
        }
    }
    for (int y = 0; y + 1 < height; ++y) {
        for (int x = 0; x < 3; ++x) {
            // The larger alpha wins where the edges meet: at column 0, row 2 the 2 from the top
            // edge becomes 134.
            shadow.SetAlpha(x, y, std::max(shadow.GetAlpha(x, y), kShadowAlpha[x]));
        }
    }
    return shadow;
}

}  // namespace common::components::wx
