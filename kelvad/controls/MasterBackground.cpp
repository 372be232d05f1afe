/*
 * Pairs a background image with the window it belongs to, holding the image by reference but the
 * window only weakly; the screen rectangle is computed at each call, so it follows the window when
 * it moves.
 */
#include "kelvad/controls/MasterBackground.h"

#include <utility>

CMasterBackground::CMasterBackground(vanto::P<vanto::gui::IImage> image, wxWindow* window)
    : m_image(std::move(image)), m_window(window) {}

vanto::CRect CMasterBackground::getScreenRect() const {
    const wxWindow* const window = m_window.get();
    if (window == nullptr) {
        return {};
    }
    const wxPoint corner = window->ClientToScreen(wxPoint(0, 0));
    const wxSize size = window->GetClientSize();
    return {corner.x, corner.y, size.x, size.y};
}

vanto::P<IMasterBackground> makeMasterBackground(vanto::gui::IImage* image, wxWindow* window) {
    return vanto::newObject<CMasterBackground>(vanto::P<vanto::gui::IImage>(image), window);
}
