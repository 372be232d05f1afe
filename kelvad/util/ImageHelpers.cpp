/*
 * Builds pictures from skin files, icons and framework images. A skin picture that cannot be
 * fetched arrives as null, and the callers test for it: the disc picture leaves out a layer or
 * gives up, and the icon stays empty. Icon pictures come from a native bitmap whose pixels are
 * copied before it goes away. Resizing makes the round trip through wxImage.
 */
#include "kelvad/util/ImageHelpers.h"

#include <wx/bitmap.h>
#include <wx/settings.h>

#include "kelvad/support/AppServices.h"
#include "kelvad/util/ImageConversion.h"
#include "kelvad/util/UtilHost.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Icon.h"
#include "vanto/core/URI.h"
#include "vanto/gui/ImageManager.h"
#include "vanto/gui/win32/DIBDraw.h"
#include "vanto/gui/win32/Win32Bitmap.h"

namespace {

// The layout the helpers hand out: bytes blue, green, red, alpha.
const vanto::gui::CRGBAPixelFormat& bgraFormat() {
    static const vanto::gui::CRGBAPixelFormat format = vanto::gui::CRGBAPixelFormat::bgra32();
    return format;
}

// Turns a missing host and any exception of the load into null, so callers need nothing but a null
// test.
vanto::P<vanto::gui::IImage> skinImage(const std::u16string& nameOrPath) {
    IUtilHost* host = getUtilHost();
    if (host == nullptr) {
        return {};
    }
    try {
        return host->LoadSkinImage(nameOrPath, false);
    } catch (...) {
        return {};
    }
}

// Callers append the picture's name directly to this text, with no separator added in between.
// Without application services it is empty and the bare name is looked up.
std::u16string skinFolder() {
    IAppServices* app = getAppServices();
    return app != nullptr ? app->GetSkinFolder() : std::u16string();
}

std::uint32_t backgroundColour() {
    if (IUtilHost* host = getUtilHost()) {
        // The optional keeps a colour whose value is 0 apart from a colour the skin does not have.
        if (const std::optional<std::uint32_t> colour = host->GetControlSkinColour(2)) {
            return *colour;
        }
    }
    const wxColour face = wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE);
    return vanto::CColor::fromRGB(face.Red(), face.Green(), face.Blue()).getValue();
}

}  // namespace

vanto::P<vanto::gui::IImage> discPreviewImage(const std::u16string& coverPath) {
    const vanto::P<vanto::gui::IImage> disc = skinImage(skinFolder() + u"disc_empty");
    if (!disc) {
        return {};
    }
    const vanto::CSize size = disc->getSize();
    vanto::gui::win32::CDIBDraw surface(size);
    // fillRect takes no colour of its own, so the background colour has to be set here first.
    surface.setTextColor(vanto::CColor(backgroundColour()));
    surface.fillRect({0, 0, size.width, size.height});
    // Painting order is stacking order: the disc covers the background, the cover lies on the disc
    // and the shine on both.
    surface.drawImageScaled({0, 0, size.width, size.height}, *disc, nullptr, false);
    if (!coverPath.empty()) {
        // skinImage already turns load errors into null; this block also catches errors raised
        // while the cover is drawn, so the disc is still returned.
        try {
            if (const vanto::P<vanto::gui::IImage> cover = skinImage(coverPath)) {
                surface.drawImageScaled({32, 4, 218, 218}, *cover, nullptr, false);
            }
        } catch (const vanto::CException&) {
        } catch (const std::exception&) {
        }
    }
    if (const vanto::P<vanto::gui::IImage> shine = skinImage(skinFolder() + u"disc_shine")) {
        surface.drawImageScaled({0, 0, size.width, size.height}, *shine, nullptr, false);
    }
    return surface.getImage();
}

wxIcon skinIconFromImage(const std::u16string& name) {
    const vanto::P<vanto::gui::IImage> image = skinImage(skinFolder() + name);
    wxIcon icon;
    if (!image) {
        return icon;
    }
    icon.CopyFromBitmap(wxBitmap(toWxImage(*image), 32));
    return icon;
}

vanto::P<vanto::gui::IImage> loadImageByExtension(const vanto::IURI& uri,
                                                  vanto::IValueList* options, bool flag) {
    return vanto::gui::getImageManager()->loadFromURI(uri, options, flag);
}

vanto::P<vanto::gui::IImage> iconFromFactory(const vanto::IURI& iconUri, std::int32_t width,
                                             std::int32_t height) {
    const vanto::P<vanto::IIcon> icon =
        vanto::globalObject<vanto::IIconFactory>()->loadIcon(iconUri, width, height);
    const vanto::P<vanto::gui::win32::CWin32Bitmap> bitmap =
        vanto::gui::win32::createWin32Bitmap(*icon);
    const vanto::gui::win32::SBitmapHandle& pixels = bitmap->getHandle();
    // The bitmap holds the pixels; the image owns a copy of its own.
    const auto view = vanto::newObject<vanto::gui::CRGBAImage>(
        pixels.pixels, vanto::CSize{pixels.width, pixels.height}, bgraFormat(), pixels.stride,
        false);
    // Returning the view itself would leave the caller with pixels that go away when bitmap is
    // released at the end of the function.
    return vanto::newObject<vanto::gui::CRGBAImage>(*view, bgraFormat());
}

vanto::P<vanto::gui::IImage> shellIconImage16(const SShellIconInfo& info) {
    // A URI wins over the index when the record holds both.
    if (info.icon) {
        return iconFromFactory(*info.icon, 16, 16);
    }
    // Index 0 is a usable entry, which is why -1 stands for none. Index 7 becomes the text
    // "winsysicon:7", which the icon factory loads like any other URI.
    if (info.systemIndex != -1) {
        const std::u16string text =
            u"winsysicon:" + vanto::String::fromInt(info.systemIndex).toStdU16String();
        return iconFromFactory(*vanto::newObject<vanto::CURI>(vanto::String::copyOf(text.c_str())),
                               16, 16);
    }
    return {};
}

vanto::P<vanto::gui::CRGBAImage> resizeImage(vanto::gui::IImage& image, std::int32_t width,
                                             std::int32_t height, bool fast) {
    // wx works on this converted copy, so the source image keeps its size and pixels. Both width
    // and height must be above zero for wx to scale.
    wxImage pixels = toWxImage(image);
    if (fast) {
        pixels.Rescale(width, height, wxIMAGE_QUALITY_NORMAL);
    } else {
        // Rescale changes its object in place, while ResampleBicubic returns a new image that has
        // to be assigned.
        pixels = pixels.ResampleBicubic(width, height);
    }
    return fromWxImage(pixels, bgraFormat());
}
