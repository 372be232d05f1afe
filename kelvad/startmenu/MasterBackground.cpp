/*
 * Pairs a picture with the window whose screen position tells where it lies.
 */
#include "kelvad/startmenu/MasterBackground.h"

#include <utility>

#include <wx/window.h>

namespace diraredezu4 {

CMasterBackground::CMasterBackground(vanto::P<vanto::gui::IImage> image, wxWindow* window)
    : m_image(std::move(image)), m_window(window) {}

vanto::CRect CMasterBackground::getScreenRect() const {
    if (m_window == nullptr) {
        return {};
    }
    // Read anew on each call, so a moved window is followed.
    const wxRect rect = m_window->GetScreenRect();
    return {rect.x, rect.y, rect.width, rect.height};
}

}  // namespace diraredezu4
