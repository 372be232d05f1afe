#pragma once

#include <wx/brush.h>
#include <wx/pen.h>

#include "graphics/GraphicElement.h"
#include "graphics/RealPoint.h"

namespace graphics {

// A line from a start point to a tip with a filled head 8 device pixels long and 10 wide at
// every zoom. Points, pen and brush go with copies and into the XML (children "start", "end",
// "pen", "brush"); files without them read with the points at (0, 0) and black.
class CGraphicArrow : public CGraphicElement {
public:
    CGraphicArrow();
    CGraphicArrow(const CRealPoint& start, const CRealPoint& end, const wxPen& pen,
                  const wxBrush& brush);
    static vanto::P<CGraphicArrow> create() { return vanto::newObject<CGraphicArrow>(); }

    // The points; centre and size become those of the rectangle they span.
    void setLine(const CRealPoint& start, const CRealPoint& end);
    const CRealPoint& getStart() const { return m_start; }
    const CRealPoint& getEnd() const { return m_end; }
    wxPen getPen() const { return m_pen; }
    void setPen(const wxPen& pen) { m_pen = pen; }
    wxBrush getBrush() const { return m_brush; }
    void setBrush(const wxBrush& brush) { m_brush = brush; }

    void paint(CPaintContext& context) override;
    void transform(const CMatrix4x4& matrix) override;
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
    wxBrush m_brush;
};

}  // namespace graphics
