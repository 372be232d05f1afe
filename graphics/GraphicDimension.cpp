/*
 * Keeps a measuring line as two end points, with the base element's centre and size derived from
 * them in setPoints. Moving or scaling goes through setPoints again, which keeps both views of the
 * geometry in step and tells the listeners. Painting works from the points alone and builds the
 * ticks in device space. Copying and XML reading fill the points directly, after the base class
 * has handled its own part.
 */
#include "graphics/GraphicDimension.h"

#include <wx/gdicmn.h>

#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "graphics/SimpleKindsXml.h"
#include "vanto/core/Cast.h"

namespace graphics {

CGraphicDimension::CGraphicDimension() : m_pen(*wxBLACK_PEN) {
    removeFlags(kFlagDefault | kFlagSelectable);
}

void CGraphicDimension::setPoints(const CRealPoint& start, const CRealPoint& end) {
    setCenter({(start.x + end.x) / 2.0, (start.y + end.y) / 2.0});
    // From (2, 3) to (10, 3) the size becomes 9 by 1, so a level line still has a height of 1.
    setSizeRaw({end.x - start.x + 1.0, end.y - start.y + 1.0});
    m_start = start;
    m_end = end;
    // Comes last, so that listeners asking for the points already get the new ones.
    notifyChanged();
}

void CGraphicDimension::transform(const CMatrix4x4& matrix) {
    CRealPoint start;
    CRealPoint end;
    transformPoint(start, matrix, m_start);
    transformPoint(end, matrix, m_end);
    // Storing the points through setPoints recomputes centre and size and notifies; the base
    // class's transform is not called.
    setPoints(start, end);
}

void CGraphicDimension::paint(CPaintContext& context) {
    const CMatrix4x4& matrix = context.getMatrix();
    CRealPoint s;
    CRealPoint e;
    // The ends are mapped first and the ticks added afterwards, so the ticks follow the device's
    // axes even when the matrix turns the line.
    transformPoint(s, matrix, m_start);
    transformPoint(e, matrix, m_end);
    wxDC& dc = context.getDC();
    dc.SetPen(m_pen);
    const auto line = [&dc](double x1, double y1, double x2, double y2) {
        dc.DrawLine(toWxInt(x1), toWxInt(y1), toWxInt(x2), toWxInt(y2));
    };
    line(s.x, s.y, e.x, e.y);
    // Ticks across the ends: upright on a line that runs sideways, level on an upright one.
    if (s.x != e.x) {
        // Slanted lines land here too, since only equal device x values count as upright. At a
        // scale of 2, t is 6 and each tick spans 12 device units, centred on its end.
        const double t = 3.0 * getMatrixScaleX(matrix);
        line(s.x, s.y - t, s.x, s.y + t);
        line(e.x, e.y - t, e.x, e.y + t);
    } else {
        const double t = 3.0 * getMatrixScaleY(matrix);
        line(s.x - t, s.y, s.x + t, s.y);
        line(e.x - t, e.y, e.x + t, e.y);
    }
}

vanto::P<CGraphicElement> CGraphicDimension::clone() const {
    vanto::P<CGraphicDimension> copy = create();
    copy->copyFrom(this);
    return copy;
}

void CGraphicDimension::copyFrom(const vanto::IBase* object) {
    CGraphicElement::copyFrom(object);
    // The points and the pen come along, so that a copy measures what its source measured.
    if (const auto* other = vanto::interfaceCast<CGraphicDimension>(object);
        other && other != this) {
        m_pen = other->m_pen;
        // Assigned directly rather than through setPoints, so this step neither recomputes centre
        // and size nor notifies.
        m_start = other->m_start;
        m_end = other->m_end;
    }
}

int CGraphicDimension::getType() const {
    return kGraphicTypeDimension;
}

void CGraphicDimension::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::writeXml(node, store);
    simplexml::writePen(node, m_pen);
    simplexml::writePoint(node, wxS("start"), m_start);
    simplexml::writePoint(node, wxS("end"), m_end);
}

void CGraphicDimension::readXml(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::readXml(node, store);
    simplexml::readPen(node, m_pen);
    simplexml::readPoint(node, wxS("start"), m_start);
    simplexml::readPoint(node, wxS("end"), m_end);
}

}  // namespace graphics
