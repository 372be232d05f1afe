#pragma once
// Mouse tracking of the owner-drawn push buttons: hot while the pointer is over the button,
// pressed while the left button that went down on it is held (the mouse is captured meanwhile),
// and a click when it is released over the button. The window is repainted whenever the look
// may change. GUI thread.

#include <functional>

#include <wx/event.h>
#include <wx/string.h>
#include <wx/window.h>

struct SPushTracking {
    bool hot = false;
    bool pressed = false;
    // The tooltip taken away at a click: what the click opens (a menu, a dialog) holds the
    // input, so neither the pointer's leaving nor the tip's end would reach the button. The
    // button is no longer hot and the tip comes back when the pointer next enters or leaves.
    wxString takenTip;

    // Follows the mouse event of the window; true when it completes a click. The event is
    // skipped on to the window's other handlers.
    bool Track(wxWindow& window, wxMouseEvent& event);
    // The capture was taken away: the press ends without a click.
    void CaptureLost(wxWindow& window);
};

// Binds the mouse events that SPushTracking follows; onClick runs for each click, and for
// Space or Enter released while the button has the focus.
void bindPushTracking(wxWindow& window, SPushTracking& tracking, std::function<void()> onClick);

// Sends the window's wxEVT_BUTTON when it is enabled.
void sendButtonClick(wxWindow& window);
