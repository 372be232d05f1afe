#pragma once

#include "vanto/core/IBase.h"
#include "vanto/gui/InputEvents.h"

namespace vanto::gui {

class IWindow;

// The listener interfaces of portable windows. Arrays of them are walked from the last added
// listener to the first.
class IMouseButtonListener : public virtual IBase {
public:
    virtual void handleMouseButton(IMouseButtonEvent& event) = 0;
};

class IMouseCrossListener : public virtual IBase {
public:
    virtual void handleMouseCross(IMouseCrossEvent& event) = 0;
};

class IMouseMoveListener : public virtual IBase {
public:
    virtual void handleMouseMove(IMouseMoveEvent& event) = 0;
};

class IMouseDragListener : public virtual IBase {
public:
    virtual void handleDragStart(IMouseDragEvent& event) = 0;
    virtual void handleDrag(IMouseDragEvent& event) = 0;
    virtual void handleDragEnd(IMouseDragEvent& event, bool cancelled) = 0;
};

class IFileDropListener : public virtual IBase {
public:
    virtual void handleFileDrop(IFileDropEvent& event) = 0;
};

// The window gained or lost the keyboard focus; the listener asks the window.
class IWindowFocusListener : public virtual IBase {
public:
    virtual void focusChanged(IWindow& window) = 0;
};

class IWindowRectListener : public virtual IBase {
public:
    virtual void rectChanged(IWindow& window) = 0;
};

class IWindowVisibilityListener : public virtual IBase {
public:
    virtual void visibilityChanged(IWindow& window) = 0;
};

// The window got its core window, or is about to lose it.
class IWindowDisplayLinkListener : public virtual IBase {
public:
    virtual void displayLinked(IWindow& window) = 0;
    virtual void displayUnlinked(IWindow& window) = 0;
};

// Touch and gesture input: windows keep and hand on these listeners, but no back end
// delivers such events, so the interfaces have no operations yet.
class ITouchListener : public virtual IBase {};
class IGestureListener : public virtual IBase {};

}  // namespace vanto::gui
