#include "html/win32/MouseEvent.h"

#include <cmath>

#include "vanto/core/Exception.h"

namespace html::win32 {

vanto::String CDOMMouseEvent::getType() const {
    return m_handle.getText("type", vanto::String(""));
}

TPosition CDOMMouseEvent::position(const char* x, const char* y) const {
    const std::optional<double> left = m_handle.getNumber(x);
    const std::optional<double> top = left ? m_handle.getNumber(y) : std::nullopt;
    if (!left || !top) {
        throw vanto::CException(
            vanto::String("The page no longer has the mouse event's ") + x + " and " + y + ".",
            vanto::String());
    }
    return {static_cast<std::int32_t>(std::trunc(*left)),
            static_cast<std::int32_t>(std::trunc(*top))};
}

TPosition CDOMMouseEvent::getScreenPosition() const {
    return position("screenX", "screenY");
}

TPosition CDOMMouseEvent::getClientPosition() const {
    return position("clientX", "clientY");
}

std::int32_t CDOMMouseEvent::getButton() const {
    const std::optional<double> button = m_handle.getNumber("button");
    if (!button) {
        return kNoButton;
    }
    switch (static_cast<std::int32_t>(*button)) {
        case 0:
            return kLeftButton;
        case 1:
            return kMiddleButton;
        case 2:
            return kRightButton;
        default:
            return kNoButton;
    }
}

}  // namespace html::win32
