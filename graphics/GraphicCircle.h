#pragma once

#include <wx/brush.h>
#include <wx/pen.h>

#include "graphics/GraphicElement.h"
#include "graphics/RealPoint.h"

namespace graphics {

// A circle whose diameter is the element's width (its height is kept equal), drawn with a pen
// and filled with a brush; the pen width may be given in millimetres.
class CGraphicCircle : public CGraphicElement {
public:
    CGraphicCircle();
    CGraphicCircle(const CRealPoint& centre, double diameter, const wxPen& pen,
                   const wxBrush& brush, double penWidthMm = 0.0);
    static vanto::P<CGraphicCircle> create() { return vanto::newObject<CGraphicCircle>(); }

    wxPen getPen() const { return m_pen; }
    void setPen(const wxPen& pen) { m_pen = pen; }
    wxBrush getBrush() const { return m_brush; }
    void setBrush(const wxBrush& brush) { m_brush = brush; }
    double getPenWidthMm() const { return m_penWidthMm; }
    void setPenWidthMm(double width) { m_penWidthMm = width; }

    // Closer to the centre than half the width: a point on the rim is outside.
    bool contains(double x, double y) const override;
    void paint(CPaintContext& context) override;
    vanto::P<CGraphicElement> clone() const override;
    void copyFrom(const vanto::IBase* object) override;
    int getType() const override;
    wxString getCustomTypeName() const override { return {}; }
    void writeXml(wxXmlNode* node, IResourceOutputStore& store) override;
    void readXml(wxXmlNode* node, IResourceInputStore& store) override;

private:
    wxPen m_pen;
    wxBrush m_brush;
    double m_penWidthMm = 0.0;
};

}  // namespace graphics
