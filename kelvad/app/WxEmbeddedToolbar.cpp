/*
 * Gives module pages a tool bar with a fixed style, whose bitmap size and background are set
 * separately by applyLook after construction.
 */
#include "kelvad/app/WxEmbeddedToolbar.h"

#include <utility>

#include <wx/colour.h>

#include "vanto/gui/DpiScaling.h"

namespace kelvat {
namespace {

// The header spells the style as a plain number: 4 + 32 + 512 = 548. A change of the wx flags
// stops the build here.
static_assert(CWxEmbeddedToolbar::kStyle == (wxTB_HORIZONTAL | wxTB_FLAT | wxTB_NODIVIDER));
// The skin's colour number 38.
static_assert(static_cast<int>(vanto::gui::EColor::ToolbarBackground) == 38);

constexpr int kToolBitmapSize = 16;

}  // namespace

CWxEmbeddedToolbar::CWxEmbeddedToolbar(wxWindow* parent,
                                       vanto::P<vanto::gui::IBaseSkinProvider> controlSkin,
                                       wxWindowID id)
    : wxToolBar(parent, id, wxDefaultPosition, wxDefaultSize, kStyle),
      m_controlSkin(std::move(controlSkin)) {}

void CWxEmbeddedToolbar::applyLook() {
    const int side = vanto::gui::scaleToDpi(kToolBitmapSize);
    SetToolBitmapSize(wxSize(side, side));
    // Without a skin the toolkit's own background stays.
    if (m_controlSkin) {
        // 0x00BBGGRR, the layout wxColour takes.
        const std::uint32_t colour = m_controlSkin->getColor(vanto::gui::EColor::ToolbarBackground);
        SetBackgroundColour(wxColour(static_cast<unsigned long>(colour)));
    }
}

}  // namespace kelvat
