#include "vanto/gui/win32/WindowSystem.h"

#include <wx/display.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/KeyboardManager.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/gui/win32/CoreControlFactories.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/gui/win32/DragDropOperation.h"
#include "vanto/gui/win32/Font.h"
#include "vanto/gui/win32/MessagePump.h"
#include "vanto/gui/win32/PeerFactoriesI.h"
#include "vanto/gui/win32/PeerFactoriesII.h"
#include "vanto/gui/win32/PeerFactoriesIII.h"
#include "vanto/gui/win32/PeerFactoriesIV.h"
#include "vanto/gui/win32/PeerFactoriesV.h"
#include "vanto/gui/win32/VirtualKeys.h"
#include "vanto/gui/win32/WindowSystemBrush.h"
#include "vanto/win32/KeyboardManager.h"
#include "vanto/win32/SystemInformation.h"

namespace vanto::gui::win32 {

CWindowSystem::CWindowSystem() {
    m_pump = CWxMessagePump::sharedMessagePump();
    for (std::int32_t kind = 0; kind < kMouseCursorKindCount; ++kind) {
        m_cursors[static_cast<std::size_t>(kind)] =
            newObject<CMouseCursor>(stockCursorOfKind(kind));
    }
    startWorkTimer();
    // wx fonts are already made for the display's DPI: the stock GUI font is used as it is.
    m_defaultFont =
        newWin32Font(SFontHandle{wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), -1}, nullptr);
    // Key states come from the display from now on.
    if (auto* const keyboard =
            dynamic_cast<vanto::win32::CKeyboardManager*>(globalObject<IKeyboardManager>().get())) {
        keyboard->setKeyStateSource(newObject<CWxKeyStateSource>().get());
    }
    // The system information sees the desktop's monitors from now on.
    if (auto* const information =
            dynamic_cast<vanto::win32::CSystemInformation*>(getSystemInformation().get())) {
        information->setDisplaySource(newObject<CWxDisplaySource>());
    }
    m_system = getSystem();
    m_system->addWorker(static_cast<IWorker*>(static_cast<CWindowSystemBase*>(this)));
}

CWindowSystem::~CWindowSystem() {
    {
        const P<IMutex> lock = getLock();
        CScopedLock locked(lock);
        stopWorkTimer();
        for (CBrush* brush : m_brushes) {
            brush->m_windowSystem = nullptr;
        }
        m_brushes.clear();
        m_system->removeWorker(static_cast<IWorker*>(static_cast<CWindowSystemBase*>(this)));
    }
    m_pump.reset();
}

void CWindowSystem::startWorkTimer() {
    m_messageWindow = newObject<vanto::win32::CMessageWindow>();
    m_messageWindow->addMessageListener(this);
    m_workTimer = newObject<vanto::win32::CWindowTimer>(m_messageWindow->getHandle(),
                                                        timerIntervalOf(getInterval()));
    m_workTimer->addListener(this);
    m_workTimer->start();
}

void CWindowSystem::stopWorkTimer() {
    if (m_workTimer) {
        m_workTimer->stop();
        m_workTimer->removeListener(this);
        m_workTimer = nullptr;
    }
    if (m_messageWindow) {
        m_messageWindow->removeMessageListener(this);
        m_messageWindow = nullptr;
    }
}

void CWindowSystem::restartWorkTimer(bool start) {
    const P<IMutex> lock = getLock();
    CScopedLock locked(lock);
    stopWorkTimer();
    if (start) {
        startWorkTimer();
    }
}

std::int32_t CWindowSystem::getTimerInterval() const {
    const P<IMutex> lock = getLock();
    CScopedLock locked(lock);
    return m_workTimer && m_workTimer->isRunning() ? m_workTimer->getInterval() : 0;
}

void CWindowSystem::registerCoreWindowFactories() {
    registerCoreControlFactories(*this);
    registerPeerFactoriesI(*this);
    registerPeerFactoriesII(*this);
    registerPeerFactoriesIII(*this);
    registerPeerFactoriesIV(*this);
    registerPeerFactoriesV(*this);
}

P<IMouseCursor> CWindowSystem::getMouseCursor(std::int32_t kind) {
    stockCursorOfKind(kind);  // raises for a kind out of range
    return P<IMouseCursor>(m_cursors[static_cast<std::size_t>(kind)].get());
}

P<IFont> CWindowSystem::getDefaultFont() {
    return m_defaultFont;
}

P<IDragDropOperation> CWindowSystem::createDragDropOperation(IMultiFormatData* data,
                                                             std::int32_t button,
                                                             std::int32_t allowedEffects) {
    return newObject<CDragDropOperation>(data, button, allowedEffects);
}

CSize CWindowSystem::getScreenSize() {
    return CSize{wxSystemSettings::GetMetric(wxSYS_SCREEN_X),
                 wxSystemSettings::GetMetric(wxSYS_SCREEN_Y)};
}

CPoint CWindowSystem::getCursorPosition() {
    const wxPoint position = wxGetMousePosition();
    return CPoint{position.x, position.y};
}

CRect CWindowSystem::getWorkArea() {
    if (wxDisplay::GetCount() > 0) {
        const wxRect area = wxDisplay(0u).GetClientArea();
        if (area.width > 0 && area.height > 0) {
            return CRect{area.x, area.y, area.width, area.height};
        }
    }
    const CSize screen = getScreenSize();
    return CRect{0, 0, screen.width, screen.height};
}

P<IImageDraw> CWindowSystem::createImageDraw(CSize size) {
    const P<CDIBDraw> surface = newDIBDraw(size);
    const P<IRGBAImage> image = surface->getRGBAImage();
    image->fill(CColor(0), 0.0);
    image->setOpaque(false);
    return P<IImageDraw>(surface.get());
}

void CWindowSystem::onMessage(std::uint32_t, std::uintptr_t, std::intptr_t) {}

void CWindowSystem::onTimer(vanto::win32::CWindowTimer*) {
    doWork();
}

}  // namespace vanto::gui::win32
