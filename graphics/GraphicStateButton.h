#pragma once

#include "graphics/GraphicElement.h"

namespace graphics {

// A rounded button with a caption whose colours show the pressed (flag 0x100) and hover
// (flag 4) states; never rotated, never flipped; the pointer shows the hand over it.
class CGraphicStateButton : public CGraphicElement {
public:
    static constexpr int kFlagNoRotation = 0x200;
    static constexpr int kFlagNoFlipping = 0x400;

    CGraphicStateButton();
    static vanto::P<CGraphicStateButton> create() {
        return vanto::newObject<CGraphicStateButton>();
    }

    wxString getLabel() const { return m_label; }
    void setLabel(const wxString& label) { m_label = label; }
    wxString getButtonHint() const { return m_buttonHint; }
    void setButtonHint(const wxString& hint) { m_buttonHint = hint; }

    void setRotation(double) override {}
    void paint(CPaintContext& context) override;
    int getCursor() const override { return 6; }
    vanto::P<CGraphicElement> clone() const override;
    void copyFrom(const vanto::IBase* object) override;
    int getType() const override;
    wxString getCustomTypeName() const override { return {}; }
    void writeXml(wxXmlNode* node, IResourceOutputStore& store) override;
    void readXml(wxXmlNode* node, IResourceInputStore& store) override;

private:
    wxString m_label = wxS("StateButton");
    wxString m_buttonHint;
};

}  // namespace graphics
