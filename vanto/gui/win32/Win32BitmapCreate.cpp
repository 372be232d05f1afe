#include <cstring>

#include "vanto/core/Cast.h"
#include "vanto/gui/win32/DIBDraw.h"
#include "vanto/gui/win32/Win32Bitmap.h"

namespace vanto::gui::win32 {

namespace {

// A surface of the size whose pixels are all transparent black.
P<CDIBDraw> transparentSurface(CSize size) {
    P<CDIBDraw> surface = newDIBDraw(size);
    P<IRGBAImage> image = surface->getRGBAImage();
    std::memset(image->getData(), 0, image->getDataSize());
    image->setOpaque(false);
    return surface;
}

P<CWin32Bitmap> takeBitmap(const P<CDIBDraw>& surface) {
    return P<CWin32Bitmap>(strictCast<CWin32Bitmap>(surface->getBitmap()));
}

}  // namespace

P<CWin32Bitmap> createWin32Bitmap(IIcon& icon) {
    const auto [width, height] = icon.getSize();
    P<CDIBDraw> surface = transparentSurface({width, height});
    surface->drawIcon({0, 0}, icon);
    return takeBitmap(surface);
}

P<CWin32Bitmap> createWin32Bitmap(IImage& image) {
    P<CDIBDraw> surface = transparentSurface(image.getSize());
    surface->drawImage({0, 0}, image, nullptr, false);
    return takeBitmap(surface);
}

}  // namespace vanto::gui::win32
