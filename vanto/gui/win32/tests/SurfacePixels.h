#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "vanto/gui/RGBAImage.h"
#include "vanto/gui/win32/DIBDraw.h"

namespace vanto::gui::win32 {

// One pixel as its bytes blue, green, red, alpha.
using Bgra = std::array<std::uint8_t, 4>;

inline Bgra pixelAt(CDIBDraw& surface, std::int32_t x, std::int32_t y) {
    const P<IRGBAImage> image = surface.getRGBAImage();
    const std::uint8_t* p = image->getFirstRow() + y * image->getStride() + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

inline std::vector<std::uint8_t> allPixels(CDIBDraw& surface) {
    const P<IRGBAImage> image = surface.getRGBAImage();
    return {image->getData(), image->getData() + image->getDataSize()};
}

inline std::string describe(const Bgra& p) {
    return "(b " + std::to_string(p[0]) + ", g " + std::to_string(p[1]) + ", r " +
           std::to_string(p[2]) + ", a " + std::to_string(p[3]) + ")";
}

// A surface of the size filled with the colour (0x00BBGGRR) at full opacity.
inline P<CDIBDraw> filledSurface(CSize size, CColor colour) {
    P<CDIBDraw> surface = newDIBDraw(size);
    surface->setTextColor(colour);
    surface->fillRect({0, 0, size.width, size.height});
    return surface;
}

// An image of straight BGRA pixels computed per pixel.
inline P<CRGBAImage> makeImage(CSize size,
                               const std::function<Bgra(std::int32_t, std::int32_t)>& at) {
    P<CRGBAImage> image = newObject<CRGBAImage>(size, CRGBAPixelFormat::bgra32());
    for (std::int32_t y = 0; y < size.height; ++y) {
        for (std::int32_t x = 0; x < size.width; ++x) {
            const Bgra p = at(x, y);
            std::copy(p.begin(), p.end(), image->getFirstRow() + y * image->getStride() + x * 4);
        }
    }
    image->updateOpacity();
    return image;
}

}  // namespace vanto::gui::win32

#include <wx/image.h>

namespace vanto::gui::win32 {

// The surface's pixels as a wx image (alpha dropped: the surfaces shown are opaque).
inline wxImage toWxImage(CDIBDraw& surface) {
    const P<IRGBAImage> image = surface.getRGBAImage();
    const CSize size = image->getSize();
    wxImage result(size.width, size.height);
    for (std::int32_t y = 0; y < size.height; ++y) {
        const std::uint8_t* p = image->getFirstRow() + y * image->getStride();
        for (std::int32_t x = 0; x < size.width; ++x, p += 4) {
            result.SetRGB(x, y, p[2], p[1], p[0]);
        }
    }
    return result;
}

}  // namespace vanto::gui::win32
