/*
 * Puts pictures on menu entries. Each route ends in placeBitmap, which scales a copy of the image,
 * sets it at a position of one menu and stores the bitmap in the caller's vector. A command id is
 * therefore first resolved to the menu that holds the entry and to its position there.
 */
#include "kelvad/util/MenuBitmaps.h"

#include "kelvad/util/ImageConversion.h"
#include "kelvad/util/ImageHelpers.h"
#include "vanto/core/Cast.h"
#include "vanto/core/Exception.h"
#include "vanto/core/System.h"
#include "vanto/core/URI.h"
#include "vanto/gui/DpiScaling.h"
#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/win32/MenuHandle.h"

namespace {

// The bitmap of a scaled copy of the image.
wxBitmap menuBitmapOf(vanto::gui::IImage& image) {
    // The cast comes first, so an image of the wrong kind raises its error before the menu or the
    // vector is changed.
    auto& rgba = *vanto::strictCast<vanto::gui::IRGBAImage>(&image);
    const std::int32_t size = vanto::gui::scaleToDpi(16);
    // resize changes the object it is called on, so it gets a copy, made in the source's own pixel
    // format.
    const auto copy = vanto::newObject<vanto::gui::CRGBAImage>(
        rgba, vanto::gui::CRGBAPixelFormat(*rgba.getRGBAPixelFormat()));
    copy->resize(size, size, vanto::gui::IRGBAImage::kScaleGamma);
    return wxBitmap(toWxImage(*copy), 32);
}

void placeBitmap(wxMenu& menu, int position, vanto::gui::IImage& image,
                 std::vector<wxBitmap>& bitmaps) {
    const wxBitmap bitmap = menuBitmapOf(image);
    vanto::gui::win32::menuhandle::setBitmap({&menu, nullptr}, position, bitmap);
    // wxBitmap is reference counted: the vector shares the pixels with the bitmap just set and
    // keeps them alive after this function returns.
    bitmaps.push_back(bitmap);
}

}  // namespace

void setMenuItemImage(wxMenu& menu, int commandId, vanto::gui::IImage* image,
                      std::vector<wxBitmap>& bitmaps) {
    if (image == nullptr) {
        return;
    }
    wxMenu* owner = nullptr;
    if (menu.FindItem(commandId, &owner) == nullptr || owner == nullptr) {
        // The result is not needed; the cast makes a wrong kind of image raise the same error
        // whether or not the menu has the entry.
        vanto::strictCast<vanto::gui::IRGBAImage>(image);
        return;
    }
    size_t position = 0;
    // FindItem also searches sub-menus, but a position counts within one menu, so it is asked of
    // the owner, whose direct entries alone are searched.
    if (owner->FindChildItem(commandId, &position) != nullptr) {
        placeBitmap(*owner, static_cast<int>(position), *image, bitmaps);
    }
}

void setMenuItemImageByPosition(wxMenu& menu, int position, vanto::gui::IImage* image,
                                std::vector<wxBitmap>& bitmaps) {
    if (image == nullptr) {
        return;
    }
    placeBitmap(menu, position, *image, bitmaps);
}

void setMenuItemIconFromUri(wxMenu& menu, int commandId, const vanto::String& uri,
                            std::vector<wxBitmap>& bitmaps) {
    try {
        const std::u16string text = uri.toStdU16String();
        // Text with "://" is parsed as a URI; anything else, such as "/home/a.png", is taken as a
        // path of the system.
        const vanto::P<vanto::IURI> location =
            text.find(u"://") != std::u16string::npos
                ? vanto::P<vanto::IURI>(vanto::newObject<vanto::CURI>(uri))
                : vanto::getSystem()->getUriFromPath(uri);
        if (!location) {
            return;
        }
        const vanto::P<vanto::gui::IImage> image = loadImageByExtension(*location, nullptr, true);
        setMenuItemImage(menu, commandId, image.get(), bitmaps);
    } catch (const vanto::CException&) {
    }
}
