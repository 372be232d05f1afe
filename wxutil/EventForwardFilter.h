#pragma once
// The forwarding of events from a host window to the module panel it shows: menu commands,
// update-UI queries, key presses and check-box clicks go to the panel first. An event that comes
// back up to the host while it is being forwarded takes the host's normal path; a command the
// target leaves is not propagated from the target (the host propagates it once). GUI thread only.

#include <map>

#include <wx/event.h>

namespace wxutil {

class CEventForwardFilter {
public:
    // Forwards wxEVT_MENU, wxEVT_UPDATE_UI, wxEVT_KEY_UP, wxEVT_KEY_DOWN and wxEVT_CHECKBOX.
    CEventForwardFilter();

    // Lets the target process the event when its type is forwarded (typeKnown: the caller has
    // checked that) and it is not the event being forwarded now; true when the target handled
    // it. No target: false.
    bool forward(wxEvent& event, wxEvtHandler* target, bool typeKnown);
    // Whether events of the type are forwarded (a type asked for enters the table unforwarded).
    bool isForwarded(wxEventType type);
    // Whether an event is being forwarded now.
    bool isForwarding() const { return m_forwardingType != wxEVT_NULL; }

private:
    wxEventType m_forwardingType = wxEVT_NULL;
    int m_forwardingId = 0;
    std::map<wxEventType, bool> m_types;
};

}  // namespace wxutil
