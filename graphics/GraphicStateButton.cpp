/*
 * Paints a button as a rounded box with a centred caption, in colours chosen from the pressed and
 * hover flags, and copies and stores its texts. Paint reads the flags anew on each call, so a
 * state change shows at the next repaint, and the button keeps no colours of its own. The box is
 * computed through the context's matrix and drawn straight on the DC in whole pixels, whereas
 * corner radius and font size are fixed and do not grow with the matrix.
 */
#include "graphics/GraphicStateButton.h"

#include <wx/dc.h>
#include <wx/xml/xml.h>

#include "graphics/GraphicTypes.h"
#include "graphics/Matrix4x4.h"
#include "graphics/PaintContext.h"
#include "vanto/core/Cast.h"
#include "wxutil/XmlAttributes.h"

namespace graphics {
namespace {

// The fill, caption and outline colours that belong to one button state.
struct SStateButtonColours {
    wxColour brush;
    wxColour text;
    wxColour pen;
};

// Modes 1 and 2 give the idle look whatever the flags say. Otherwise pressed with hover is blue,
// pressed alone green and hover alone red. The combined case must be tested first, or the pressed
// test would catch it.
SStateButtonColours stateButtonColours(int mode, bool pressed, bool hover) {
    const SStateButtonColours idle{wxColour(200, 200, 200), *wxBLACK, *wxBLACK};
    if (mode == 1 || mode == 2) {
        return idle;
    }
    if (pressed && hover) {
        return {wxColour(0, 0, 255), *wxWHITE, *wxWHITE};
    }
    if (pressed) {
        return {wxColour(0, 255, 0), *wxWHITE, *wxWHITE};
    }
    if (hover) {
        return {wxColour(255, 0, 0), *wxWHITE, *wxWHITE};
    }
    return idle;
}

}  // namespace

CGraphicStateButton::CGraphicStateButton() {
    // The no-rotation flag goes with the empty setRotation override, which ignores any angle it is
    // given.
    addFlags(kFlagSelectable | kFlagEditable | kFlagNoRotation | kFlagNoFlipping);
    setSizeRaw({60, 20});
}

void CGraphicStateButton::paint(CPaintContext& context) {
    const CRealPoint centre = getCenter();
    const CRealPoint size = getSize();
    CRealRect device;
    transformRect(device, context.getMatrix(),
                  CRealRect::fromCentre(centre.x, centre.y, size.x, size.y));
    const CRealRect box = device.toPixelBounds();
    const SStateButtonColours colours = stateButtonColours(
        context.getQuality(), (getFlags() & kFlagPressed) != 0, (getFlags() & kFlagHover) != 0);
    wxDC& dc = context.getDC();
    dc.SetBrush(wxBrush(colours.brush, wxBRUSHSTYLE_SOLID));
    dc.SetPen(wxPen(colours.pen, 1, wxPENSTYLE_SOLID));
    dc.DrawRoundedRectangle(static_cast<int>(box.x), static_cast<int>(box.y),
                            static_cast<int>(box.width), static_cast<int>(box.height), 5.0);
    // With no caption the box alone is drawn and the font is left unset.
    if (m_label.empty()) {
        return;
    }
    dc.SetFont(wxFont(8, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false,
                      wxS("Arial"), wxFONTENCODING_DEFAULT));
    dc.SetTextForeground(colours.text);
    const wxSize extent = dc.GetTextExtent(m_label);
    // Half the text size is taken off the middle of the box, using integer division: for box.x 10,
    // width 60 and a text 31 wide, the text starts at 10 + 30 - 15 = 25.
    dc.DrawText(m_label, static_cast<int>(box.x + box.width * 0.5 - extent.x / 2),
                static_cast<int>(box.y + box.height * 0.5 - extent.y / 2));
}

vanto::P<CGraphicElement> CGraphicStateButton::clone() const {
    vanto::P<CGraphicStateButton> copy = create();
    copy->copyFrom(this);
    return copy;
}

void CGraphicStateButton::copyFrom(const vanto::IBase* object) {
    CGraphicElement::copyFrom(object);
    // Another kind of element passes on its base part only, leaving caption and hint as they are.
    if (const auto* other = vanto::interfaceCast<CGraphicStateButton>(object);
        other && other != this) {
        m_label = other->m_label;
        m_buttonHint = other->m_buttonHint;
    }
}

int CGraphicStateButton::getType() const {
    return kGraphicTypeStateButton;
}

void CGraphicStateButton::writeXml(wxXmlNode* node, IResourceOutputStore& store) {
    CGraphicElement::writeXml(node, store);
    if (!m_label.empty()) {
        wxutil::setXmlStringAttribute(node, wxS("label"), m_label);
    }
    if (!m_buttonHint.empty()) {
        wxutil::setXmlStringAttribute(node, wxS("hint"), m_buttonHint);
    }
}

void CGraphicStateButton::readXml(wxXmlNode* node, IResourceInputStore& store) {
    CGraphicElement::readXml(node, store);
    wxutil::readXmlStringAttribute(node, wxS("label"), m_label);
    wxutil::readXmlStringAttribute(node, wxS("hint"), m_buttonHint);
}

}  // namespace graphics
