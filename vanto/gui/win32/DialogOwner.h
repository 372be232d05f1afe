#pragma once

#include "vanto/core/Ptr.h"

class wxWindow;

namespace vanto::gui {
class IWindow;
}

namespace vanto::gui::win32 {

// The owner window of a modal dialog: either held (a reference) or only pointed to, as the
// dialog's caller chose. Owned by the dialog object; GUI thread only.
class CDialogOwner {
public:
    // Only points to the window; a held one is released.
    void setFrail(IWindow* window);
    // Holds the window.
    void setHeld(IWindow* window);
    P<IWindow> get() const;
    // The wx window of the owner's core window; null without an owner, before its core window
    // exists, or when the core window is not one of the back end's.
    wxWindow* nativeWindow() const;

private:
    IWindow* m_window = nullptr;
    P<IWindow> m_held;
};

}  // namespace vanto::gui::win32
