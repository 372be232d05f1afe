/*
 * Gives the skinned controls shared drawing helpers: paintOffscreen lets a callback fill a memory
 * surface and copies it to the window through surfaceBitmap, and loadSvgAtHeight loads a picture
 * twice, first for its natural proportions and then at the wanted size.
 */
#include "kelvad/controls/OffscreenPaint.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "kelvad/skin/SkinImagePaths.h"
#include "vanto/gui/win32/MenuHandle.h"

void paintOffscreen(wxWindow& window,
                    const std::function<void(vanto::gui::win32::CDIBDraw& surface)>& draw) {
    // Created before the size check, because a paint event must be answered with a paint DC even
    // when nothing is drawn.
    wxPaintDC dc(&window);
    const wxSize size = window.GetClientSize();
    if (size.x <= 0 || size.y <= 0) {
        return;
    }
    vanto::gui::win32::CDIBDraw surface({size.x, size.y});
    draw(surface);
    dc.DrawBitmap(surfaceBitmap(surface), 0, 0);
}

wxBitmap surfaceBitmap(vanto::gui::win32::CDIBDraw& surface) {
    surface.getRGBAImage();  // brings the pixels up to date with the drawing
    return vanto::gui::win32::toWxBitmap(*surface.getBitmap());
}

std::uint32_t buttonFaceColour() {
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return vanto::CColor::fromRGB(face.Red(), face.Green(), face.Blue()).getValue();
}

vanto::P<vanto::gui::IImage> loadSvgAtHeight(const vanto::String& path, std::int32_t height) {
    if (height <= 0) {
        return {};
    }
    const vanto::P<vanto::gui::IImage> natural = loadSkinImage(path, false);
    if (!natural || natural->getSize().height <= 0) {
        return {};
    }
    const vanto::CSize size = natural->getSize();
    // A picture of 200 x 50 at height 24 becomes 200 * 24 / 50 = 96 wide; the product is 64-bit so
    // that it cannot overflow.
    const auto width =
        static_cast<std::int32_t>(static_cast<std::int64_t>(size.width) * height / size.height);
    return loadSkinSvgImage(path, std::max(1, width), height, false);
}

bool isSvgPath(const std::u16string& path) {
    if (path.size() < 4) {
        return false;
    }
    std::u16string tail = path.substr(path.size() - 4);
    for (char16_t& c : tail) {
        if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c - u'A' + u'a');
        }
    }
    return tail == u".svg";
}
