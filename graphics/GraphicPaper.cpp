/*
 * Draws a light grey sheet with a grey border and a black shadow along its right and bottom edges.
 * It has no fields of its own, so the base class's copying and XML are enough.
 */
#include "graphics/GraphicPaper.h"

#include <wx/dc.h>

#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"

namespace graphics {

CGraphicPaper::CGraphicPaper() {
    removeFlags(kFlagDefault | kFlagSelectable);
}

CGraphicPaper::CGraphicPaper(const CRealRect& rect) : CGraphicPaper() {
    setSizeRaw(rect.getSize());
    setCenter(rect.getCentre());
}

void CGraphicPaper::paint(CPaintContext& context) {
    CGraphicElement::paint(context);
    const CRealPoint centre = getCenter();
    const CRealPoint size = getSize();
    CRealRect device;
    transformRect(device, context.getMatrix(),
                  CRealRect::fromCentre(centre.x, centre.y, size.x, size.y));
    const CRealRect box = device.toPixelBounds();
    wxDC& dc = context.getDC();
    dc.SetPen(wxPen(wxColour(100, 100, 100), 1, wxPENSTYLE_SOLID));
    dc.SetBrush(wxBrush(wxColour(240, 240, 240), wxBRUSHSTYLE_SOLID));
    dc.DrawRectangle(static_cast<int>(box.x), static_cast<int>(box.y), static_cast<int>(box.width),
                     static_cast<int>(box.height));
    dc.SetPen(*wxBLACK_PEN);
    // DrawLine leaves out its end point. For a box at (10, 20) of 100 by 50 the sheet covers x 10
    // to 109 and y 20 to 69. This line runs at y 70 from x 12 to 110, the next at x 110 from y 21
    // to 69, so the corner belongs to this one.
    dc.DrawLine(static_cast<int>(box.x + 2), static_cast<int>(box.y + box.height),
                static_cast<int>(box.x + box.width + 1), static_cast<int>(box.y + box.height));
    dc.DrawLine(static_cast<int>(box.x + box.width), static_cast<int>(box.y + 1),
                static_cast<int>(box.x + box.width), static_cast<int>(box.y + box.height));
}

vanto::P<CGraphicElement> CGraphicPaper::clone() const {
    vanto::P<CGraphicPaper> copy = create();
    copy->copyFrom(this);
    return copy;
}

int CGraphicPaper::getType() const {
    return kGraphicTypePaper;
}

}  // namespace graphics
