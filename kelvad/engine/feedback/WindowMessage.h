#pragma once
// The program's private window messages (ids 1225 upwards) as one wx event type: the message
// id, its two values and what travels with it (an engine object, or a number such as the
// remaining seconds). Posted from any thread, handled on the GUI thread by the window it was
// posted to.

#include <cstdint>
#include <optional>

#include <wx/event.h>

#include "vorx/Interface.h"

class wxWindow;

// Private window messages of the disc-writing pages.
enum EWindowMessage : uint32_t {
    kMsgStatusText = 1225,
    kMsgProgress = 1226,
    kMsgBufferLevel = 1227,
    kMsgMessageDetail = 1229,
    kMsgSpeed = 1232,
    kMsgDiscEvent = 1247,
    kMsgPhaseProgress = 1248,
    kMsgRemainingSeconds = 1259,
};

// One posted window message. The event owns one reference to its engine object: the window
// that handles it takes the object (takeObject); what nobody takes is released with the event,
// so an unhandled message leaks nothing. Clones share the object with a reference of their own.
class CWindowMessageEvent : public wxEvent {
public:
    CWindowMessageEvent(uint32_t message, int32_t wParam, int64_t lParam,
                        vorx::Ref<vorx::IInterface> object = {},
                        std::optional<double> value = std::nullopt);

    uint32_t getMessage() const { return m_message; }
    int32_t getWParam() const { return m_wParam; }
    int64_t getLParam() const { return m_lParam; }
    bool hasObject() const { return static_cast<bool>(m_object); }
    // Hands the event's reference over to the caller.
    vorx::Ref<vorx::IInterface> takeObject() { return std::move(m_object); }
    const std::optional<double>& getValue() const { return m_value; }

    wxEvent* Clone() const override { return new CWindowMessageEvent(*this); }

private:
    uint32_t m_message;
    int32_t m_wParam;
    int64_t m_lParam;
    vorx::Ref<vorx::IInterface> m_object;
    std::optional<double> m_value;
};

wxDECLARE_EVENT(EVT_WINDOW_MESSAGE, CWindowMessageEvent);

// A window and the message id it wants; no window: not registered.
struct SWindowTarget {
    wxWindow* window = nullptr;
    uint32_t message = 0;
};

// Queues the message for the window's handlers (any thread). Without a window nothing is
// queued, the object is released and false is answered.
bool postWindowMessage(const SWindowTarget& target, int32_t wParam, int64_t lParam,
                       vorx::Ref<vorx::IInterface> object = {},
                       std::optional<double> value = std::nullopt);

// Runs the events waiting for the calling thread's windows (the GUI thread) until none is
// left; nothing on another thread.
void pumpWindowMessages();
