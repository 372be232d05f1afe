/*
 * Loads icon 0 of the running program through the framework's icon factory, reads its pixels and
 * rebuilds them as a wx icon for the window. Each step that yields nothing usable, from a missing
 * program URI to an empty pixel size, returns before SetIcon, so the window is changed only at the
 * very end.
 */
#include "wxutil/WindowIcon.h"

#include <wx/icon.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Icon.h"
#include "vanto/core/StringFormat.h"
#include "vanto/core/System.h"
#include "vanto/gui/win32/IconPixels.h"
#include "vanto/win32/Icon.h"
#include "vanto/win32/IconURIs.h"

namespace wxutil {
namespace {

constexpr int kWindowIconSize = 16;

wxIcon iconOf(const vanto::gui::win32::SIconPixels& pixels) {
    // The image starts uncleared because the loop below writes every pixel; InitAlpha must come
    // before GetAlpha, which has no plane to return otherwise.
    wxImage image(pixels.width, pixels.height, false);
    image.InitAlpha();
    unsigned char* rgb = image.GetData();
    unsigned char* alpha = image.GetAlpha();
    const size_t count = static_cast<size_t>(pixels.width) * pixels.height;
    for (size_t i = 0; i < count; ++i) {
        // Source pixels are four bytes in blue, green, red, alpha order; wx wants red, green, blue
        // packed and alpha apart, so pixel 2 moves from bytes 8-11 to rgb 6-8 and alpha 2.
        rgb[i * 3] = pixels.bgra[i * 4 + 2];
        rgb[i * 3 + 1] = pixels.bgra[i * 4 + 1];
        rgb[i * 3 + 2] = pixels.bgra[i * 4];
        alpha[i] = pixels.bgra[i * 4 + 3];
    }
    wxIcon icon;
    icon.CopyFromBitmap(wxBitmap(image, 32));
    return icon;
}

}  // namespace

void setWindowIconFromExecutable(wxTopLevelWindow& window) {
    const vanto::P<vanto::ISystem>& system = vanto::getSystem();
    const vanto::P<vanto::IURI> program = system->getApplicationUri();
    if (!program) {
        return;
    }
    vanto::CStringFormat path(vanto::String(u"%s,0"));
    path.doString(system->getLocalPath(*program, false));
    const vanto::P<vanto::CURI> uri = makeSchemeURI(vanto::String(u"winresicon"), path.toString());
    vanto::P<vanto::IIcon> icon;
    try {
        icon = vanto::globalObject<vanto::IIconFactory>()->loadIcon(*uri, kWindowIconSize,
                                                                    kWindowIconSize);
    } catch (const vanto::CException&) {
        return;
    }
    if (!icon || vanto::interfaceCast<vanto::win32::CIcon>(icon) == nullptr) {
        return;
    }
    const vanto::gui::win32::SIconPixels pixels = vanto::gui::win32::readIconPixels(*icon);
    if (pixels.width <= 0 || pixels.height <= 0) {
        return;
    }
    window.SetIcon(iconOf(pixels));
}

}  // namespace wxutil
