#include "vanto/gui/win32/DIBDraw.h"

#include <wx/dcgraph.h>
#include <wx/graphics.h>

#include "vanto/gui/ImageBlend.h"
#include "vanto/gui/PixelFormat.h"
#include "vanto/gui/ScalingImageScan.h"

namespace vanto::gui::win32 {

CDIBDraw::CDIBDraw(CSize size) : m_width(size.width), m_height(size.height) {
    m_bitmap = newObject<CWin32Bitmap>(size.width, size.height);
    const SBitmapHandle& pixels = m_bitmap->getHandle();
    m_image = newObject<CRGBAImage>(pixels.pixels, size, CRGBAPixelFormat::bgra32(), pixels.stride,
                                    false);
    m_image->fill(CColor(0), 1.0);
    m_image->setUserData(m_bitmap.get());
    // cairo's 32-bit pixels have the same byte order; they are premultiplied, which equals
    // straight colour wherever the surface is opaque, the only case cairo draws in.
    m_surface.reset(cairo_image_surface_create_for_data(pixels.pixels, CAIRO_FORMAT_ARGB32, m_width,
                                                        m_height, pixels.stride));
    m_cairo.reset(cairo_create(m_surface.get()));
    wxGraphicsContext* graphics =
        wxGraphicsRenderer::GetCairoRenderer()->CreateContextFromNativeContext(m_cairo.get());
    attachDC(new wxGCDC(graphics), nullptr, true);
}

CDIBDraw::~CDIBDraw() {
    detachDC();
}

P<CDIBDraw> newDIBDraw(CSize size) {
    return newObject<CDIBDraw>(size);
}

P<IImage> CDIBDraw::getImage() {
    return getRGBAImage();
}

P<IRGBAImage> CDIBDraw::getRGBAImage() {
    beginPixelAccess();
    return m_image;
}

void CDIBDraw::beginPixelAccess() {
    cairo_surface_flush(m_surface.get());
}

void CDIBDraw::endPixelAccess() {
    cairo_surface_mark_dirty(m_surface.get());
}

bool CDIBDraw::canDrawDirectly(const CRect&) {
    return m_image->isOpaque() && getAlpha() == 255;
}

void CDIBDraw::afterDirectDraw(const CRect& rect) {
    const CPoint origin = getOrigin();
    const CRect device =
        CRect{rect.x + origin.x, rect.y + origin.y, rect.width, rect.height}.intersect(
            deviceBounds());
    if (device.width <= 0 || device.height <= 0) {
        return;
    }
    beginPixelAccess();
    std::uint8_t* first = m_image->getFirstRow();
    for (std::int32_t y = device.y; y < device.y + device.height; ++y) {
        std::uint8_t* pixel = first + static_cast<std::size_t>(y) * m_width * 4 + device.x * 4;
        for (std::int32_t x = 0; x < device.width; ++x, pixel += 4) {
            pixel[3] = 255;
        }
    }
    endPixelAccess();
}

void CDIBDraw::drawImage(CPoint p, IImage& image, const CRect* source, bool) {
    if (getAlpha() == 0) {
        return;
    }
    const CSize imageSize = image.getSize();
    CRect src = source != nullptr ? *source : CRect{0, 0, imageSize.width, imageSize.height};
    const CRect& clip = getDeviceClipRect();
    if (clip.width <= 0 || clip.height <= 0) {
        return;
    }
    const CPoint origin = getOrigin();
    const CRect wanted{p.x + origin.x, p.y + origin.y, src.width, src.height};
    const CRect dest = wanted.intersect(clip);
    if (dest.width <= 0 || dest.height <= 0) {
        return;
    }
    src = {src.x + dest.x - wanted.x, src.y + dest.y - wanted.y, dest.width, dest.height};
    P<IImageScan> scan = image.createScan(CRGBAPixelFormat::bgra32(), &src, false, nullptr);
    const bool sourceOpaque = image.isOpaque();
    beginPixelAccess();
    std::uint8_t* target =
        m_image->getFirstRow() + static_cast<std::size_t>(dest.y) * m_width * 4 + dest.x * 4;
    if (isLayer()) {
        blendScanIntoLayer(target, *scan, 0, dest.width, dest.height);
    } else {
        blendImageScan(target, m_width * 4, *scan, 0, dest.width, dest.height,
                       getEffectiveOpacity(), m_image->isOpaque(), sourceOpaque);
    }
    endPixelAccess();
}

void CDIBDraw::drawImageScaled(const CRect& d, IImage& image, const CRect* source, bool) {
    if (getAlpha() == 0) {
        return;
    }
    const CSize imageSize = image.getSize();
    const CRect src = source != nullptr ? *source : CRect{0, 0, imageSize.width, imageSize.height};
    if (src.width == d.width && src.height == d.height) {
        drawImage({d.x, d.y}, image, &src, false);
        return;
    }
    const CRect& clip = getDeviceClipRect();
    if (clip.width <= 0 || clip.height <= 0 || d.width <= 0 || d.height <= 0) {
        return;
    }
    const CPoint origin = getOrigin();
    const CRect full{d.x + origin.x, d.y + origin.y, d.width, d.height};
    const CRect visible = full.intersect(clip);
    if (visible.width <= 0 || visible.height <= 0) {
        return;
    }
    P<IImageScan> scan = image.createScan(CRGBAPixelFormat::bgra32(), &src, false, nullptr);
    const P<CScalingImageScan> scaled =
        newObject<CScalingImageScan>(scan.get(), CSize{d.width, d.height});
    if (visible.y > full.y) {
        scaled->skipLines(visible.y - full.y);
    }
    const bool sourceOpaque = image.isOpaque();
    beginPixelAccess();
    std::uint8_t* target =
        m_image->getFirstRow() + static_cast<std::size_t>(visible.y) * m_width * 4 + visible.x * 4;
    if (isLayer()) {
        blendScanIntoLayer(target, *scaled, visible.x - full.x, visible.width, visible.height);
    } else {
        blendImageScan(target, m_width * 4, *scaled, visible.x - full.x, visible.width,
                       visible.height, getEffectiveOpacity(), m_image->isOpaque(), sourceOpaque);
    }
    endPixelAccess();
}

}  // namespace vanto::gui::win32
