#pragma once

#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/WindowHider.h"

class wxWindow;

namespace vanto::gui::win32 {

// The window hider for a top-level wx window (not owned; it must outlive the hider). hide
// remembers whether the window is maximised, hides it and marks it to be skipped by the task
// bar; show clears the mark, shows the window and maximises it again when it was. On X11 the
// mark is the _NET_WM_STATE_SKIP_TASKBAR atom of the window's _NET_WM_STATE, which the hider
// writes itself while the window is unmapped, as a client does for a withdrawn window; other
// displays take GTK's skip-taskbar hint only. The hider counts as hidden only once hide has
// fully succeeded; destroying it does not restore the window. Every operation holds the
// hider's lock for its whole run. Raises CError "could not get window placement" for a window
// that is not a realized top-level window, "could not hide window. SetWindowLong failed" when
// the mark cannot be set (the window is shown again) and "could not restore window.
// SetWindowLong failed" when it cannot be cleared (the hider stays hidden). The wx calls need
// the GUI thread.
class CWindowHider : public CObject, public virtual IWindowHider {
public:
    explicit CWindowHider(wxWindow* window);

    bool isHidden() override;
    void show() override;
    void hide() override;

private:
    wxWindow* m_window;
    bool m_wasMaximized = false;
    bool m_hidden = false;
    P<IMutex> m_lock;
};

}  // namespace vanto::gui::win32
