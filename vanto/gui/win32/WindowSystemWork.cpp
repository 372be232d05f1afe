#include <wx/app.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <algorithm>

#include "vanto/core/ScopedLock.h"
#include "vanto/gui/win32/Win32CoreWindow.h"
#include "vanto/gui/win32/WindowSystem.h"
#include "vanto/gui/win32/WindowSystemBrush.h"
#include "vanto/win32/System.h"

namespace vanto::gui::win32 {

std::int32_t CWindowSystem::timerIntervalOf(std::int32_t workInterval) {
    return std::max(20, vanto::win32::timerPeriodOfInterval(workInterval));
}

void CWindowSystem::doWork() {
    CWindowSystemBase::doWork();
    updatePointerInside();
}

void CWindowSystem::setNativeWindowEnabled(std::uint64_t handle, bool enabled) {
    if (handle != 0) {
        reinterpret_cast<wxWindow*>(handle)->Enable(enabled);
    }
}

bool CWindowSystem::isNativeWindowEnabled(std::uint64_t handle) {
    return handle != 0 && reinterpret_cast<wxWindow*>(handle)->IsEnabled();
}

void CWindowSystem::processPendingEvents() {
    if (wxTheApp != nullptr) {
        wxTheApp->ProcessPendingEvents();
        // Only what is pending now: a yield already running further up is left to finish.
        wxTheApp->Yield(true);
    }
}

void CWindowSystem::recalculateInterval() {
    const P<IMutex> lock = getLock();
    CScopedLock locked(lock);
    CWindowSystemBase::recalculateInterval();
    if (m_workTimer) {
        m_workTimer->setInterval(timerIntervalOf(getInterval()));
    }
}

void CWindowSystem::addTrackedWindow(IWin32CoreWindow* window) {
    const P<IMutex> lock = getLock();
    CScopedLock locked(lock);
    m_trackedWindows.push_back(window);
}

void CWindowSystem::removeTrackedWindow(IWin32CoreWindow* window) {
    const P<IMutex> lock = getLock();
    CScopedLock locked(lock);
    const auto found = std::find(m_trackedWindows.begin(), m_trackedWindows.end(), window);
    if (found != m_trackedWindows.end()) {
        m_trackedWindows.erase(found);
    }
}

bool CWindowSystem::isTracked(IWin32CoreWindow* window) {
    const P<IMutex> lock = getLock();
    CScopedLock locked(lock);
    return std::find(m_trackedWindows.begin(), m_trackedWindows.end(), window) !=
           m_trackedWindows.end();
}

void CWindowSystem::updatePointerInside() {
    std::vector<P<IWin32CoreWindow>> tracked;
    {
        const P<IMutex> lock = getLock();
        CScopedLock locked(lock);
        tracked.assign(m_trackedWindows.begin(), m_trackedWindows.end());
    }
    if (tracked.empty()) {
        return;
    }
    // The window under the pointer, then every tracked window from the last to the first,
    // each only while it is still tracked (a listener may remove others).
    const wxWindow* const found = wxFindWindowAtPoint(wxGetMousePosition());
    for (auto window = tracked.rbegin(); window != tracked.rend(); ++window) {
        if (!isTracked(window->get())) {
            continue;
        }
        const wxWindow* const handle = (*window)->getHWND();
        bool inside = false;
        for (const wxWindow* w = found; w && handle; w = w->GetParent()) {
            if (w == handle) {
                inside = true;
                break;
            }
        }
        (*window)->setMouseInside(inside);
    }
}

P<IWin32Brush> CWindowSystem::getBrush(CColor colour) {
    const P<IMutex> lock = getLock();
    CScopedLock locked(lock);
    for (CBrush* brush : m_brushes) {
        if (brush->getColour() == colour) {
            return P<IWin32Brush>(brush);
        }
    }
    const P<CBrush> brush = newObject<CBrush>(this, colour);
    m_brushes.push_back(brush.get());
    return brush;
}

void CWindowSystem::forgetBrush(CBrush* brush) {
    const P<IMutex> lock = getLock();
    CScopedLock locked(lock);
    const auto found = std::find(m_brushes.begin(), m_brushes.end(), brush);
    if (found != m_brushes.end()) {
        m_brushes.erase(found);
    }
}

std::int32_t CWindowSystem::addMenuRecord(IBase* menu, const void* key) {
    m_menuRecords.push_back(MenuRecord{menu, key});
    return static_cast<std::int32_t>(m_menuRecords.size()) - 1;
}

bool CWindowSystem::removeMenuRecord(IBase* menu) {
    const auto found = std::find_if(m_menuRecords.begin(), m_menuRecords.end(),
                                    [menu](const MenuRecord& r) { return r.menu == menu; });
    if (found == m_menuRecords.end()) {
        return false;
    }
    m_menuRecords.erase(found);
    return true;
}

P<IBase> CWindowSystem::findMenuRecord(const void* key) {
    const auto found = std::find_if(m_menuRecords.begin(), m_menuRecords.end(),
                                    [key](const MenuRecord& r) { return r.key == key; });
    return found == m_menuRecords.end() ? nullptr : P<IBase>(found->menu);
}

P<CDoubleBuffer> CWindowSystem::acquireDoubleBuffer(wxWindow*, IDraw& target) {
    const CRect clip = target.getClipRect();
    const CSize size{std::max(1, clip.width), std::max(1, clip.height)};
    P<CDoubleBuffer> buffer;
    const auto fits = std::find_if(m_doubleBufferPool.begin(), m_doubleBufferPool.end(),
                                   [size](const P<CDoubleBuffer>& b) {
                                       const CSize own = b->getBufferSize();
                                       return own.width >= size.width && own.height >= size.height;
                                   });
    if (fits != m_doubleBufferPool.end()) {
        buffer = *fits;
        m_doubleBufferPool.erase(fits);
    } else {
        buffer = newObject<CDoubleBuffer>(size);
    }
    buffer->begin(target, size);
    return buffer;
}

void CWindowSystem::releaseDoubleBuffer(CDoubleBuffer* buffer) {
    if (!buffer) {
        return;
    }
    buffer->reset();
    m_doubleBufferPool.emplace_back(buffer);
    if (m_doubleBufferPool.size() > kMaxPooledBuffers) {
        m_doubleBufferPool.erase(m_doubleBufferPool.begin());
    }
}

bool CWindowSystem::trackMouseEvent(wxWindow* window, std::uint32_t flags, std::uint32_t) {
    constexpr std::uint32_t kTrackLeave = 2;
    return window && flags == kTrackLeave;
}

bool CWindowSystem::trackMouseLeave(wxWindow* window) {
    return trackMouseEvent(window, 2, 0);
}

bool CWindowSystem::setLayeredWindowAttributes(wxWindow* window, CColor, std::uint8_t alpha,
                                               std::uint32_t flags) {
    constexpr std::uint32_t kAlpha = 2;
    if (!window || flags != kAlpha || !window->CanSetTransparent()) {
        return false;
    }
    return window->SetTransparent(alpha);
}

}  // namespace vanto::gui::win32
