/*
 * Draws a line with a filled triangular head and keeps its two end points as the real geometry.
 * Centre and size are derived from these points in setLine, which transform and copyFrom also go
 * through so that the values stay in step. Painting maps the points through the context's matrix
 * first and builds the head afterwards in device pixels, which is why zooming does not change the
 * head.
 */
#include "graphics/GraphicArrow.h"

#include <wx/dc.h>

#include <array>
#include <cmath>

#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "graphics/SimpleKindsXml.h"
#include "vanto/core/Cast.h"

namespace graphics {

CGraphicArrow::CGraphicArrow() : m_pen(*wxBLACK_PEN), m_brush(*wxBLACK_BRUSH) {
    removeFlags(kFlagDefault | kFlagSelectable);
}

CGraphicArrow::CGraphicArrow(const CRealPoint& start, const CRealPoint& end, const wxPen& pen,
                             const wxBrush& brush)
    : CGraphicArrow() {
    setLine(start, end);
    m_pen = pen;
    m_brush = brush;
}

// The size keeps its sign and so the direction: from (10, 20) to (4, 50) the centre is (7, 35) and
// the size (-6, 30).
void CGraphicArrow::setLine(const CRealPoint& start, const CRealPoint& end) {
    setCenter({(start.x + end.x) / 2.0, (start.y + end.y) / 2.0});
    setSizeRaw({end.x - start.x, end.y - start.y});
    m_start = start;
    m_end = end;
    // The base setters above notify before the points are stored, so this last call is the one at
    // which listeners see the new points.
    notifyChanged();
}

// Moves the two points themselves and not the bounding rectangle, so a mirroring or turning matrix
// also turns the arrow's direction.
void CGraphicArrow::transform(const CMatrix4x4& matrix) {
    CRealPoint start;
    CRealPoint end;
    transformPoint(start, matrix, m_start);
    transformPoint(end, matrix, m_end);
    setLine(start, end);
}

void CGraphicArrow::paint(CPaintContext& context) {
    CRealPoint start;
    CRealPoint end;
    transformPoint(start, context.getMatrix(), m_start);
    transformPoint(end, context.getMatrix(), m_end);
    // Rounds down before the casts to int, which cut towards zero: -0.5 becomes -1 here, where a
    // cast alone would give 0.
    start = {std::floor(start.x), std::floor(start.y)};
    end = {std::floor(end.x), std::floor(end.y)};
    wxDC& dc = context.getDC();
    dc.SetPen(m_pen);
    dc.SetBrush(m_brush);
    dc.DrawLine(static_cast<int>(start.x), static_cast<int>(start.y), static_cast<int>(end.x),
                static_cast<int>(end.y));
    const double dx = start.x - end.x;
    const double dy = start.y - end.y;
    const double length = std::sqrt(dx * dx + dy * dy);
    // The unit vector from the tip back to the start. When both points fall on the same pixel it
    // is zero, which avoids a division by zero and lets the head shrink to the tip.
    const CRealPoint u = length < 0.0001 ? CRealPoint(0, 0) : CRealPoint(dx / length, dy / length);
    // Perpendicular to u. For a line from (0, 0) to (100, 0), u is (-1, 0) and p is (0, -1), so
    // the head's corners are (100, 0), (92, 5) and (92, -5).
    const CRealPoint p(-u.y, u.x);
    std::array<wxPoint, 3> head{
        wxPoint(static_cast<int>(end.x), static_cast<int>(end.y)),
        wxPoint(static_cast<int>(end.x + 8 * u.x - 5 * p.x),
                static_cast<int>(end.y + 8 * u.y - 5 * p.y)),
        wxPoint(static_cast<int>(end.x + 8 * u.x + 5 * p.x),
                static_cast<int>(end.y + 8 * u.y + 5 * p.y)),
    };
    dc.DrawPolygon(static_cast<int>(head.size()), head.data(), 0, 0, wxODDEVEN_RULE);
}

vanto::P<CGraphicElement> CGraphicArrow::clone() const {
    vanto::P<CGraphicArrow> copy = create();
    copy->copyFrom(this);
    return copy;
}

void CGraphicArrow::copyFrom(const vanto::IBase* object) {
    CGraphicElement::copyFrom(object);
    if (const auto* other = vanto::interfaceCast<CGraphicArrow>(object); other && other != this) {
        m_pen = other->m_pen;
        m_brush = other->m_brush;
        // Comes after pen and brush so that the listeners it notifies find the whole copy in
        // place.
        setLine(other->m_start, other->m_end);
    }
}

int CGraphicArrow::getType() const {
    return kGraphicTypeArrow;
}

void CGraphicArrow::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::writeXml(node, store);
    simplexml::writePoint(node, wxS("start"), m_start);
    simplexml::writePoint(node, wxS("end"), m_end);
    simplexml::writePen(node, m_pen);
    simplexml::writeBrush(node, m_brush);
}

// The points go straight into the fields without setLine, so this part neither notifies listeners
// nor derives centre and size from them.
void CGraphicArrow::readXml(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::readXml(node, store);
    simplexml::readPoint(node, wxS("start"), m_start);
    simplexml::readPoint(node, wxS("end"), m_end);
    simplexml::readPen(node, m_pen);
    simplexml::readBrush(node, m_brush);
}

}  // namespace graphics
