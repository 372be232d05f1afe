#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>

#include <wx/event.h>

#include "vorx/Interface.h"

// The application's private messages, posted to the application object and handled on the GUI
// thread.
enum EAppMessage : std::uint32_t {
    kAppMsgCloseProject = 1240,
    kAppMsgStartProjectType = 1241,
    kAppMsgStartRequestedProject = 1242,
    kAppMsgOpenProjectFile = 1243,
    // Two messages whose content belongs to their senders.
    kAppMsgQuiet1246 = 1246,
    kAppMsgIgnored = 1249,
    kAppMsgQuiet1258 = 1258,
    kAppMsgSkinPackageOpened = 1266,
};

// Commands of the main window that the application object looks at first.
enum EAppCommand : int {
    kAppCmdNewProject = 1016,
    kAppCmdSameProject = 1017,
    kAppCmdRestartFlow = 1018,
    kAppCmdStartRequestedProject = 1091,
};

// One application message as a wx event: the message number, its two 32-bit values and an
// engine object that travels with it (a text with a path, a request). The event owns one
// reference to that object: a handler that wants it takes it (takePayload), and whatever is
// left is released with the event, so a message nobody handles leaks nothing. Clones share the
// object with a reference of their own. Made on any thread, handled on the GUI thread.
class CAppMessageEvent : public wxEvent {
public:
    CAppMessageEvent(std::uint32_t message, std::int32_t wParam, std::int32_t lParam,
                     vorx::Ref<vorx::IInterface> payload);

    std::uint32_t getMessage() const { return m_message; }
    std::int32_t getWParam() const { return m_wParam; }
    std::int32_t getLParam() const { return m_lParam; }
    bool hasPayload() const { return static_cast<bool>(m_payload); }
    // Hands the event's reference over to the caller; the event holds nothing afterwards.
    vorx::Ref<vorx::IInterface> takePayload() { return std::move(m_payload); }

    wxEvent* Clone() const override { return new CAppMessageEvent(*this); }

private:
    std::uint32_t m_message;
    std::int32_t m_wParam;
    std::int32_t m_lParam;
    vorx::Ref<vorx::IInterface> m_payload;
};

wxDECLARE_EVENT(EVT_APP_MESSAGE, CAppMessageEvent);

// The application's message post box and dispatcher. Until the first idle time of the GUI
// thread's loop (startLoop) a post only holds the message; startLoop then queues the held
// messages in posting order and every later post is queued at once. Posts may come from any
// thread at any time: one lock guards the held list, and startLoop queues the held messages
// before it lets a waiting poster go, so a message can never overtake an earlier one.
// Dispatch runs on the GUI thread: the handler registered for the number gets the event; a
// number without a handler is dropped (its payload released). The router also keeps the
// first-request flag: however many "new project" commands come in before the start request is
// handled, one start request is posted. Owned by the application object; it must outlive the
// wx loop that delivers its events. Raises nothing of its own; a handler's exception passes
// to wx.
class CAppMessageRouter : public wxEvtHandler {
public:
    using Handler = std::function<void(CAppMessageEvent&)>;

    CAppMessageRouter();
    ~CAppMessageRouter() override;
    CAppMessageRouter(const CAppMessageRouter&) = delete;
    CAppMessageRouter& operator=(const CAppMessageRouter&) = delete;

    // Sets the handler of a message number (an empty one removes it). GUI thread.
    void setHandler(std::uint32_t message, Handler handler);

    // Holds or queues the message; answers 1 (the post cannot fail: the queue has no limit).
    int post(std::uint32_t message, std::int32_t wParam, std::int32_t lParam,
             vorx::Ref<vorx::IInterface> payload = {});

    // The first idle time of the loop: queues the held messages in order and ends holding.
    // True on the first call, false on every later one.
    bool startLoop();
    bool isLoopRunning() const;
    std::size_t getHeldCount() const;

    // "New project": posts the start request unless one is already on its way.
    void newProjectCommand();
    bool isRequestPending() const { return m_requestPending; }

private:
    struct SHeld {
        std::uint32_t message;
        std::int32_t wParam;
        std::int32_t lParam;
        vorx::Ref<vorx::IInterface> payload;
    };

    void onMessage(CAppMessageEvent& event);
    void queue(std::uint32_t message, std::int32_t wParam, std::int32_t lParam,
               vorx::Ref<vorx::IInterface> payload);

    mutable std::mutex m_lock;
    bool m_loopNotRunning = true;
    std::deque<SHeld> m_held;
    // GUI thread only.
    bool m_requestPending = false;
    std::map<std::uint32_t, Handler> m_handlers;
};
