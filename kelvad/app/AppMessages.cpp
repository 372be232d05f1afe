#include "kelvad/app/AppMessages.h"

#include <utility>

#include <wx/log.h>

wxDEFINE_EVENT(EVT_APP_MESSAGE, CAppMessageEvent);

CAppMessageEvent::CAppMessageEvent(std::uint32_t message, std::int32_t wParam, std::int32_t lParam,
                                   vorx::Ref<vorx::IInterface> payload)
    : wxEvent(wxID_ANY, EVT_APP_MESSAGE),
      m_message(message),
      m_wParam(wParam),
      m_lParam(lParam),
      m_payload(std::move(payload)) {}

CAppMessageRouter::CAppMessageRouter() {
    Bind(EVT_APP_MESSAGE, &CAppMessageRouter::onMessage, this);
}

CAppMessageRouter::~CAppMessageRouter() {
    // Events still queued for this handler would reach a destroyed object.
    DeletePendingEvents();
}

void CAppMessageRouter::setHandler(std::uint32_t message, Handler handler) {
    if (handler) {
        m_handlers[message] = std::move(handler);
    } else {
        m_handlers.erase(message);
    }
}

int CAppMessageRouter::post(std::uint32_t message, std::int32_t wParam, std::int32_t lParam,
                            vorx::Ref<vorx::IInterface> payload) {
    const std::lock_guard<std::mutex> guard(m_lock);
    if (m_loopNotRunning) {
        m_held.push_back({message, wParam, lParam, std::move(payload)});
    } else {
        queue(message, wParam, lParam, std::move(payload));
    }
    return 1;
}

bool CAppMessageRouter::startLoop() {
    const std::lock_guard<std::mutex> guard(m_lock);
    if (!m_loopNotRunning) {
        return false;
    }
    m_loopNotRunning = false;
    // Queued under the lock: a poster waiting for it comes after every held message.
    while (!m_held.empty()) {
        SHeld held = std::move(m_held.front());
        m_held.pop_front();
        queue(held.message, held.wParam, held.lParam, std::move(held.payload));
    }
    return true;
}

bool CAppMessageRouter::isLoopRunning() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return !m_loopNotRunning;
}

std::size_t CAppMessageRouter::getHeldCount() const {
    const std::lock_guard<std::mutex> guard(m_lock);
    return m_held.size();
}

void CAppMessageRouter::newProjectCommand() {
    if (m_requestPending) {
        return;
    }
    m_requestPending = true;
    post(kAppMsgStartRequestedProject, 0, 0);
}

void CAppMessageRouter::queue(std::uint32_t message, std::int32_t wParam, std::int32_t lParam,
                              vorx::Ref<vorx::IInterface> payload) {
    QueueEvent(new CAppMessageEvent(message, wParam, lParam, std::move(payload)));
}

void CAppMessageRouter::onMessage(CAppMessageEvent& event) {
    if (event.getMessage() == kAppMsgStartRequestedProject) {
        m_requestPending = false;
    }
    const auto found = m_handlers.find(event.getMessage());
    if (found == m_handlers.end()) {
        wxLogDebug("application message %u has no handler", event.getMessage());
        return;
    }
    // A copy: the handler may replace itself.
    const Handler handler = found->second;
    handler(event);
}
