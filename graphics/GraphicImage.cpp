#include "graphics/GraphicImage.h"

#include <wx/dc.h>
#include <wx/image.h>

namespace graphics {

vanto::P<CGraphicImage> CGraphicImage::create() {
    return vanto::newObject<CGraphicImage>();
}

void CGraphicImage::setSize(const CRealPoint& size) {
    CRealRect box = getBoundingBox();
    box.setSize(size.x, size.y);
    setBoundingBox(box);
    m_scaled = wxBitmap();
}

void CGraphicImage::setBitmap(const wxBitmap& bitmap) {
    m_bitmap = bitmap.IsOk() ? bitmap.GetSubBitmap(wxRect(bitmap.GetSize())) : wxBitmap();
    m_scaled = wxBitmap();
}

void CGraphicImage::paint(CPaintContext& context) {
    if (!m_bitmap.IsOk()) {
        return;
    }
    const wxRect target = context.toPixels(getBoundingBox());
    if (target.width <= 0 || target.height <= 0) {
        return;
    }
    if (target.GetSize() == m_bitmap.GetSize()) {
        context.getDC().DrawBitmap(m_bitmap, target.GetTopLeft(), true);
        return;
    }
    if (!m_scaled.IsOk() || m_scaled.GetSize() != target.GetSize()) {
        m_scaled = wxBitmap(
            m_bitmap.ConvertToImage().Scale(target.width, target.height, wxIMAGE_QUALITY_HIGH));
    }
    context.getDC().DrawBitmap(m_scaled, target.GetTopLeft(), true);
}

}  // namespace graphics
