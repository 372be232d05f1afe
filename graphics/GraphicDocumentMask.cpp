#include "graphics/GraphicDocumentMask.h"

#include <wx/image.h>

#include <cmath>

#include "graphics/EffectDC.h"
#include "graphics/GraphicRectangle.h"
#include "graphics/PaintContext.h"

namespace graphics {
namespace {

// Two device rectangles of the mask are the same within this many pixels.
constexpr double kMaskRectTolerance = 0.1;

wxBitmap blackMaskBitmap(int width, int height) {
    return wxBitmap(wxImage(width, height, true), 24);
}

}  // namespace

vanto::P<CGraphicDocumentMask> CGraphicDocumentMask::create() {
    return vanto::newObject<CGraphicDocumentMask>();
}

void CGraphicDocumentMask::onElementChanged(CGraphicBase* /*element*/) {
    m_maskBitmap = wxBitmap();
}

wxBitmap& CGraphicDocumentMask::getMaskBitmap(const CPaintContext& context) {
    CRealRect box;
    transformRect(box, context.getMatrix(), getBoundingBox());
    const CRealRect rect(std::floor(box.x), std::floor(box.y), std::floor(box.width) + 1.0,
                         std::floor(box.height) + 1.0);
    const CRealRect& device = context.getDeviceArea();
    if (m_maskBitmap.IsOk() && m_maskBitmap.GetWidth() == device.width &&
        m_maskBitmap.GetHeight() == device.height &&
        m_maskRect.nearlyEquals(rect, kMaskRectTolerance)) {
        return m_maskBitmap;
    }
    m_maskBitmap = wxBitmap();
    m_maskRect = rect;
    const auto width = static_cast<int>(device.width);
    const auto height = static_cast<int>(device.height);
    if (width < 1 || height < 1) {
        return m_maskBitmap;
    }
    // The shape is painted in colour on black: black stays transparent, so an element
    // painted in pure black lets nothing through.
    wxBitmap shape = blackMaskBitmap(width, height);
    {
        TEffectDC<wxMemoryDC> dc(shape);
        CPaintContext inner = context.cloneForDC(dc, this);
        paint(inner);
    }
    m_maskBitmap = wxBitmap(width, height, 24);
    m_maskBitmap.SetMask(new wxMask(shape, wxColour(0, 0, 0)));
    return m_maskBitmap;
}

void CGraphicContainer::paintMasked(CPaintContext& context, CGraphicDocumentMask* mask) {
    if (mask == nullptr || mask->isEmpty()) {
        paint(context);
        return;
    }
    wxBitmap& layer = mask->getMaskBitmap(context);
    if (!layer.IsOk()) {
        return;
    }
    // The device's content under the document, then the document over it, drawn back
    // through the mask: outside the mask's elements the device keeps what it had.
    wxDC& device = findEffectTargetDC(context.getDC());
    {
        TEffectDC<wxMemoryDC> dc(layer);
        dc.Blit(0, 0, layer.GetWidth(), layer.GetHeight(), &device, 0, 0, wxCOPY);
        dc.continueFrom(context.getDC());
        CPaintContext inner = context.cloneForDC(dc, this);
        paint(inner);
        context.setRepaintDelay(inner.getRepaintDelay());
    }
    device.DrawBitmap(layer, 0, 0, true);
}

void CGraphicContainer::paintClipped(CPaintContext& context, const CRealRect& rect) {
    const vanto::P<CGraphicDocumentMask> mask = CGraphicDocumentMask::create();
    mask->addElement(vanto::newObject<CGraphicRectangle>(rect, *wxWHITE_PEN, *wxWHITE_BRUSH));
    paintMasked(context, mask.get());
}

}  // namespace graphics
