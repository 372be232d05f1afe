#pragma once

#include <wx/event.h>

class wxWindow;

namespace vanto::gui::win32 {

class CCoreWindow;

// The event handler a core window pushes onto its wx window: every event of the window
// passes through the core window first; what it does not handle goes on to wx. A core window
// that goes first removes and deletes it; when the wx window is destroyed first, the handler
// tells the core window, leaves the window's chain and deletes itself.
class CCoreWindowEventHandler : public wxEvtHandler {
public:
    CCoreWindowEventHandler(CCoreWindow& core, wxWindow& window);

    bool ProcessEvent(wxEvent& event) override;
    CCoreWindow* getCoreWindow() const { return m_core; }
    // The core window lets go: events pass straight on to wx.
    void forgetCoreWindow() { m_core = nullptr; }

private:
    CCoreWindow* m_core;
    wxWindow* m_window;
};

// The private messages of core windows (a rectangle to apply after a restore, a frame's own
// requests) as one wx event type whose int is the message number; may be queued from any
// thread.
wxDECLARE_EVENT(EVT_CORE_WINDOW_MESSAGE, wxThreadEvent);

// Queues the private message for the window's core window.
void postCoreWindowMessage(wxWindow& window, int message);

}  // namespace vanto::gui::win32
