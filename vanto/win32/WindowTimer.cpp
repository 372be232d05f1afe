/*
 * Runs a repeating timer on a message window and passes its ticks to listeners. Ticks arrive at
 * windowProc, which lets only those of the current timer id through to fire.
 */
#include "vanto/win32/WindowTimer.h"

#include "vanto/core/Exception.h"
#include "vanto/core/StringLocalizer.h"

namespace vanto::win32 {

CWindowTimer::CWindowTimer(WindowHandle parentWindow, std::int32_t interval)
    : CMessageWindow(parentWindow) {
    if (interval != 0) {
        setInterval(interval);
    }
}

CWindowTimer::~CWindowTimer() {
    stop();
}

void CWindowTimer::setInterval(std::int32_t milliseconds) {
    if (milliseconds < 0) {
        throw CInvalidArgError(lookupText(String("vanto.win32.CWindowTimer.IntervalGEZero"),
                                          String("window timer intervals have to be >=0")),
                               String("CWindowTimer::setInterval"), this);
    }
    m_interval = milliseconds;
    // A running timer keeps its old interval until it is set again, hence the restart.
    if (isRunning()) {
        start();
    }
}

void CWindowTimer::start() {
    stop();
    m_timerId = setTimer(getHandle(), kTimerId, static_cast<std::uint32_t>(m_interval.load()));
}

void CWindowTimer::stop() {
    // The exchange lets only one of several callers see the id, so a timer is killed once. Ticks
    // already queued are dropped afterwards.
    if (const std::uintptr_t id = m_timerId.exchange(0); id != 0) {
        killTimer(getHandle(), id);
    }
    discardTicks();
}

void CWindowTimer::discardTicks() {
    discardMessages(getHandle(), kTimerMessage, kTimerMessage);
}

void CWindowTimer::addListener(ITimerListener* listener) {
    m_listeners.add(listener, false);
}

void CWindowTimer::addHeldListener(ITimerListener* listener) {
    m_listeners.add(listener, true);
}

bool CWindowTimer::removeListener(ITimerListener* listener) {
    return m_listeners.remove(listener);
}

std::intptr_t CWindowTimer::windowProc(std::uint32_t message, std::uintptr_t wParam,
                                       std::intptr_t lParam) {
    if (message != kTimerMessage) {
        return CMessageWindow::windowProc(message, wParam, lParam);
    }
    const std::uintptr_t id = m_timerId.load();
    if (id != 0 && wParam == id) {
        fire();
    }
    return 0;
}

void CWindowTimer::fire() {
    // Ticks that piled up meanwhile are merged into this one.
    discardTicks();
    for (std::int32_t i = m_listeners.getCount() - 1; i >= 0; --i) {
        // Listeners may remove entries during the call. With three entries, if the call at index 2
        // leaves one, index 1 is skipped and index 0 is still told.
        if (i >= m_listeners.getCount()) {
            continue;
        }
        if (const PFrail<ITimerListener> listener = m_listeners.get(i)) {
            listener->onTimer(this);
        }
    }
}

}  // namespace vanto::win32
