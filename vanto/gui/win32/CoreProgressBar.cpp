/*
 * Shows a portable progress bar in a wxGauge whose native range stays fixed whatever the portable
 * maximum is. Position and maximum are kept as doubles, and a change of either recomputes the
 * native position from both, so their order does not affect the final display. The size hint is a
 * free function that works on a bar's peer.
 */
#include "vanto/gui/win32/CoreProgressBar.h"

#include <wx/gauge.h>

#include <algorithm>

#include "vanto/gui/win32/BarScale.h"
#include "vanto/gui/win32/CoreButton.h"

namespace vanto::gui::win32 {

SLayoutSize barSizeHint(CCoreWindow& bar, ESizeType type, double heightFactor) {
    if (type == kMaximumSize) {
        return SLayoutSize{-1, -1, true, true};
    }
    std::int32_t height = barHeight(bar.measureText(String(), nullptr).height, heightFactor);
    if (wxWindow* const window = bar.getHWND()) {
        // The larger height wins: a computed 14 against a best size of 18 gives 18.
        height = std::max(height, window->GetBestSize().GetHeight());
    }
    return SLayoutSize{0, height, true, true};
}

P<CCoreProgressBar> CCoreProgressBar::create(IProgressBar* owner,
                                             IWin32WindowSystem* windowSystem) {
    wxWindow* const parent = parentWindowOf(*owner);
    auto* const gauge = new wxGauge(parent, allocateControlIdOf(*owner), kProgressRange,
                                    wxPoint(0, 0), wxSize(0, 0), wxGA_HORIZONTAL | wxCLIP_SIBLINGS);
    gauge->Show(owner->isVisible());
    return newObject<CCoreProgressBar>(owner, windowSystem, gauge);
}

CCoreProgressBar::CCoreProgressBar(IProgressBar* owner, IWin32WindowSystem* windowSystem,
                                   wxWindow* window)
    : CCoreWindow(owner, windowSystem, window, true),
      m_heightFactor(owner->getBarHeightFactor()),
      m_value(owner->getPos()),
      m_maximum(owner->getMaxPos()) {
    if (auto* const gauge = wxDynamicCast(m_window, wxGauge)) {
        gauge->SetRange(kProgressRange);
    }
    // Needs the copies made above, and shows them without waiting for a setPos.
    updatePosition();
}

void CCoreProgressBar::setPos(double position) {
    m_value = position;
    updatePosition();
}

void CCoreProgressBar::setMaxPos(double maximum) {
    m_maximum = maximum;
    updatePosition();
}

void CCoreProgressBar::updatePosition() {
    // The cast gives null for a missing window or one of another class; the values are then kept
    // but not shown. With value 50 and maximum 200 the gauge stands at about a quarter.
    if (auto* const gauge = wxDynamicCast(m_window, wxGauge)) {
        gauge->SetValue(progressPosition(m_value, m_maximum));
    }
}

std::int32_t CCoreProgressBar::getNativePosition() const {
    auto* const gauge = wxDynamicCast(m_window, wxGauge);
    return gauge ? gauge->GetValue() : 0;
}

SLayoutSize CCoreProgressBar::getSizeOfType(ESizeType type) {
    // A new height factor is merely stored by its setter and takes effect when the size is next
    // asked for here.
    return barSizeHint(*this, type, m_heightFactor);
}

}  // namespace vanto::gui::win32
