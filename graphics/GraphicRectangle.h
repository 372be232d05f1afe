/*
 * Declares an element that adds a pen and a brush to what its base element holds, with factory
 * functions that hand it out as a vanto::P and overrides through which callers paint, copy and
 * store it without knowing its class.
 */
#pragma once

#include <wx/brush.h>
#include <wx/pen.h>

#include "graphics/GraphicElement.h"
#include "graphics/RealRect.h"

namespace graphics {

// A rectangle drawn with a pen and filled with a brush.
class CGraphicRectangle : public CGraphicElement {
public:
    CGraphicRectangle();
    CGraphicRectangle(double x, double y, double width, double height, const wxPen& pen,
                      const wxBrush& brush);
    CGraphicRectangle(const CRealRect& rect, const wxPen& pen, const wxBrush& brush);
    static vanto::P<CGraphicRectangle> create() { return vanto::newObject<CGraphicRectangle>(); }
    // The rectangle with the stock black pen and brush.
    static vanto::P<CGraphicRectangle> create(const CRealRect& rect);

    // Returned by value, so changing the pen a caller gets leaves the element as it was until
    // setPen hands the changed pen back. The brush works the same way.
    wxPen getPen() const { return m_pen; }
    void setPen(const wxPen& pen) { m_pen = pen; }
    wxBrush getBrush() const { return m_brush; }
    void setBrush(const wxBrush& brush) { m_brush = brush; }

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
};

}  // namespace graphics
