#include "vanto/gui/win32/WindowSystemBrush.h"

#include "vanto/core/ScopedLock.h"
#include "vanto/gui/win32/WxConversions.h"

namespace vanto::gui::win32 {

CWindowSystem::CBrush::CBrush(CWindowSystem* windowSystem, CColor colour)
    : m_windowSystem(windowSystem), m_colour(colour), m_handle(toWxColour(colour)) {}

CWindowSystem::CBrush::~CBrush() {
    if (m_windowSystem) {
        m_windowSystem->forgetBrush(this);
    }
}

void CWindowSystem::CBrush::release() const noexcept {
    if (!m_windowSystem) {
        CObject::release();
        return;
    }
    const P<IMutex> lock = m_windowSystem->getLock();
    CScopedLock locked(lock);
    CObject::release();
}

}  // namespace vanto::gui::win32
