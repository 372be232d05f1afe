#pragma once

// Elements and documents for the painting tests: fills of one colour and pictures of one alpha.
#include <wx/bitmap.h>
#include <wx/brush.h>
#include <wx/dc.h>
#include <wx/image.h>
#include <wx/pen.h>

#include <cstring>
#include <vector>

#include "graphics/GraphicDocument.h"
#include "graphics/GraphicImage.h"
#include "graphics/PaintContext.h"

namespace graphics::testing {

// An element that fills the device pixels of its bounding rectangle with one colour.
class CFillElement : public CGraphicElement {
public:
    CFillElement(const CRealRect& rect, const wxColour& colour) : m_colour(colour) {
        setSizeRaw(rect.getSize());
        setCenter(rect.getCentre());
    }
    void paint(CPaintContext& context) override {
        wxDC& dc = context.getDC();
        dc.SetPen(*wxTRANSPARENT_PEN);
        dc.SetBrush(wxBrush(m_colour));
        dc.DrawRectangle(context.toPixels(getBoundingRect()));
        context.setRepaintDelay(40);
    }
    vanto::P<CGraphicElement> clone() const override {
        return vanto::newObject<CFillElement>(getBoundingRect(), m_colour);
    }
    int getType() const override { return 0; }
    wxString getCustomTypeName() const override { return "fill"; }

private:
    wxColour m_colour;
};

inline vanto::P<CGraphicElement> fill(const CRealRect& rect, const wxColour& colour) {
    return vanto::newObject<CFillElement>(rect, colour);
}

// A picture of one colour and one alpha, placed over rect.
inline vanto::P<CGraphicElement> picture(const CRealRect& rect, const wxColour& colour,
                                         unsigned char alpha) {
    wxImage image(16, 16);
    image.SetRGB(wxRect(0, 0, 16, 16), colour.Red(), colour.Green(), colour.Blue());
    image.SetAlpha();
    std::memset(image.GetAlpha(), alpha, 16 * 16);
    const vanto::P<CGraphicImage> element = CGraphicImage::create();
    element->setBitmap(wxBitmap(image, 32));
    element->setSizeRaw(rect.getSize());
    element->setCenter(rect.getCentre());
    return element;
}

inline vanto::P<CGraphicContainer> documentOf(
    const std::vector<vanto::P<CGraphicElement>>& elements, const CRealRect& content) {
    const vanto::P<CGraphicDocument> document = CGraphicDocument::create();
    for (const vanto::P<CGraphicElement>& element : elements) {
        document->addElement(element);
    }
    document->setContentBox(content);
    return document;
}

}  // namespace graphics::testing
