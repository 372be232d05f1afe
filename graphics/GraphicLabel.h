#pragma once

#include <wx/colour.h>
#include <wx/font.h>

#include "graphics/GraphicElement.h"
#include "graphics/RealRect.h"

namespace graphics {

// One line of plain text in a font and colour, centred upright in the element's box. A text
// too big for the box is drawn smaller, down to 4 points (from the box's corner when it still
// does not fit); the shrinking is the drawing's only, the element keeps its font.
class CGraphicLabel : public CGraphicElement {
public:
    CGraphicLabel();
    CGraphicLabel(const wxString& text, const CRealRect& rect, const wxColour& colour,
                  const wxFont& font);
    static vanto::P<CGraphicLabel> create() { return vanto::newObject<CGraphicLabel>(); }

    wxString getText() const { return m_text; }
    void setText(const wxString& text) { m_text = text; }
    wxFont getFont() const { return m_font; }
    void setFont(const wxFont& font) { m_font = font; }
    wxColour getColour() const { return m_colour; }
    void setColour(const wxColour& colour) { m_colour = colour; }

    void paint(CPaintContext& context) override;
    bool isEmpty() const override { return m_text.empty(); }
    wxString getHint() const override { return {}; }
    void clearContent() { m_text.clear(); }
    vanto::P<CGraphicElement> clone() const override;
    void copyFrom(const vanto::IBase* object) override;
    int getType() const override;
    wxString getCustomTypeName() const override { return {}; }
    void writeXml(wxXmlNode* node, IResourceOutputStore& store) override;
    void readXml(wxXmlNode* node, IResourceInputStore& store) override;

private:
    wxString m_text;
    wxFont m_font;
    wxColour m_colour;
};

}  // namespace graphics
