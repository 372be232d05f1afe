// The application's skin pictures that menus draw themselves over.
#include <wx/settings.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/SkinLookups.h"
#include "vanto/gui/Color.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace {

// The control skin's background colour of dialogs and pages.
constexpr int kFormBackgroundColour = 2;

// The colour the status pages show behind their controls, as a COLORREF.
std::uint32_t pageColour() {
    if (const auto colour = skinlookup::controlSkinColour(kFormBackgroundColour)) {
        return *colour & 0xFFFFFF;
    }
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return face.Red() | face.Green() << 8 | face.Blue() << 16;
}

}  // namespace

vanto::P<vanto::gui::IImage> CKelvadApp::GetSkinBitmap(int kind, int state,
                                                       const wxSize& size) const {
    if (kind != 1 || state != 1 || size.GetWidth() <= 0 || size.GetHeight() <= 0) {
        return {};
    }
    vanto::gui::win32::CDIBDraw surface({size.GetWidth(), size.GetHeight()});
    const std::uint32_t colour = pageColour();
    surface.setTextColor(vanto::CColor::fromRGB(static_cast<std::uint8_t>(colour & 0xFF),
                                                static_cast<std::uint8_t>(colour >> 8 & 0xFF),
                                                static_cast<std::uint8_t>(colour >> 16 & 0xFF)));
    surface.fillRect({0, 0, size.GetWidth(), size.GetHeight()});
    return surface.getImage();
}
