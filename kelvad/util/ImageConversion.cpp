/*
 * Both directions pass through an intermediate image with red, green, blue, alpha bytes, so the
 * copying loops deal with one layout only. wx keeps colour and alpha in two separate planes
 * without padding, while the framework image interleaves four bytes per pixel and has a stride, so
 * the loops split or join the bytes pixel by pixel.
 */
#include "kelvad/util/ImageConversion.h"

#include <cstring>

namespace {

// Bytes red, green, blue, alpha: the order of wx's colour and alpha planes.
const vanto::gui::CRGBAPixelFormat& rgbaFormat() {
    static const vanto::gui::CRGBAPixelFormat format = vanto::gui::CRGBAPixelFormat::rgba32();
    return format;
}

}  // namespace

wxImage toWxImage(vanto::gui::IImage& image) {
    const auto pixels = vanto::newObject<vanto::gui::CRGBAImage>(image, rgbaFormat());
    const vanto::CSize size = pixels->getSize();
    // The false skips clearing the pixels; the loops below write every colour and alpha byte.
    wxImage result(size.width, size.height, false);
    result.InitAlpha();
    unsigned char* rgb = result.GetData();
    unsigned char* alpha = result.GetAlpha();
    for (int y = 0; y < size.height; ++y) {
        const std::uint8_t* row =
            pixels->getFirstRow() + static_cast<std::ptrdiff_t>(y) * pixels->getStride();
        for (int x = 0; x < size.width; ++x) {
            // Pixel number in the unpadded planes: x 5, y 2 at width 100 gives 205, so colour
            // starts at byte 615 and alpha is byte 205.
            const std::size_t at = static_cast<std::size_t>(y) * size.width + x;
            rgb[at * 3] = row[x * 4];
            rgb[at * 3 + 1] = row[x * 4 + 1];
            rgb[at * 3 + 2] = row[x * 4 + 2];
            alpha[at] = row[x * 4 + 3];
        }
    }
    return result;
}

vanto::P<vanto::gui::CRGBAImage> fromWxImage(const wxImage& image,
                                             const vanto::gui::CRGBAPixelFormat& format) {
    const vanto::CSize size{image.GetWidth(), image.GetHeight()};
    const auto rgba = vanto::newObject<vanto::gui::CRGBAImage>(size, rgbaFormat());
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    for (int y = 0; y < size.height; ++y) {
        std::uint8_t* row =
            rgba->getFirstRow() + static_cast<std::ptrdiff_t>(y) * rgba->getStride();
        for (int x = 0; x < size.width; ++x) {
            const std::size_t at = static_cast<std::size_t>(y) * size.width + x;
            row[x * 4] = rgb[at * 3];
            row[x * 4 + 1] = rgb[at * 3 + 1];
            row[x * 4 + 2] = rgb[at * 3 + 2];
            row[x * 4 + 3] = alpha != nullptr ? alpha[at] : 255;
        }
    }
    // The loops write alpha straight into memory, so the opacity is refreshed after them and
    // before the image is returned or copied.
    rgba->updateOpacity();
    if (format.equals(&rgbaFormat())) {
        return rgba;
    }
    return vanto::newObject<vanto::gui::CRGBAImage>(*rgba, format);
}
