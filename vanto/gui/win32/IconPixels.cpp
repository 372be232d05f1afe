/*
 * Reads an icon into one tightly packed BGRA buffer, either by copying the pixels it holds or by
 * decoding its picture file. The buffer is sized and zeroed first, so an early return leaves a
 * transparent picture of the icon's full size.
 */
#include "vanto/gui/win32/IconPixels.h"

#include <wx/bmpbndl.h>
#include <wx/image.h>

#include "vanto/core/Cast.h"
#include "vanto/win32/Icon.h"

namespace vanto::gui::win32 {

namespace {

wxImage loadIconFile(const std::string& file, std::int32_t width, std::int32_t height) {
    // The suffix test is case-sensitive. SVG files are rasterised straight at the wanted size;
    // other formats are decoded first and rescaled only when their size differs.
    if (file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0) {
        const wxBitmapBundle bundle = wxBitmapBundle::FromSVGFile(file, wxSize(width, height));
        return bundle.IsOk() ? bundle.GetBitmap(wxSize(width, height)).ConvertToImage() : wxImage();
    }
    wxImage image;
    image.LoadFile(wxString::FromUTF8(file));
    if (image.IsOk() && (image.GetWidth() != width || image.GetHeight() != height)) {
        image.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    }
    return image;
}

}  // namespace

SIconPixels readIconPixels(const IIcon& icon) {
    const auto* systemIcon = strictCast<const vanto::win32::CIcon>(&icon);
    SIconPixels result;
    std::tie(result.width, result.height) = systemIcon->getSize();
    // Negative sizes count as 0, which gives an empty buffer instead of a huge unsigned count.
    const std::size_t count =
        static_cast<std::size_t>(std::max(result.width, 0)) * std::max(result.height, 0);
    result.bgra.assign(count * 4, 0);
    if (systemIcon->getFile().empty()) {
        const std::vector<std::uint8_t>& pixels = systemIcon->getPixels();
        // The smaller length bounds the copy: surplus source bytes are dropped and missing ones
        // stay transparent.
        std::copy_n(pixels.begin(), std::min(pixels.size(), result.bgra.size()),
                    result.bgra.begin());
        return result;
    }
    const wxImage image = loadIconFile(systemIcon->getFile(), result.width, result.height);
    if (!image.IsOk()) {
        return result;
    }
    const unsigned char* rgb = image.GetData();
    const unsigned char* alpha = image.HasAlpha() ? image.GetAlpha() : nullptr;
    for (std::size_t i = 0; i < count; ++i) {
        // wx keeps RGB and alpha in separate arrays. For i = 1, rgb bytes 5, 4 and 3 go to bgra
        // bytes 4, 5 and 6, and alpha[1] goes to byte 7; without an alpha array the pixel is
        // opaque.
        result.bgra[i * 4] = rgb[i * 3 + 2];
        result.bgra[i * 4 + 1] = rgb[i * 3 + 1];
        result.bgra[i * 4 + 2] = rgb[i * 3];
        result.bgra[i * 4 + 3] = alpha != nullptr ? alpha[i] : 255;
    }
    return result;
}

}  // namespace vanto::gui::win32
