#pragma once

#include <cstdint>

#include "vanto/core/Action.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/Window.h"
#include "vanto/gui/WindowShapeMask.h"

namespace vanto::gui {

class IFrameWindow;

// Takes part in closing a frame window: any listener may veto, then all are told.
class IFrameWindowListener : public virtual IBase {
public:
    // False vetoes the close.
    virtual bool frameWindowClosing(IFrameWindow* window) = 0;
    virtual void frameWindowClosed(IFrameWindow* window) = 0;
};

// The portable top-level window: frame style, resizability, always-on-top, opacity, shape,
// maximized state with its normal rectangle, owner, close action and the closing listeners.
class IFrameWindow : public virtual IWindow {
public:
    virtual void setResizable(bool resizable) = 0;
    virtual bool isResizable() const = 0;
    virtual void setShape(IWindowShapeMask* shape) = 0;
    virtual P<IWindowShapeMask> getShape() const = 0;
    virtual void setOpacity(double opacity) = 0;
    virtual double getOpacity() const = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    virtual bool isAlwaysOnTop() const = 0;
    // 1 blank (no decorations), 0 normal.
    virtual std::int32_t getFrameStyle() const = 0;
    virtual void setMaximized(bool maximized) = 0;
    virtual bool isMaximized() = 0;
    virtual CRect getNormalRect() = 0;
    virtual void setOwner(IWindow* owner) = 0;
    // A native window the next peer adopts instead of making one (0: none).
    virtual void setNativeWindow(std::uint64_t handle) = 0;
    virtual P<IWindow> getOwner() const = 0;
    virtual void setCloseAction(IAction* action) = 0;
    virtual P<IAction> getCloseAction() const = 0;
    virtual void addFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual void addFrameWindowListenerStrong(IFrameWindowListener* listener) = 0;
    virtual bool removeFrameWindowListener(IFrameWindowListener* listener) = 0;
    // Each entry with whether it holds a reference.
    virtual P<IFrailEnum> getFrameWindowListeners() const = 0;
    virtual void fitToContentWithAspectRatio(std::int32_t sizeType, double ratio) = 0;
    virtual void fitToContent(std::int32_t sizeType, const SLayoutSize* request) = 0;
    virtual void centerOver(IWindow* other) = 0;
    virtual void centerOverOwner() = 0;
};

// A frame window with a modal run and an integer result.
class IModalFrameWindow : public virtual IFrameWindow {
public:
    virtual void setDefaultResult(std::int32_t result) = 0;
    virtual std::int32_t getDefaultResult() const = 0;
    // Shows the window, runs until endModal or a close, hides it again when it was hidden.
    virtual std::int32_t showModal() = 0;
    virtual void endModal(std::int32_t result) = 0;
};

// The native peer of a frame window (as well an ICoreWindow).
class ICoreFrameWindow : public virtual IBase {
public:
    virtual void setResizable(bool resizable) = 0;
    virtual void setShape(IWindowShapeMask* shape) = 0;
    virtual void setOpacity(double opacity) = 0;
    virtual void setAlwaysOnTop(bool onTop) = 0;
    virtual void setMaximized(bool maximized) = 0;
    virtual bool isMaximized() = 0;
    virtual CRect getNormalRect() = 0;
    virtual void setCloseAction(IAction* action) = 0;
    virtual void addFrameWindowListener(IFrameWindowListener* listener) = 0;
    virtual void addFrameWindowListenerStrong(IFrameWindowListener* listener) = 0;
    virtual bool removeFrameWindowListener(IFrameWindowListener* listener) = 0;
    // Centres the window in the work area.
    virtual void centerOnScreen() = 0;
};

// The native peer of a modal frame window (as well an ICoreFrameWindow and ICoreWindow).
class ICoreModalFrameWindow : public virtual IBase {
public:
    virtual void setDefaultResult(std::int32_t result) = 0;
    // Runs a nested loop until endModal; returns the result.
    virtual std::int32_t runModal() = 0;
    virtual void endModal(std::int32_t result) = 0;
};

// Registered as "vanto.gui.CoreFrameWindowFactory".
class ICoreFrameWindowFactory : public virtual IBase {
public:
    virtual P<ICoreFrameWindow> createCoreFrameWindow(IFrameWindow* window, IValueList* properties,
                                                      bool noProperties) = 0;
    // A peer that takes over an existing native window without owning it.
    virtual P<ICoreFrameWindow> createOnHandle(IFrameWindow* window, std::uint64_t handle) = 0;
};

// Registered as "vanto.gui.CoreModalFrameWindowFactory".
class ICoreModalFrameWindowFactory : public virtual IBase {
public:
    virtual P<ICoreModalFrameWindow> createCoreModalFrameWindow(IModalFrameWindow* window,
                                                                IValueList* properties,
                                                                bool noProperties) = 0;
};

}  // namespace vanto::gui
