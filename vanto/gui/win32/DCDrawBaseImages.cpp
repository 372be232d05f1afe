#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/image.h>

#include <vector>

#include "vanto/data/ImageBlending.h"
#include "vanto/gui/Image.h"
#include "vanto/gui/PixelFormat.h"
#include "vanto/gui/ScalingImageScan.h"
#include "vanto/gui/win32/DCDrawBase.h"
#include "vanto/gui/win32/IconPixels.h"
#include "vanto/gui/win32/PangoHolders.h"

namespace vanto::gui::win32 {

namespace {

// 32 bits, red at 16, green at 8, blue at 0, no alpha: the format opaque images go out in.
const CRGBAPixelFormat& opaqueFormat() {
    static const P<CRGBAPixelFormat> format =
        newObject<CRGBAPixelFormat>(32, 8, 16, 8, 8, 8, 0, 0, 24);
    return *format;
}

const CRGBAPixelFormat& alphaFormat() {
    static const P<CRGBAPixelFormat> format =
        newObject<CRGBAPixelFormat>(CRGBAPixelFormat::bgra32());
    return *format;
}

// Rows of premultiplied pixels, the way the compositing of the DC takes them: each colour
// channel is scaled by the opacity factor of the alpha, which is the pixel's own at full
// opacity and trunc(alpha × opacity) otherwise.
class CPremultipliedRows {
public:
    CPremultipliedRows(std::int32_t width, std::int32_t height)
        : m_width(width), m_pixels(static_cast<std::size_t>(width) * height * 4) {}

    void addRow(std::int32_t row, const std::uint8_t* bgra, std::int32_t alpha, double opacity) {
        const COpacityFactorTable& factors = COpacityFactorTable::get();
        std::uint8_t* out = m_pixels.data() + static_cast<std::size_t>(row) * m_width * 4;
        for (std::int32_t x = 0; x < m_width; ++x, bgra += 4, out += 4) {
            const std::uint32_t a =
                alpha == 255 ? bgra[3] : static_cast<std::uint32_t>(bgra[3] * opacity);
            const std::uint32_t f = factors[a];
            out[0] = static_cast<std::uint8_t>((bgra[0] * f) >> 16);
            out[1] = static_cast<std::uint8_t>((bgra[1] * f) >> 16);
            out[2] = static_cast<std::uint8_t>((bgra[2] * f) >> 16);
            out[3] = static_cast<std::uint8_t>(a);
        }
    }

    void addOpaqueRow(std::int32_t row, const std::uint8_t* pixels) {
        std::copy_n(pixels, static_cast<std::size_t>(m_width) * 4,
                    m_pixels.data() + static_cast<std::size_t>(row) * m_width * 4);
    }

    const std::uint8_t* data() const { return m_pixels.data(); }
    std::int32_t stride() const { return m_width * 4; }

private:
    std::int32_t m_width;
    std::vector<std::uint8_t> m_pixels;
};

}  // namespace

void CDCDrawBase::paintDevicePixels(const std::uint8_t* pixels, std::int32_t stride,
                                    const CRect& device, bool opaque) {
    if (device.width <= 0 || device.height <= 0) {
        return;
    }
    if (m_cairo != nullptr) {
        const CCairoSurfacePtr source(cairo_image_surface_create_for_data(
            const_cast<std::uint8_t*>(pixels), opaque ? CAIRO_FORMAT_RGB24 : CAIRO_FORMAT_ARGB32,
            device.width, device.height, stride));
        cairo_save(m_cairo);
        cairo_set_operator(m_cairo, CAIRO_OPERATOR_OVER);
        cairo_set_source_surface(m_cairo, source.get(), device.x, device.y);
        cairo_rectangle(m_cairo, device.x, device.y, device.width, device.height);
        cairo_fill(m_cairo);
        cairo_restore(m_cairo);
        return;
    }
    // A DC without cairo takes straight colour with alpha.
    wxImage image(device.width, device.height);
    image.InitAlpha();
    for (std::int32_t y = 0; y < device.height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * stride;
        for (std::int32_t x = 0; x < device.width; ++x, row += 4) {
            const std::uint8_t a = opaque ? 255 : row[3];
            const auto unmultiply = [a](std::uint8_t c) {
                return a == 0 ? std::uint8_t{0}
                              : static_cast<std::uint8_t>(std::min(255, c * 255 / a));
            };
            image.SetRGB(x, y, unmultiply(row[2]), unmultiply(row[1]), unmultiply(row[0]));
            image.SetAlpha(x, y, a);
        }
    }
    m_dc->DrawBitmap(wxBitmap(image), device.x, device.y, true);
}

void CDCDrawBase::drawImage(CPoint p, IImage& image, const CRect* source, bool) {
    if (m_alpha == 0) {
        return;
    }
    const CSize imageSize = image.getSize();
    CRect src = source != nullptr ? *source : CRect{0, 0, imageSize.width, imageSize.height};
    const CRect clip = getClipRect();
    if (clip.width <= 0 || clip.height <= 0) {
        return;
    }
    const CRect dest = CRect{p.x, p.y, src.width, src.height}.intersect(clip);
    if (dest.width <= 0 || dest.height <= 0) {
        return;
    }
    src = {src.x + dest.x - p.x, src.y + dest.y - p.y, dest.width, dest.height};
    const CRect device{dest.x + m_originX, dest.y + m_originY, dest.width, dest.height};
    const bool opaque = image.isOpaque() && m_alpha == 255;
    P<IImageScan> scan =
        image.createScan(opaque ? opaqueFormat() : alphaFormat(), &src, false, nullptr);
    CPremultipliedRows rows(dest.width, dest.height);
    for (std::int32_t row = 0; row < dest.height && scan->nextLine(); ++row) {
        if (opaque) {
            rows.addOpaqueRow(row, scan->getLine(0));
        } else {
            rows.addRow(row, scan->getLine(0), m_alpha, m_effectiveOpacity);
        }
    }
    paintDevicePixels(rows.data(), rows.stride(), device, opaque);
}

void CDCDrawBase::drawImageScaled(const CRect& d, IImage& image, const CRect* source, bool) {
    if (m_alpha == 0) {
        return;
    }
    const CSize imageSize = image.getSize();
    const CRect src = source != nullptr ? *source : CRect{0, 0, imageSize.width, imageSize.height};
    if (src.width == d.width && src.height == d.height) {
        drawImage({d.x, d.y}, image, &src, false);
        return;
    }
    const CRect clip = getClipRect();
    if (clip.width <= 0 || clip.height <= 0 || d.width <= 0 || d.height <= 0) {
        return;
    }
    const CRect visible = d.intersect(clip);
    if (visible.width <= 0 || visible.height <= 0) {
        return;
    }
    const bool opaque = image.isOpaque() && m_alpha == 255;
    P<IImageScan> scan =
        image.createScan(opaque ? opaqueFormat() : alphaFormat(), &src, false, nullptr);
    const P<CScalingImageScan> scaled =
        newObject<CScalingImageScan>(scan.get(), CSize{d.width, d.height});
    CPremultipliedRows rows(d.width, d.height);
    for (std::int32_t row = 0; row < d.height && scaled->nextLine(); ++row) {
        if (opaque) {
            rows.addOpaqueRow(row, scaled->getLine(0));
        } else {
            rows.addRow(row, scaled->getLine(0), m_alpha, m_effectiveOpacity);
        }
    }
    paintDevicePixels(rows.data(), rows.stride(),
                      {d.x + m_originX, d.y + m_originY, d.width, d.height}, opaque);
}

void CDCDrawBase::drawIcon(CPoint p, IIcon& icon) {
    if (m_alpha == 0) {
        return;
    }
    const auto [width, height] = icon.getSize();
    const CRect r{p.x, p.y, width, height};
    if (canDrawDirectly(r)) {
        CDCDrawBase::drawIconTranslucent(p, icon);
        afterDirectDraw(r);
    } else {
        drawIconTranslucent(p, icon);
    }
}

void CDCDrawBase::drawIconTranslucent(CPoint p, IIcon& icon) {
    // Icons are drawn at full opacity whatever the opacity above zero.
    const SIconPixels pixels = readIconPixels(icon);
    CPremultipliedRows rows(pixels.width, pixels.height);
    for (std::int32_t row = 0; row < pixels.height; ++row) {
        rows.addRow(row, pixels.bgra.data() + static_cast<std::size_t>(row) * pixels.width * 4, 255,
                    1.0);
    }
    paintDevicePixels(rows.data(), rows.stride(),
                      {p.x + m_originX, p.y + m_originY, pixels.width, pixels.height}, false);
}

}  // namespace vanto::gui::win32
