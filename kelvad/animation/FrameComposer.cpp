#include "kelvad/animation/FrameComposer.h"

#include <wx/image.h>

#include "kelvad/util/ImageConversion.h"

namespace {

// Blends the picture over the opaque canvas of the same size by the picture's alpha.
void blendOver(wxImage& canvas, const wxImage& picture) {
    unsigned char* target = canvas.GetData();
    const unsigned char* colour = picture.GetData();
    const unsigned char* alpha = picture.HasAlpha() ? picture.GetAlpha() : nullptr;
    const std::size_t pixels =
        static_cast<std::size_t>(canvas.GetWidth()) * static_cast<std::size_t>(canvas.GetHeight());
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned a = alpha != nullptr ? alpha[i] : 255U;
        for (std::size_t c = 0; c < 3; ++c) {
            unsigned char& t = target[i * 3 + c];
            t = static_cast<unsigned char>((colour[i * 3 + c] * a + t * (255U - a) + 127U) / 255U);
        }
    }
}

wxImage scaled(vanto::gui::IImage& picture, std::int32_t width, std::int32_t height, bool fast) {
    wxImage image = toWxImage(picture);
    if (image.GetWidth() == width && image.GetHeight() == height) {
        return image;
    }
    return image.Scale(width, height, fast ? wxIMAGE_QUALITY_NORMAL : wxIMAGE_QUALITY_BICUBIC);
}

}  // namespace

vanto::P<vanto::gui::CRGBAImage> composeAnimationFrame(vanto::gui::IImage* background,
                                                       vanto::gui::IImage& source,
                                                       std::int32_t width, std::int32_t height,
                                                       std::uint32_t colour, bool fast) {
    if (width <= 0 || height <= 0) {
        return {};
    }
    const vanto::CSize sourceSize = source.getSize();
    if (sourceSize.width <= 0 || sourceSize.height <= 0) {
        return {};
    }
    wxImage canvas(width, height, false);
    canvas.SetRGB(wxRect(0, 0, width, height), static_cast<unsigned char>(colour),
                  static_cast<unsigned char>(colour >> 8),
                  static_cast<unsigned char>(colour >> 16));
    if (background != nullptr) {
        const vanto::CSize size = background->getSize();
        if (size.width > 0 && size.height > 0) {
            blendOver(canvas, scaled(*background, width, height, fast));
        }
    }
    blendOver(canvas, scaled(source, width, height, fast));
    return fromWxImage(canvas, vanto::gui::CRGBAPixelFormat::bgra32());
}

vanto::CRect fitFrameRect(const vanto::CRect& area, vanto::CSize frameSize) {
    if (frameSize.width <= 0 || frameSize.height <= 0) {
        return {area.x, area.y, 0, 0};
    }
    const float ratio = static_cast<float>(frameSize.height) / static_cast<float>(frameSize.width);
    vanto::CRect fitted = area;
    if (area.width > area.height) {
        fitted.width = static_cast<std::int32_t>(static_cast<float>(area.height) / ratio);
        fitted.x = ((area.x + area.width) >> 1) - fitted.width / 2;
    } else {
        fitted.height = static_cast<std::int32_t>(static_cast<float>(area.width) * ratio);
        fitted.y = ((area.y + area.height) >> 1) - fitted.height / 2;
    }
    return fitted;
}
