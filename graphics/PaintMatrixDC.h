#pragma once

#include <wx/brush.h>
#include <wx/pen.h>

#include "graphics/Matrix4x4.h"
#include "graphics/RealRect.h"
#include "vanto/core/Object.h"

class wxDC;

namespace graphics {

class CGraphicElement;

// Draws lines on a DC (not owned) through a 4x4 matrix from the caller's coordinates to device
// pixels. Lives for one painting call.
class CPaintMatrixDC : public vanto::CObject {
public:
    CPaintMatrixDC(wxDC& dc, const CMatrix4x4& matrix) : m_matrix(matrix), m_dc(dc) {}

    // Both ends transformed, each coordinate floored to a whole pixel.
    void drawLine(double x1, double y1, double x2, double y2);
    CMatrix4x4 getMatrix() const { return m_matrix; }
    void setPen(const wxPen& pen);
    void setBrush(const wxBrush& brush);

protected:
    void setMatrix(const CMatrix4x4& matrix) { m_matrix = matrix; }

private:
    CMatrix4x4 m_matrix;
    wxDC& m_dc;
};

// The matrix DC whose matrix maps an element's own coordinates onto its place on the device:
// the source rectangle's centre moves to the origin, is mirrored ("mirror-y" reverses x,
// "mirror-x" reverses y), rotated by the element's rotation, moved to the frame's centre and
// mapped by the paint context's matrix. The source is not scaled to the frame.
class CPaintToDC : public CPaintMatrixDC {
public:
    CPaintToDC(wxDC& dc, const CMatrix4x4& contextMatrix, const CGraphicElement& element,
               const CRealRect& frame, const CRealRect& source);
};

}  // namespace graphics
