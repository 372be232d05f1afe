#pragma once

#include <wx/pen.h>

#include "graphics/GraphicElement.h"
#include "graphics/RealPoint.h"

namespace graphics {

// A straight line from a start to an end point. The element's centre and size follow the two
// points (a line drawn to the left has a negative width); the rotation is not used. The pen
// width may be given in millimetres, which painting turns into pixels of the target.
class CGraphicLine : public CGraphicElement {
public:
    CGraphicLine();
    CGraphicLine(const CRealPoint& start, const CRealPoint& end, const wxPen& pen,
                 double penWidthMm = 0.0);
    static vanto::P<CGraphicLine> create() { return vanto::newObject<CGraphicLine>(); }

    // Centre and size from the points, then the points; notifies three times.
    void setLine(const CRealPoint& start, const CRealPoint& end);
    const CRealPoint& getStart() const { return m_start; }
    const CRealPoint& getEnd() const { return m_end; }
    wxPen getPen() const { return m_pen; }
    void setPen(const wxPen& pen) { m_pen = pen; }
    // 0: the pen's own width.
    double getPenWidthMm() const { return m_penWidthMm; }
    void setPenWidthMm(double width) { m_penWidthMm = width; }

    void transform(const CMatrix4x4& matrix) override;
    void paint(CPaintContext& context) override;
    vanto::P<CGraphicElement> clone() const override;
    void copyFrom(const vanto::IBase* object) override;
    int getType() const override;
    wxString getCustomTypeName() const override { return {}; }
    void writeXml(wxXmlNode* node, IResourceOutputStore& store) override;
    void readXml(wxXmlNode* node, IResourceInputStore& store) override;

private:
    CRealPoint m_start;
    CRealPoint m_end;
    wxPen m_pen;
    double m_penWidthMm = 0.0;
};

}  // namespace graphics
