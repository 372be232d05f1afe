#pragma once
// The tool bar that the editor modules place on their pages.

#include <wx/toolbar.h>

#include "common/skin/IBaseSkinProvider.h"
#include "vanto/core/Ptr.h"

namespace kelvat {

// A horizontal, flat tool bar without divider, made in a module page's parent. The host calls
// applyLook right after making it. Holds a reference to the program's control skin (none when
// the program runs without it). GUI thread only; applyLook raises what the skin raises for a
// colour it does not define.
class CWxEmbeddedToolbar : public wxToolBar {
public:
    // wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER, the style the modules' layouts expect.
    static constexpr long kStyle = 548;

    CWxEmbeddedToolbar(wxWindow* parent, vanto::P<vanto::gui::IBaseSkinProvider> controlSkin,
                       wxWindowID id = wxID_ANY);

    // Tool bitmaps of 16 x 16 pixels at 96 DPI, scaled to the screen's DPI; the control skin's
    // tool bar colour as background.
    virtual void applyLook();

private:
    vanto::P<vanto::gui::IBaseSkinProvider> m_controlSkin;
};

}  // namespace kelvat
