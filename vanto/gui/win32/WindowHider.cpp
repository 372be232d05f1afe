#include "vanto/gui/win32/WindowHider.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <vector>

#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"

namespace vanto::gui::win32 {
namespace {

wxTopLevelWindow* topLevelOf(wxWindow* window) {
    auto* const frame = wxDynamicCast(window, wxTopLevelWindow);
    if (!frame || !frame->GetHandle() || !GTK_IS_WINDOW(frame->GetHandle()) ||
        !gtk_widget_get_realized(frame->GetHandle())) {
        throw CError(String("could not get window placement"));
    }
    return frame;
}

// Adds or removes the skip-taskbar atom of the window's _NET_WM_STATE; false when the X
// server refused. A window manager reads the property when the window is mapped again.
bool writeSkipTaskbarState(GdkWindow* window, bool skip) {
    Display* const display = GDK_WINDOW_XDISPLAY(window);
    const Window xid = GDK_WINDOW_XID(window);
    GdkDisplay* const gdkDisplay = gdk_window_get_display(window);
    const Atom stateAtom = gdk_x11_get_xatom_by_name_for_display(gdkDisplay, "_NET_WM_STATE");
    const Atom skipAtom =
        gdk_x11_get_xatom_by_name_for_display(gdkDisplay, "_NET_WM_STATE_SKIP_TASKBAR");

    gdk_x11_display_error_trap_push(gdkDisplay);
    std::vector<Atom> states;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, xid, stateAtom, 0, 1024, False, XA_ATOM, &type, &format, &count,
                           &after, &data) == Success &&
        type == XA_ATOM && format == 32 && data) {
        const auto* const atoms = reinterpret_cast<const Atom*>(data);
        states.assign(atoms, atoms + count);
    }
    if (data) {
        XFree(data);
    }
    states.erase(std::remove(states.begin(), states.end(), skipAtom), states.end());
    if (skip) {
        states.push_back(skipAtom);
    }
    if (states.empty()) {
        XDeleteProperty(display, xid, stateAtom);
    } else {
        XChangeProperty(display, xid, stateAtom, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(states.data()),
                        static_cast<int>(states.size()));
    }
    XSync(display, False);
    return gdk_x11_display_error_trap_pop(gdkDisplay) == 0;
}

bool setSkipTaskbar(wxTopLevelWindow& frame, bool skip) {
    GtkWidget* const widget = frame.GetHandle();
    // GTK keeps its own hint so that it writes the same state when it maps the window.
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(widget), skip ? TRUE : FALSE);
    GdkWindow* const window = gtk_widget_get_window(widget);
    if (!window) {
        return false;
    }
    if (!GDK_IS_X11_WINDOW(window)) {
        return true;
    }
    return writeSkipTaskbarState(window, skip);
}

}  // namespace

CWindowHider::CWindowHider(wxWindow* window) : m_window(window), m_lock(createMutex()) {}

bool CWindowHider::isHidden() {
    const CScopedLock lock(m_lock);
    return m_hidden;
}

void CWindowHider::hide() {
    const CScopedLock lock(m_lock);
    if (m_hidden) {
        return;
    }
    wxTopLevelWindow* const frame = topLevelOf(m_window);
    const bool wasMaximized = frame->IsMaximized();
    frame->Hide();
    if (!setSkipTaskbar(*frame, true)) {
        frame->Show();
        if (wasMaximized) {
            frame->Maximize(true);
        }
        throw CError(String("could not hide window. SetWindowLong failed"));
    }
    m_wasMaximized = wasMaximized;
    m_hidden = true;
}

void CWindowHider::show() {
    const CScopedLock lock(m_lock);
    if (!m_hidden) {
        return;
    }
    wxTopLevelWindow* const frame = topLevelOf(m_window);
    if (!setSkipTaskbar(*frame, false)) {
        throw CError(String("could not restore window. SetWindowLong failed"));
    }
    frame->Show();
    if (m_wasMaximized) {
        frame->Maximize(true);
    }
    m_hidden = false;
}

}  // namespace vanto::gui::win32
