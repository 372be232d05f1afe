#include "vanto/gui/win32/CoreWindowEventHandler.h"

#include <wx/window.h>

#include "vanto/gui/win32/CoreWindow.h"

namespace vanto::gui::win32 {

wxDEFINE_EVENT(EVT_CORE_WINDOW_MESSAGE, wxThreadEvent);

CCoreWindowEventHandler::CCoreWindowEventHandler(CCoreWindow& core, wxWindow& window)
    : m_core(&core), m_window(&window) {}

bool CCoreWindowEventHandler::ProcessEvent(wxEvent& event) {
    const bool windowGoes =
        event.GetEventType() == wxEVT_DESTROY && event.GetEventObject() == m_window;
    bool handled = false;
    if (m_core) {
        // A handler may release the last other reference of the core window.
        const P<CCoreWindow> hold(m_core);
        handled = hold->handleMessage(event);
        if (windowGoes) {
            hold->windowDestroyed();
        }
    }
    if (!windowGoes) {
        return handled || wxEvtHandler::ProcessEvent(event);
    }
    wxWindow* const window = m_window;
    const bool result = handled || wxEvtHandler::ProcessEvent(event);
    window->RemoveEventHandler(this);
    delete this;
    return result;
}

void postCoreWindowMessage(wxWindow& window, int message) {
    auto* event = new wxThreadEvent(EVT_CORE_WINDOW_MESSAGE);
    event->SetInt(message);
    event->SetEventObject(&window);
    window.GetEventHandler()->QueueEvent(event);
}

}  // namespace vanto::gui::win32
