#include "wxutil/EventForwardFilter.h"

namespace wxutil {

namespace {

// Clears the event being forwarded also when the target raises.
class CForwarding {
public:
    CForwarding(wxEventType& type, int& id, const wxEvent& event) : m_type(type), m_id(id) {
        m_type = event.GetEventType();
        m_id = event.GetId();
    }
    ~CForwarding() {
        m_type = wxEVT_NULL;
        m_id = 0;
    }
    CForwarding(const CForwarding&) = delete;
    CForwarding& operator=(const CForwarding&) = delete;

private:
    wxEventType& m_type;
    int& m_id;
};

}  // namespace

CEventForwardFilter::CEventForwardFilter()
    : m_types{{wxEVT_MENU, true},
              {wxEVT_UPDATE_UI, true},
              {wxEVT_KEY_UP, true},
              {wxEVT_KEY_DOWN, true},
              {wxEVT_CHECKBOX, true}} {}

bool CEventForwardFilter::isForwarded(wxEventType type) {
    return m_types[type];
}

bool CEventForwardFilter::forward(wxEvent& event, wxEvtHandler* target, bool typeKnown) {
    if (target == nullptr) {
        return false;
    }
    if (!typeKnown && !isForwarded(event.GetEventType())) {
        return false;
    }
    // The event, or one of its kind, is coming back during a forwarding.
    if (isForwarding() &&
        (event.GetId() == m_forwardingId || event.GetEventType() == m_forwardingType)) {
        return false;
    }
    const CForwarding forwarding(m_forwardingType, m_forwardingId, event);
    // The target's parents are the host's own: what the target leaves takes the host's path
    // once, after the forwarding.
    const wxPropagationDisabler once(event);
    return target->ProcessEvent(event);
}

}  // namespace wxutil
