#pragma once

#include <wx/brush.h>
#include <wx/pen.h>

#include <vector>

#include "graphics/BackgroundFill.h"
#include "graphics/FreeForm.h"
#include "graphics/GraphicElement.h"
#include "graphics/RealPoint.h"
#include "graphics/RealRect.h"

namespace graphics {

// What a shape draws.
enum ShapeType : int {
    kShapeRectangle = 0,
    kShapeRoundedRectangle = 1,
    kShapeEllipse = 2,
    kShapeFreeForm = 3,
};

// "rectangle", "rounded-rectangle", "ellipse", "free-form"; wxutil::CWXError
// "ShapeTypeToXml. Unknwown type" for another number.
wxString ShapeTypeToXml(int type);
// The kind of the keyword, compared ignoring case; wxutil::CWXError
// "ShapeTypeFromXml. Unknwown type:" directly followed by the keyword for an unknown one.
int ShapeTypeFromXml(const wxString& keyword);
// The localised name of the kind ("Rectangle" ...); the error of ShapeTypeToXml otherwise.
wxString ShapeTypeToStr(int type);

// A filled and outlined rectangle, rounded rectangle, ellipse or free form, anti-aliased,
// filled with its brush or a horizontal gradient along its own width. A free form is shared
// between copies. Pen widths in millimetres follow the DC's resolution.
class CGraphicShape : public CGraphicElement {
public:
    CGraphicShape();
    CGraphicShape(const CRealRect& rect, const wxPen& pen, const wxBrush& brush);
    static vanto::P<CGraphicShape> create() { return vanto::newObject<CGraphicShape>(); }
    // A 1-pixel solid outline of the pen colour, filled solid with the fill colour.
    static vanto::P<CGraphicShape> createFilled(const CRealRect& rect, const wxColour& penColour,
                                                const wxColour& fillColour);

    wxPen getPen() const { return m_pen; }
    void setPen(const wxPen& pen) { m_pen = pen; }
    wxBrush getBrush() const { return m_brush; }
    void setBrush(const wxBrush& brush) { m_brush = brush; }
    const CBackgroundFill& getGradient() const { return m_gradient; }
    void setGradient(const CBackgroundFill& gradient) { m_gradient = gradient; }
    int getShapeType() const { return m_shapeType; }
    void setShapeType(int type) { m_shapeType = type; }
    double getPenWidthMm() const { return m_penWidthMm; }
    void setPenWidthMm(double width) { m_penWidthMm = width; }
    double getCornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double radius) { m_cornerRadius = radius; }
    vanto::P<CFreeForm> getFreeForm() const { return m_freeForm; }
    void setFreeForm(const vanto::P<CFreeForm>& freeForm) { m_freeForm = freeForm; }

    // The free form's outline in document coordinates, fitted to the element's centre and
    // size; empty for the other kinds.
    std::vector<CRealPoint> getFreeFormPoints() const;

    wxString getDisplayName() const override;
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
    CBackgroundFill m_gradient;
    int m_shapeType = kShapeRectangle;
    double m_penWidthMm = 0.0;
    double m_cornerRadius = 5.0;
    vanto::P<CFreeForm> m_freeForm;
};

}  // namespace graphics
