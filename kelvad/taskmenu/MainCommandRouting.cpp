/*
 * Turns a command number into a menu event for a window, either handled at once with a result or
 * queued without one.
 */
#include "kelvad/taskmenu/MainCommandRouting.h"

#include <wx/event.h>
#include <wx/window.h>

bool sendMainWindowCommand(wxWindow* window, int command) {
    if (!window) {
        return false;
    }
    wxCommandEvent event(wxEVT_MENU, command);
    event.SetEventObject(window);
    return window->GetEventHandler()->ProcessEvent(event);
}

void postMainWindowCommand(wxWindow* window, int command) {
    if (!window) {
        return;
    }
    // On the heap because wxQueueEvent takes ownership; do not delete or touch it afterwards.
    auto* const event = new wxCommandEvent(wxEVT_MENU, command);
    event->SetEventObject(window);
    wxQueueEvent(window->GetEventHandler(), event);
}
