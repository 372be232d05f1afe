/*
 * Maps line ends through the matrix the object holds and passes the result to the wx DC as whole
 * pixels. The derived class begins with an identity matrix and replaces it at the end of its
 * constructor with one composed from context, frame, element and source.
 */
#include "graphics/PaintMatrixDC.h"

#include <wx/dc.h>

#include <cmath>

#include "graphics/GraphicElement.h"
#include "graphics/TransformStack.h"

namespace graphics {
namespace {

int paintMatrixPixelOf(double value) {
    // Flooring keeps pixel steps even across zero: -0.5 becomes -1, where a plain cast would give
    // 0.
    return static_cast<int>(std::floor(value));
}

}  // namespace

void CPaintMatrixDC::drawLine(double x1, double y1, double x2, double y2) {
    CRealPoint from;
    CRealPoint to;
    transformPoint(from, m_matrix, CRealPoint(x1, y1));
    transformPoint(to, m_matrix, CRealPoint(x2, y2));
    m_dc.DrawLine(paintMatrixPixelOf(from.x), paintMatrixPixelOf(from.y), paintMatrixPixelOf(to.x),
                  paintMatrixPixelOf(to.y));
}

void CPaintMatrixDC::setPen(const wxPen& pen) {
    m_dc.SetPen(pen);
}

void CPaintMatrixDC::setBrush(const wxBrush& brush) {
    m_dc.SetBrush(brush);
}

CPaintToDC::CPaintToDC(wxDC& dc, const CMatrix4x4& contextMatrix, const CGraphicElement& element,
                       const CRealRect& frame, const CRealRect& source)
    : CPaintMatrixDC(dc, makeIdentityMatrix()) {
    // Pushed in the reverse of the order in which a point meets them: the shift by the source
    // centre acts first, the context matrix last.
    CTransformStack stack;
    stack.pushTransform(contextMatrix);
    stack.pushTransform(makeTranslationMatrixFromPoint(frame.getCentre()));
    stack.pushTransform(makeRotationMatrix(element.getRotation() * 0.017453292519943295));
    stack.pushTransform(
        makeScaleMatrix(element.getState(1) ? -1.0 : 1.0, element.getState(0) ? -1.0 : 1.0));
    const CRealPoint centre = source.getCentre();
    stack.pushTransform(makeTranslationMatrix(-centre.x, -centre.y));
    setMatrix(stack.getCurrent());
}

}  // namespace graphics
