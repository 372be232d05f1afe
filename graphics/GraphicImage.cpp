/*
 * Draws a bitmap stretched over the element's bounding rectangle in device pixels. The source
 * bitmap stays unscaled, and paint derives a second one from it whenever the target size changes.
 * Setting the size, setting the bitmap or copying from another image drops that second bitmap, and
 * the next paint that needs it makes it again.
 */
#include "graphics/GraphicImage.h"

#include <wx/dc.h>
#include <wx/image.h>

#include "graphics/GraphicTypes.h"
#include "graphics/PaintContext.h"
#include "vanto/core/Cast.h"

namespace graphics {

vanto::P<CGraphicImage> CGraphicImage::create() {
    return vanto::newObject<CGraphicImage>();
}

void CGraphicImage::setSizeRaw(const CRealPoint& size) {
    m_scaled = wxBitmap();
    CGraphicElement::setSizeRaw(size);
}

void CGraphicImage::setBitmap(const wxBitmap& bitmap) {
    // wxBitmap copies share their pixels, so taking the full-size sub-bitmap is what makes a copy
    // of its own.
    m_bitmap = bitmap.IsOk() ? bitmap.GetSubBitmap(wxRect(bitmap.GetSize())) : wxBitmap();
    // The cache test in paint compares sizes only and would go on showing the old picture at an
    // unchanged size.
    m_scaled = wxBitmap();
    invalidateHitMask();
}

void CGraphicImage::paint(CPaintContext& context) {
    if (!m_bitmap.IsOk()) {
        return;
    }
    wxDC& dc = context.getDC();
    const wxRect target = context.toPixels(getBoundingRect());
    if (target.width <= 0 || target.height <= 0) {
        return;
    }
    if (target.GetSize() == m_bitmap.GetSize()) {
        dc.DrawBitmap(m_bitmap, target.GetTopLeft(), true);
        return;
    }
    if (!m_scaled.IsOk() || m_scaled.GetSize() != target.GetSize()) {
        m_scaled = wxBitmap(
            m_bitmap.ConvertToImage().Scale(target.width, target.height, wxIMAGE_QUALITY_HIGH));
    }
    dc.DrawBitmap(m_scaled, target.GetTopLeft(), true);
}

vanto::P<CGraphicElement> CGraphicImage::clone() const {
    vanto::P<CGraphicImage> copy = create();
    copy->copyFrom(this);
    return copy;
}

void CGraphicImage::copyFrom(const vanto::IBase* object) {
    CGraphicElement::copyFrom(object);
    if (const auto* other = vanto::interfaceCast<CGraphicImage>(object); other && other != this) {
        m_bitmap = other->m_bitmap;
        m_scaled = wxBitmap();
    }
}

int CGraphicImage::getType() const {
    return kGraphicTypeImage;
}

}  // namespace graphics
