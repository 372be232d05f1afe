#pragma once

#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "vanto/core/Object.h"

namespace common::components::wx {

// A tooltip that follows the mouse over its owner window, showing a text the owner changes
// while the mouse moves (the time under the pointer, for instance). It shows once the text is
// not empty and the mouse moves over the owner, sits 10 pixels right of and 20 above the
// pointer (scaled for the screen), and hides when the mouse leaves or the text becomes empty.
// The owner passes its mouse events (motion, leaving) to onMouseMessage. The tooltip's window
// is a child of the owner and goes with it. Reference counted; GUI thread only.
class CTrackingToolTip : public vanto::CObject {
public:
    explicit CTrackingToolTip(wxWindow* owner);
    ~CTrackingToolTip() override;

    // Motion moves the tooltip (and starts showing it when there is a text); leaving the
    // window hides it. Other events are ignored.
    void onMouseMessage(const wxMouseEvent& event);
    void setText(const wxString& text);

    const wxString& getText() const { return m_text; }
    bool isTracking() const { return m_tracking; }
    // The tooltip's window (null once the owner is gone).
    wxWindow* getTipWindow() const { return m_tip.get(); }

private:
    void startTracking();
    void stopTracking();

    wxWeakRef<wxWindow> m_owner;
    wxWeakRef<wxWindow> m_tip;
    wxString m_text;
    wxPoint m_lastPosition{0, 0};
    bool m_tracking = false;
};

}  // namespace common::components::wx
