/*
 * Keeps a circle as the centre and size of its base element plus a pen, a brush and a pen width of
 * its own. Hit testing and painting both take the radius as half the width, the first in document
 * units, the second after the context's matrix. Cloning and XML each let the base class handle its
 * part first and then add the three own fields, so a new field has to be added to copying, writing
 * and reading alike.
 */
#include "graphics/GraphicCircle.h"

#include <wx/gdicmn.h>

#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "graphics/SimpleKindsPainting.h"
#include "graphics/SimpleKindsXml.h"
#include "vanto/core/Cast.h"

namespace graphics {

CGraphicCircle::CGraphicCircle() : m_pen(*wxBLACK_PEN), m_brush(*wxBLACK_BRUSH) {
    // The other constructor delegates here, so circles made either way start without these flags.
    removeFlags(kFlagDefault | kFlagSelectable);
}

CGraphicCircle::CGraphicCircle(const CRealPoint& centre, double diameter, const wxPen& pen,
                               const wxBrush& brush, double penWidthMm)
    : CGraphicCircle() {
    setSizeRaw({diameter, diameter});
    setCenter(centre);
    m_pen = pen;
    m_brush = brush;
    m_penWidthMm = penWidthMm;
}

bool CGraphicCircle::contains(double x, double y) const {
    // With centre (0, 0) and diameter 10, (3, 3) is about 4.24 away and hits, while (3, 4) is
    // exactly 5 away and misses. The pen's width plays no part.
    return getCenter().subtract({x, y}).length() < getSize().x * 0.5;
}

void CGraphicCircle::paint(CPaintContext& context) {
    const CRealPoint centre = getCenter();
    const CRealPoint size = getSize();
    CRealRect r;
    // The whole box goes through the matrix, so position and radius both come out in device units.
    transformRect(r, context.getMatrix(),
                  CRealRect::fromCentre(centre.x, centre.y, size.x, size.y));
    const CRealPoint middle = r.getCentre();
    wxDC& dc = context.getDC();
    dc.SetPen(simplepaint::penForDC(m_pen, m_penWidthMm, dc));
    dc.SetBrush(m_brush);
    // Only the transformed width sets the radius; the height is not consulted.
    dc.DrawCircle(toWxInt(middle.x), toWxInt(middle.y), toWxInt(r.width * 0.5));
}

vanto::P<CGraphicElement> CGraphicCircle::clone() const {
    vanto::P<CGraphicCircle> copy = create();
    copy->copyFrom(this);
    return copy;
}

void CGraphicCircle::copyFrom(const vanto::IBase* object) {
    CGraphicElement::copyFrom(object);
    // When the cast yields nothing, only the base part has been copied, and pen and brush stay as
    // they were.
    if (const auto* other = vanto::interfaceCast<CGraphicCircle>(object); other && other != this) {
        m_pen = other->m_pen;
        m_brush = other->m_brush;
        m_penWidthMm = other->m_penWidthMm;
    }
}

int CGraphicCircle::getType() const {
    return kGraphicTypeCircle;
}

void CGraphicCircle::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::writeXml(node, store);
    simplexml::writeBrush(node, m_brush);
    simplexml::writePenAndWidth(node, m_pen, m_penWidthMm);
}

void CGraphicCircle::readXml(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::readXml(node, store);
    simplexml::readBrush(node, m_brush);
    simplexml::readPenAndWidth(node, m_pen, m_penWidthMm);
}

}  // namespace graphics
