/*
 * Draws one line of text centred in the element's box and keeps its text, font and colour through
 * copying and XML. Painting works out the box in device pixels, then looks for a font size that
 * fits by measuring the text again after every step. Copying and XML let the base class handle the
 * common part first and then add the three fields of the label.
 */
#include "graphics/GraphicLabel.h"

#include <wx/dc.h>
#include <wx/settings.h>
#include <wx/xml/xml.h>

#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "vanto/core/Cast.h"
#include "wxutil/XmlAttributes.h"
#include "wxutil/XmlDrawingValues.h"

namespace graphics {

CGraphicLabel::CGraphicLabel() : m_font(*wxNORMAL_FONT), m_colour(*wxBLACK) {
    addFlags(kFlagSelectable | kFlagEditable);
}

CGraphicLabel::CGraphicLabel(const wxString& text, const CRealRect& rect, const wxColour& colour,
                             const wxFont& font)
    : CGraphicLabel() {
    m_text = text;
    setCenter(rect.getCentre());
    setSizeRaw(rect.getSize());
    m_font = font;
    m_colour = colour;
}

void CGraphicLabel::paint(CPaintContext& context) {
    CGraphicElement::paint(context);
    const CRealPoint centre = getCenter();
    // The box takes the size after rotation, but the text itself is drawn upright.
    const CRealPoint size = getRotatedSize();
    CRealRect device;
    transformRect(device, context.getMatrix(),
                  CRealRect::fromCentre(centre.x, centre.y, size.x, size.y));
    const CRealRect box = device.toPixelBounds();
    wxDC& dc = context.getDC();
    // The text shrinks for this drawing only; the element keeps its font.
    wxFont font = m_font;
    // The font must be set in the DC before measuring, as GetTextExtent uses the DC's current
    // font.
    dc.SetFont(font);
    dc.SetTextForeground(m_colour);
    wxSize extent = dc.GetTextExtent(m_text);
    // One point less per round until both width and height fit or 4 points are reached: a 12 point
    // font takes at most 8 rounds. A font already at 4 points or below is not changed.
    while ((extent.x > box.width || extent.y > box.height) && font.GetPointSize() > 4) {
        font.SetPointSize(font.GetPointSize() - 1);
        dc.SetFont(font);
        extent = dc.GetTextExtent(m_text);
    }
    if (extent.x <= box.width && extent.y <= box.height) {
        // Half the extent is an integer division: in a box at x 10 and 100 wide, a text 31 wide
        // starts at 10 + 50 - 15 = 45.
        dc.DrawText(m_text, static_cast<int>(box.x + box.width * 0.5 - extent.x / 2),
                    static_cast<int>(box.y + box.height * 0.5 - extent.y / 2));
    } else {
        dc.DrawText(m_text, static_cast<int>(box.x), static_cast<int>(box.y));
    }
}

vanto::P<CGraphicElement> CGraphicLabel::clone() const {
    vanto::P<CGraphicLabel> copy = create();
    copy->copyFrom(this);
    return copy;
}

void CGraphicLabel::copyFrom(const vanto::IBase* object) {
    CGraphicElement::copyFrom(object);
    if (const auto* other = vanto::interfaceCast<CGraphicLabel>(object); other && other != this) {
        m_text = other->m_text;
        m_font = other->m_font;
        m_colour = other->m_colour;
    }
}

int CGraphicLabel::getType() const {
    return kGraphicTypeLabel;
}

void CGraphicLabel::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::writeXml(node, store);
    if (!m_text.empty()) {
        wxutil::setXmlStringAttribute(node, wxS("text"), m_text);
    }
    wxutil::writeXmlFont(node, wxS("font"), m_font);
    wxutil::writeXmlColour(node, wxS("color"), m_colour);
}

void CGraphicLabel::readXml(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::readXml(node, store);
    wxutil::readXmlStringAttribute(node, wxS("text"), m_text);
    wxutil::readXmlFont(node, wxS("font"), m_font);
    wxutil::readXmlColour(node, wxS("color"), m_colour);
}

}  // namespace graphics
