#include "kelvad/util/DisplayHelpers.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/thread.h>
#include <wx/window.h>

#include "vanto/core/Exception.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/gui/DpiScaling.h"

namespace {

std::int32_t scaled(std::int32_t value) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(value) * vanto::gui::getScreenDpi() /
                                     96);
}

}  // namespace

std::int32_t monitorIndexAtPoint(const std::vector<SMonitorRect>& monitors, std::int32_t x,
                                 std::int32_t y) {
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const SMonitorRect& m = monitors[i];
        if (x >= m.left && x <= m.left + m.width - 1 && y >= m.top && y <= m.top + m.height - 1) {
            return static_cast<std::int32_t>(i);
        }
    }
    return 0;
}

std::vector<SMonitorRect> systemMonitorRects() {
    std::vector<SMonitorRect> monitors;
    try {
        vanto::ISystemInformation& system = *vanto::getSystemInformation();
        monitors.resize(static_cast<std::size_t>(system.getMonitorCount()));
        for (std::size_t i = 0; i < monitors.size(); ++i) {
            SMonitorRect& m = monitors[i];
            system.getMonitorRect(static_cast<std::int32_t>(i), m.left, m.top, m.width, m.height);
        }
    } catch (const vanto::CException&) {
        monitors.clear();
    }
    return monitors;
}

std::int32_t monitorIndexAtPoint(std::int32_t x, std::int32_t y) {
    // Monitors that cannot be listed: the first one stands for all.
    return monitorIndexAtPoint(systemMonitorRects(), x, y);
}

void monitorSizeAt96Dpi(std::int32_t index, std::int32_t& width, std::int32_t& height,
                        std::int32_t& dpi) {
    vanto::ISystemInformation& system = *vanto::getSystemInformation();
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t pixelWidth = 0;
    std::int32_t pixelHeight = 0;
    system.getMonitorRect(index, left, top, pixelWidth, pixelHeight);
    dpi = system.getMonitorDpi(index);
    const double divisor = dpi > 0 ? dpi : 96;
    width = static_cast<std::int32_t>(pixelWidth * 96.0 / divisor);
    height = static_cast<std::int32_t>(pixelHeight * 96.0 / divisor);
}

vanto::CRect scaleRectForDpi(const vanto::CRect& rect) {
    return {scaled(rect.x), scaled(rect.y), scaled(rect.width), scaled(rect.height)};
}

vanto::CPoint scalePointForDpi(const vanto::CPoint& point) {
    return {scaled(point.x), scaled(point.y)};
}

vanto::CSize scalePointForDpi(const vanto::CSize& size) {
    return {scaled(size.width), scaled(size.height)};
}

void fitToAspect(std::int32_t boxWidth, std::int32_t boxHeight, double aspect, std::int32_t& width,
                 std::int32_t& height) {
    const auto fullWidthHeight = static_cast<std::int32_t>(boxWidth / aspect);
    if (boxHeight < fullWidthHeight) {
        width = static_cast<std::int32_t>(aspect * boxHeight);
        height = boxHeight;
    } else {
        width = boxWidth;
        height = fullWidthHeight;
    }
}

void moveWindowBy(wxWindow& window, std::int32_t dx, std::int32_t dy) {
    // A child's position is in its parent's client coordinates, a top-level window's on the
    // screen: either way the corner moves by the distance.
    window.Move(window.GetPosition() + wxPoint(dx, dy));
}

int pumpPendingMessages() {
    if (!wxThread::IsMain() || wxTheApp == nullptr) {
        return 0;
    }
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive()) {
        while (loop->Pending()) {
            loop->Dispatch();
        }
    }
    wxTheApp->ProcessPendingEvents();
    return 0;
}
