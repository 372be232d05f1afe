#pragma once

#include <wx/pen.h>

#include "graphics/GraphicElement.h"
#include "graphics/RealPoint.h"

namespace graphics {

// A measure: a line between two points with a tick across each end. The element's centre and
// size follow the points (one more than the line's in each direction).
class CGraphicDimension : public CGraphicElement {
public:
    CGraphicDimension();
    static vanto::P<CGraphicDimension> create() { return vanto::newObject<CGraphicDimension>(); }

    // Centre and size from the points, then the points; notifies.
    void setPoints(const CRealPoint& start, const CRealPoint& end);
    const CRealPoint& getStart() const { return m_start; }
    const CRealPoint& getEnd() const { return m_end; }
    wxPen getPen() const { return m_pen; }
    void setPen(const wxPen& pen) { m_pen = pen; }

    void transform(const CMatrix4x4& matrix) override;
    void paint(CPaintContext& context) override;
    vanto::P<CGraphicElement> clone() const override;
    void copyFrom(const vanto::IBase* object) override;
    int getType() const override;
    wxString getCustomTypeName() const override { return {}; }
    void writeXml(wxXmlNode* node, IResourceOutputStore& store) override;
    void readXml(wxXmlNode* node, IResourceInputStore& store) override;

private:
    wxPen m_pen;
    CRealPoint m_start;
    CRealPoint m_end;
};

}  // namespace graphics
