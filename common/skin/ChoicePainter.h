#pragma once

#include <memory>

#include <wx/bitmap.h>

#include "common/skin/ButtonPainters.h"

namespace common::skin {

// Draws combo boxes and choices as a button of the skin's choice images (never pressed: the
// list opening is shown by the list itself) with the selected item's text shortened to end
// before the arrow, and the skin's arrow, a third of the height square, at the right edge.
class CSkinnedChoicePainter : public CSkinnedButtonPainter {
public:
    explicit CSkinnedChoicePainter(vanto::P<vanto::gui::IBaseSkinProvider> provider);
    ~CSkinnedChoicePainter() override;

    void paint(WindowHandle window, const wxSize& size, wxDC& dc) override;
    MessageResult processMessage(WindowHandle window, SSkinMessage& message,
                                 bool& handled) override;
    void afterMessage(WindowHandle window, SSkinMessage& message) override;
    // The selected item's text; the control's own text when that is empty; nothing without a
    // selection.
    wxString getWindowText(WindowHandle window) override;

protected:
    unsigned stateOf(WindowHandle window) const override;
    // The selection reads from the left.
    long alignmentOf(WindowHandle) const override;

private:
    std::unique_ptr<wxBitmap> m_arrow;
};

}  // namespace common::skin
