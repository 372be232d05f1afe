#pragma once

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/LayoutTypes.h"

namespace vanto::gui {

class IWindow;

// Orders keyboard traversal among windows; a window asks it for the window before or after
// itself. No policy of the framework implements it yet.
class IFocusTraversalPolicy : public virtual IBase {
public:
    virtual P<IWindow> getFirstFocusWindow(IWindow* window) = 0;
    virtual P<IWindow> getNextFocusWindow(IWindow* window) = 0;
    virtual P<IWindow> getLastFocusWindow(IWindow* window) = 0;
    virtual P<IWindow> getPreviousFocusWindow(IWindow* window) = 0;
};

// Adjusts a size that a window reports for one size type.
class ISizeFilter : public virtual IBase {
public:
    virtual void filterSize(IWindow& window, SLayoutSize& size) = 0;
};

// The menu bar of a window: realized and unrealized together with it, told when it is
// attached to or detached from a window.
class IWindowMenu : public virtual IBase {
public:
    virtual void realizeMenu() = 0;
    virtual void unrealizeMenu() = 0;
    virtual void attachToWindow(IWindow* window) = 0;
    virtual void detachFromWindow(IWindow* window) = 0;
};

}  // namespace vanto::gui
