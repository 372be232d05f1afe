/*
 * Runs the system layer's messages from wx events. A post calls wake, which queues one pump call
 * in wx; pump handles a limited batch and then arms the timer, whose event pumps again.
 */
#include "vanto/gui/win32/MessagePump.h"

#include <algorithm>

#include "vanto/core/System.h"
#include "vanto/win32/MessageQueue.h"

namespace vanto::gui::win32 {

// The static pointer is weak, so it does not keep the pump alive: after the last holder lets go,
// the next call makes a new one.
std::shared_ptr<CWxMessagePump> CWxMessagePump::sharedMessagePump() {
    static std::weak_ptr<CWxMessagePump> current;
    std::shared_ptr<CWxMessagePump> pump = current.lock();
    if (!pump) {
        pump = std::make_shared<CWxMessagePump>();
        current = pump;
    }
    return pump;
}

CWxMessagePump::CWxMessagePump() : m_timer(this) {
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { pump(); });
    vanto::win32::setMessageWakeHandler([this] { wake(); });
    wake();
}

CWxMessagePump::~CWxMessagePump() {
    vanto::win32::setMessageWakeHandler({});
    m_timer.Stop();
}

void CWxMessagePump::wake() {
    if (!m_wakePosted.exchange(true)) {
        CallAfter([this] {
            // Cleared before pumping, so a post that arrives during the pass queues another one
            // instead of being lost.
            m_wakePosted = false;
            pump();
        });
    }
}

void CWxMessagePump::pump() {
    const P<ISystem> system = getSystem();
    int handled = 0;
    while (handled < kMaxMessagesPerPass && system->processPendingMessage()) {
        ++handled;
    }
    // A full batch of 64 may have left messages behind, and no new post need come to announce
    // them.
    if (handled == kMaxMessagesPerPass) {
        wake();
    }
    scheduleNextTimer();
}

void CWxMessagePump::scheduleNextTimer() {
    const auto due = vanto::win32::timeUntilNextTimer();
    if (!due) {
        m_timer.Stop();
        return;
    }
    // A timer already due gives 0 or less, which is raised to 1 ms.
    m_timer.StartOnce(static_cast<int>(std::max<std::int64_t>(1, due->count())));
}

}  // namespace vanto::gui::win32
