#pragma once

#include <wx/pen.h>

#include "graphics/GraphicElement.h"
#include "graphics/RealPoint.h"

namespace graphics {

// An invisible anchor of no size (the outlines of free forms are made of them).
class CGraphicPoint : public CGraphicElement {
public:
    CGraphicPoint();
    explicit CGraphicPoint(const CRealPoint& centre);
    static vanto::P<CGraphicPoint> create() { return vanto::newObject<CGraphicPoint>(); }

    wxPen getPen() const { return m_pen; }
    void setPen(const wxPen& pen) { m_pen = pen; }
    // A number kept for the kind's users.
    int getValue() const { return m_value; }
    void setValue(int value) { m_value = value; }

    vanto::P<CGraphicElement> clone() const override;
    int getType() const override;
    wxString getCustomTypeName() const override { return {}; }

private:
    wxPen m_pen;
    int m_value = 0;
};

}  // namespace graphics
