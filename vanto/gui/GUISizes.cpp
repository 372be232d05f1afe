#include "vanto/gui/GUISizes.h"

#include <algorithm>

#include "vanto/gui/Window.h"

namespace vanto::gui {

CSize CTextGUISize::computeSize(IWindow& window) {
    // An empty text still has the height of one line.
    const CSize measured = window.measureText(m_text.isEmpty() ? String(u" ") : m_text, nullptr);
    std::int32_t width = m_text.isEmpty() ? -1 : measured.width;
    std::int32_t height = m_heightInLines == -1.0
                              ? -1
                              : static_cast<std::int32_t>(measured.height * m_heightInLines + 0.5);
    if (m_widthAdd != kNone) {
        width = width == -1 ? m_widthAdd : width + m_widthAdd;
    }
    if (m_heightAdd != kNone) {
        height = height == -1 ? m_heightAdd : height + m_heightAdd;
    }
    return CSize{width, height};
}

namespace {

// Raises (lower) or lowers the set dimensions of the size to the bound.
void applyBound(IWindow& window, IGUISize* bound, bool convert, bool lower, SLayoutSize& size) {
    if (!bound) {
        return;
    }
    const CSize given = bound->computeSize(window);
    if (given.width == -1 && given.height == -1) {
        return;
    }
    CSize value{std::max(given.width, 0), std::max(given.height, 0)};
    if (given.width == -1) {
        value.width = 0;
    }
    if (given.height == -1) {
        value.height = 0;
    }
    if (convert) {
        // The window that shows content of that size: the control's own margins included.
        value = window.contentToWindowSize(value);
    }
    const auto limit = [lower](std::int32_t current, std::int32_t bound) {
        return lower ? std::max(current, bound) : std::min(current, bound);
    };
    if (given.width != -1) {
        size.width = limit(size.width, value.width);
    }
    if (given.height != -1) {
        size.height = limit(size.height, value.height);
    }
}

}  // namespace

void CGUISizeLimits::applyTo(IWindow& window, SLayoutSize& size) {
    applyBound(window, m_lowerContent.get(), true, true, size);
    applyBound(window, m_upperContent.get(), true, false, size);
    applyBound(window, m_lowerWindow.get(), false, true, size);
    applyBound(window, m_upperWindow.get(), false, false, size);
}

}  // namespace vanto::gui
