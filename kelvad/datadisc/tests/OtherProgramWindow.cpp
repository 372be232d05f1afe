/*
 * Opens a separate connection to the X display, shows a plain window on it and takes the keyboard
 * focus for that window; the destructor closes both.
 */
#include "kelvad/datadisc/tests/OtherProgramWindow.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace roadtest {

COtherProgramInFront::COtherProgramInFront() {
    Display* const display = XOpenDisplay(nullptr);
    if (!display) {
        // m_display stays null here, so TakeFocus answers false and the destructor has nothing to
        // close.
        return;
    }
    m_display = display;
    m_window =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 40, 40, 320, 200, 0, 0, 0xFFFFFF);
    XStoreName(display, m_window, "Another program");
    XMapRaised(display, m_window);
    XSync(display, False);
    // The X server refuses the focus to a window that is not viewable yet, so this polls for up to
    // 100 rounds of 10 ms, about a second.
    for (int round = 0; round < 100; ++round) {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display, m_window, &attributes);
        if (attributes.map_state == IsViewable) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    m_focused = TakeFocus();
}

bool COtherProgramInFront::TakeFocus() {
    auto* const display = static_cast<Display*>(m_display);
    if (!display) {
        return false;
    }
    XSetInputFocus(display, m_window, RevertToPointerRoot, CurrentTime);
    XSync(display, False);
    // XSetInputFocus does not report whether it worked, so the server is asked who holds the focus
    // now.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus == m_window;
}

COtherProgramInFront::~COtherProgramInFront() {
    if (auto* const display = static_cast<Display*>(m_display)) {
        XDestroyWindow(display, m_window);
        XCloseDisplay(display);
    }
}

}  // namespace roadtest
