/*
 * Keeps a line as two points and derives the element's centre and size from them. Moving,
 * transforming and copying go through setLine, which keeps the two forms in step. Painting uses
 * only the points, mapped by the context's matrix, and the pen made for the target DC.
 */
#include "graphics/GraphicLine.h"

#include <wx/gdicmn.h>

#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "graphics/SimpleKindsPainting.h"
#include "graphics/SimpleKindsXml.h"
#include "vanto/core/Cast.h"

namespace graphics {

CGraphicLine::CGraphicLine() : m_pen(*wxBLACK_PEN) {
    // The constructor with points delegates here, so its lines lose these flags too.
    removeFlags(kFlagDefault | kFlagSelectable);
}

CGraphicLine::CGraphicLine(const CRealPoint& start, const CRealPoint& end, const wxPen& pen,
                           double penWidthMm)
    : CGraphicLine() {
    setLine(start, end);
    m_pen = pen;
    m_penWidthMm = penWidthMm;
}

// From (10, 5) to (4, 9) the centre is (7, 7) and the size (-6, 4); the sign keeps the direction.
void CGraphicLine::setLine(const CRealPoint& start, const CRealPoint& end) {
    setCenter({(start.x + end.x) / 2.0, (start.y + end.y) / 2.0});
    setSizeRaw({end.x - start.x, end.y - start.y});
    m_start = start;
    m_end = end;
    // Changing the centre and size notifies while the points are still the old ones; this last
    // call lets listeners see the finished line.
    notifyChanged();
}

// Maps the end points rather than the centre and size, so a rotation or scaling in the matrix ends
// up in the points themselves.
void CGraphicLine::transform(const CMatrix4x4& matrix) {
    CRealPoint start;
    CRealPoint end;
    transformPoint(start, matrix, m_start);
    transformPoint(end, matrix, m_end);
    setLine(start, end);
}

void CGraphicLine::paint(CPaintContext& context) {
    const CMatrix4x4& matrix = context.getMatrix();
    CRealPoint start;
    CRealPoint end;
    transformPoint(start, matrix, m_start);
    transformPoint(end, matrix, m_end);
    wxDC& dc = context.getDC();
    dc.SetPen(simplepaint::penForDC(m_pen, m_penWidthMm, dc));
    dc.DrawLine(toWxInt(start.x), toWxInt(start.y), toWxInt(end.x), toWxInt(end.y));
}

vanto::P<CGraphicElement> CGraphicLine::clone() const {
    vanto::P<CGraphicLine> copy = create();
    copy->copyFrom(this);
    return copy;
}

void CGraphicLine::copyFrom(const vanto::IBase* object) {
    CGraphicElement::copyFrom(object);
    if (const auto* other = vanto::interfaceCast<CGraphicLine>(object); other && other != this) {
        m_pen = other->m_pen;
        // Goes through setLine although the base has already copied the common part, so that
        // centre, size and points agree and listeners hear of the new points.
        setLine(other->m_start, other->m_end);
        m_penWidthMm = other->m_penWidthMm;
    }
}

int CGraphicLine::getType() const {
    return kGraphicTypeLine;
}

void CGraphicLine::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::writeXml(node, store);
    simplexml::writePoint(node, wxS("start"), m_start);
    simplexml::writePoint(node, wxS("end"), m_end);
    simplexml::writePenAndWidth(node, m_pen, m_penWidthMm);
}

void CGraphicLine::readXml(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::readXml(node, store);
    simplexml::readPoint(node, wxS("start"), m_start);
    simplexml::readPoint(node, wxS("end"), m_end);
    simplexml::readPenAndWidth(node, m_pen, m_penWidthMm);
}

}  // namespace graphics
