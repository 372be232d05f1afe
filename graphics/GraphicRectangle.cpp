/*
 * Draws a filled rectangle with a pen and a brush, both black unless given. The element's centre
 * and size are mapped to device coordinates and rounded to whole pixels. Rotation does not enter,
 * as painting takes the plain size. Copying and XML handle the base part first, then the pen and
 * brush.
 */
#include "graphics/GraphicRectangle.h"

#include <wx/gdicmn.h>

#include <cmath>

#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "graphics/SimpleKindsXml.h"
#include "vanto/core/Cast.h"

namespace graphics {

CGraphicRectangle::CGraphicRectangle() : m_pen(*wxBLACK_PEN), m_brush(*wxBLACK_BRUSH) {
    removeFlags(kFlagDefault | kFlagSelectable);
}

CGraphicRectangle::CGraphicRectangle(double x, double y, double width, double height,
                                     const wxPen& pen, const wxBrush& brush)
    : CGraphicRectangle() {
    // The size comes first: an element is placed by its centre, and a corner gives a centre only
    // once the size is known.
    setSizeRaw({width, height});
    setTopLeft(x, y);
    m_pen = pen;
    m_brush = brush;
}

CGraphicRectangle::CGraphicRectangle(const CRealRect& rect, const wxPen& pen, const wxBrush& brush)
    : CGraphicRectangle() {
    setSizeRaw(rect.getSize());
    setCenter(rect.getCentre());
    m_pen = pen;
    m_brush = brush;
}

vanto::P<CGraphicRectangle> CGraphicRectangle::create(const CRealRect& rect) {
    return vanto::newObject<CGraphicRectangle>(rect, *wxBLACK_PEN, *wxBLACK_BRUSH);
}

void CGraphicRectangle::paint(CPaintContext& context) {
    const CRealPoint centre = getCenter();
    const CRealPoint size = getSize();
    CRealRect r;
    transformRect(r, context.getMatrix(),
                  CRealRect::fromCentre(centre.x, centre.y, size.x, size.y));
    wxDC& dc = context.getDC();
    dc.SetPen(m_pen);
    dc.SetBrush(m_brush);
    // Position and size are rounded down separately, and one pixel is added to the size, so a very
    // thin rectangle still shows. For example, x 10.4 and width 30.2 give 10 and 31, and a height
    // of 0.5 gives 1.
    dc.DrawRectangle(toWxInt(std::floor(r.x)), toWxInt(std::floor(r.y)),
                     toWxInt(std::floor(r.width) + 1), toWxInt(std::floor(r.height) + 1));
}

vanto::P<CGraphicElement> CGraphicRectangle::clone() const {
    vanto::P<CGraphicRectangle> copy = create();
    copy->copyFrom(this);
    return copy;
}

void CGraphicRectangle::copyFrom(const vanto::IBase* object) {
    CGraphicElement::copyFrom(object);
    // An object of another kind passes on only the common part, and the pen and brush stay as they
    // are.
    if (const auto* other = vanto::interfaceCast<CGraphicRectangle>(object);
        other && other != this) {
        m_pen = other->m_pen;
        m_brush = other->m_brush;
    }
}

int CGraphicRectangle::getType() const {
    return kGraphicTypeRectangle;
}

void CGraphicRectangle::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::writeXml(node, store);
    simplexml::writeBrush(node, m_brush);
    simplexml::writePen(node, m_pen);
}

void CGraphicRectangle::readXml(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::readXml(node, store);
    simplexml::readBrush(node, m_brush);
    simplexml::readPen(node, m_pen);
}

}  // namespace graphics
