#pragma once

#include <array>
#include <memory>

#include <wx/bitmap.h>
#include <wx/colour.h>

#include "common/skin/SkinnedPainterBase.h"
#include "graphics/RealMargins.h"

namespace common::skin {

// Draws push and toggle buttons (and, through CSkinnedChoicePainter, combo boxes) from four
// skin images by state: pressed when the button is down or checked, else hover while the
// pointer is over it, else normal; disabled when it is disabled. Each image is a nine-patch
// over the whole button; the label is centred unless the button's alignment styles say
// otherwise, optionally embossed. The images are loaded once by the constructor (owned).
class CSkinnedButtonPainter : public CSkinnedPainterBase {
public:
    struct SImages {
        vanto::gui::EImage normal;
        vanto::gui::EImage hover;
        vanto::gui::EImage pressed;
        vanto::gui::EImage disabled;
    };
    CSkinnedButtonPainter(vanto::P<vanto::gui::IBaseSkinProvider> provider, bool emboss,
                          vanto::gui::EColor text, vanto::gui::EColor disabledText,
                          vanto::gui::EColor embossColour, const SImages& images);
    ~CSkinnedButtonPainter() override;

    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;

protected:
    struct SImage {
        std::unique_ptr<wxBitmap> bitmap;
        graphics::CRealMargins margins;
    };
    // The image for the button's state.
    const SImage& imageFor(WindowHandle window) const;
    // The button state as the painter reads it (CSkinnedChoicePainter: never pressed).
    virtual unsigned stateOf(WindowHandle window) const;
    // The label's alignment as wx button styles (wxBU_LEFT, wxBU_RIGHT, wxBU_TOP, wxBU_BOTTOM).
    virtual long alignmentOf(WindowHandle window) const;

    bool m_alwaysShorten = false;
    graphics::CRealMargins m_textMargins;

private:
    SImage m_normal;
    SImage m_hover;
    SImage m_pressed;
    SImage m_disabled;
    wxColour m_text;
    wxColour m_disabledText;
    wxColour m_embossColour;
    bool m_emboss;
};

// Draws check boxes (checkBox true) and radio buttons: the box from the skin's five images
// rendered at the box size (cached until the size changes) and the wrapped label beside it.
class CSkinnedRadioCheckButtonPainter : public CSkinnedPainterBase {
public:
    CSkinnedRadioCheckButtonPainter(vanto::P<vanto::gui::IBaseSkinProvider> provider,
                                    bool checkBox);
    ~CSkinnedRadioCheckButtonPainter() override;

    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;

private:
    enum EBox { kNormal, kHover, kChecked, kDisabled, kCheckedDisabled, kBoxCount };
    void renderBoxes(int side);

    std::array<std::unique_ptr<wxBitmap>, kBoxCount> m_boxes;
    bool m_checkBox;
};

}  // namespace common::skin
