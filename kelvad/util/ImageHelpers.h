#pragma once
// Pictures the main program's pages share: the disc picture of the rip pages, icons made from
// skin images, image loading by extension, icons of the icon factory and of the shell, and
// resizing. Skin images come from the application (UtilHost.h). GUI thread.

#include <cstdint>
#include <string>

#include <wx/icon.h>

#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/RGBAImage.h"

// The empty disc ("disc_empty") on the control skin's colour 2 (the button face without a
// control skin), the cover picture scaled into (32, 4, 218, 218) when one loads, and the
// shine ("disc_shine") on top; null when the skin has no "disc_empty". A cover that cannot be
// loaded is left out.
vanto::P<vanto::gui::IImage> discPreviewImage(const std::u16string& coverPath);
// An icon with alpha of the skin image; an icon that is not IsOk() when the image is missing.
wxIcon skinIconFromImage(const std::u16string& name);
// The image the image manager loads for the URI (the loader by extension first); raises the
// manager's error when none loads.
vanto::P<vanto::gui::IImage> loadImageByExtension(const vanto::IURI& uri,
                                                  vanto::IValueList* options, bool flag);
// The icon of the URI at width x height as an image; raises CError when the factory has none.
vanto::P<vanto::gui::IImage> iconFromFactory(const vanto::IURI& iconUri, std::int32_t width,
                                             std::int32_t height);
// What the shell tells of a file's icon: the URI of an icon, or else its index in the system
// image list (-1: none).
struct SShellIconInfo {
    vanto::P<vanto::IURI> icon;
    std::int32_t systemIndex = -1;
};
// The 16 x 16 image of the icon; null when the record names none.
vanto::P<vanto::gui::IImage> shellIconImage16(const SShellIconInfo& info);
// A new image of width x height in the source's 32-bit layout (blue, green, red, alpha
// bytes), scaled by wx: fast at normal quality, else bicubic.
vanto::P<vanto::gui::CRGBAImage> resizeImage(vanto::gui::IImage& image, std::int32_t width,
                                             std::int32_t height, bool fast);
