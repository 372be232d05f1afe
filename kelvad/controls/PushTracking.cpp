/*
 * Turns a window's mouse and key events into hot and pressed flags and a click callback. The bound
 * handlers pass mouse events to Track, which updates the flags and the capture before it reports a
 * click, so onClick runs with the button already released. The handlers hold references to the
 * window and the tracking struct, so the struct must live as long as the window can deliver
 * events.
 */
#include "kelvad/controls/PushTracking.h"

#include <wx/tooltip.h>

namespace {

// Puts back the tip a click took away.
void restoreTip(wxWindow& window, SPushTracking& tracking) {
    if (!tracking.takenTip.empty()) {
        window.SetToolTip(tracking.takenTip);
        // Clearing the text makes this happen once, so a later enter or leave does not overwrite a
        // tip set in the meantime.
        tracking.takenTip.clear();
    }
}

// After a click the button rests: the tip goes (GTK hides a tip whose text is removed) and the
// highlight with it, until the pointer moves over the button again.
void rest(wxWindow& window, SPushTracking& tracking) {
    if (const wxToolTip* const tip = window.GetToolTip()) {
        // The text is copied first because UnsetToolTip destroys the tip object.
        tracking.takenTip = tip->GetTip();
        window.UnsetToolTip();
    }
    tracking.hot = false;
    window.Refresh(false);
}

}  // namespace

bool SPushTracking::Track(wxWindow& window, wxMouseEvent& event) {
    // While the mouse is captured, events also arrive from outside the window, so the position has
    // to be tested.
    const bool inside = wxRect(window.GetClientSize()).Contains(event.GetPosition());
    bool clicked = false;
    if (event.Entering() || event.Leaving()) {
        restoreTip(window, *this);
    }
    if (event.Leaving()) {
        if (hot) {
            hot = false;
            window.Refresh(false);
        }
    } else if (event.Entering() || event.Moving() || event.Dragging()) {
        // Dragging off the button clears hot but not pressed, so coming back and releasing still
        // counts as a click.
        if (hot != inside) {
            hot = inside;
            window.Refresh(false);
        }
    } else if (event.LeftDown() || event.LeftDClick()) {
        // The second press of a quick pair arrives as a double click instead of a button-down, so
        // it has to start a press too.
        window.SetFocus();
        pressed = true;
        hot = inside;
        if (!window.HasCapture()) {
            window.CaptureMouse();
        }
        window.Refresh(false);
    } else if (event.LeftUp()) {
        // Read before pressed is cleared. A release whose press began elsewhere is not a click.
        clicked = pressed && inside;
        pressed = false;
        if (window.HasCapture()) {
            window.ReleaseMouse();
        }
        window.Refresh(false);
        if (clicked) {
            rest(window, *this);
        }
    }
    event.Skip();
    return clicked;
}

void SPushTracking::CaptureLost(wxWindow& window) {
    pressed = false;
    window.Refresh(false);
}

void bindPushTracking(wxWindow& window, SPushTracking& tracking, std::function<void()> onClick) {
    const auto track = [&window, &tracking, onClick](wxMouseEvent& event) {
        if (tracking.Track(window, event)) {
            onClick();
        }
    };
    for (const auto type : {wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW, wxEVT_MOTION, wxEVT_LEFT_DOWN,
                            wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK}) {
        window.Bind(type, track);
    }
    window.Bind(wxEVT_KEY_UP, [onClick](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_SPACE || event.GetKeyCode() == WXK_RETURN) {
            onClick();
        } else {
            event.Skip();
        }
    });
    // wxWidgets expects a window that captures the mouse to handle this event. Without it, pressed
    // would stay set after the capture is gone.
    window.Bind(wxEVT_MOUSE_CAPTURE_LOST,
                [&window, &tracking](wxMouseCaptureLostEvent&) { tracking.CaptureLost(window); });
}

void sendButtonClick(wxWindow& window) {
    if (!window.IsEnabled()) {
        return;
    }
    wxCommandEvent click(wxEVT_BUTTON, window.GetId());
    click.SetEventObject(&window);
    window.ProcessWindowEvent(click);
}
