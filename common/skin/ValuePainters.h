#pragma once

#include <array>
#include <map>
#include <utility>

#include <wx/bitmap.h>

#include "common/skin/SkinValueDrawing.h"
#include "common/skin/SkinnedPainterBase.h"

namespace common::skin {

// Draws progress bars from the skin: background, done bar and the overlay repeated over it,
// composed once per size, range and position and kept until one of them changes; disabled
// bars at half opacity. GUI thread only; the constructor raises vanto::CException for a skin
// without the progress images.
class CSkinnedProgressBarPainter : public CSkinnedPainterBase {
public:
    explicit CSkinnedProgressBarPainter(vanto::P<vanto::gui::IBaseSkinProvider> provider);

    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;

    // Range and position the control shows now: a wx gauge's, else GTK's fraction in 1/1000.
    static std::array<int, 3> rangeAndPosition(WindowHandle window);

private:
    SProgressLook m_look;
    wxBitmap m_composed;
    std::array<int, 3> m_last{0, 0, 0};
};

// Draws sliders from the skin: the track, its part left of the thumb and the thumb, always
// across; disabled sliders at half opacity. Drags repaint at once so the thumb follows the
// pointer. GUI thread only.
class CSkinnedTrackBarPainter : public CSkinnedPainterBase {
public:
    explicit CSkinnedTrackBarPainter(vanto::P<vanto::gui::IBaseSkinProvider> provider);

    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;
    MessageResult processMessage(WindowHandle window, SSkinMessage& message,
                                 bool& handled) override;
    void afterMessage(WindowHandle window, SSkinMessage& message) override;

    // Minimum, maximum and value of the slider: a wx slider's, else GTK's range.
    static std::array<int, 3> rangeAndValue(WindowHandle window);

private:
    STrackBarLook m_look;
};

// Draws up-down controls (spin buttons) from the skin: two buttons in normal, hover, pressed
// or disabled state with their arrows, stacked or side by side. Hover and press follow the
// pointer. The arrows are rendered once per control size. GUI thread only.
class CSkinnedUpDownControlPainter : public CSkinnedPainterBase {
public:
    explicit CSkinnedUpDownControlPainter(vanto::P<vanto::gui::IBaseSkinProvider> provider);

    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;
    MessageResult processMessage(WindowHandle window, SSkinMessage& message,
                                 bool& handled) override;

    static bool isHorizontal(WindowHandle window);
    EUpDownPart hotPart() const { return m_hot; }
    EUpDownPart pressedPart() const { return m_pressed; }

private:
    EUpDownPart partUnder(WindowHandle window, const wxPoint& position) const;
    void setPart(WindowHandle window, EUpDownPart& part, EUpDownPart value);

    bool m_tracking = false;
    EUpDownPart m_pressed = EUpDownPart::None;
    EUpDownPart m_hot = EUpDownPart::None;
    std::array<SMarginBitmap, 4> m_backgrounds;
    // The arrow picture's own size, which the arrows keep in proportion.
    wxSize m_arrowSize;
    std::map<std::pair<int, int>, std::array<wxBitmap, 4>> m_arrows;
};

}  // namespace common::skin
