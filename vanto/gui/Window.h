#pragma once

#include <cstdint>
#include <typeinfo>

#include "vanto/core/Enum.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/ObservableValueList.h"
#include "vanto/gui/Color.h"
#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/EventHandlerList.h"
#include "vanto/gui/LayoutItem.h"

namespace vanto {
class IObjectDestructListener;
class IKeyTrigger;
}  // namespace vanto

namespace vanto::gui {

class IWindowSystem;
class IWindowVisibilityListener;
class IWindowDisplayLinkListener;

// The platform-neutral window: a node of the layout tree that keeps its own copy of every
// piece of window state and, while realized, passes each change to its one core window.
// Listener registration: a plain add keeps a frail entry (the listener removes itself before
// it dies), the Strong form holds a reference, remove answers whether an entry was found,
// get enumerates the entries first added first.
class IWindow : public virtual ILayoutGroup {
public:
    virtual void setText(const String& text) = 0;
    // Read back from the core window first while realized.
    virtual String getText() = 0;
    virtual void setUserObject(IBase* object) = 0;
    virtual P<IBase> getUserObject() const = 0;
    virtual void setTextColor(CColor colour) = 0;
    virtual void resetTextColor() = 0;
    // False while unset.
    virtual bool getTextColor(CColor& colour) const = 0;
    virtual void setBackgroundColor(CColor colour) = 0;
    virtual void resetBackgroundColor() = 0;
    virtual bool getBackgroundColor(CColor& colour) const = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() const = 0;
    // Visible, realized and shown by the core window.
    virtual bool isShowing() = 0;
    // The rectangle in the coordinates of the nearest frame window up the chain (screen).
    virtual CRect getScreenRect() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
    virtual void requestFocus() = 0;
    virtual bool hasFocus() const = 0;
    // Stores the property "skin" and hands the value to the core window.
    virtual void setSkin(IBase* skin) = 0;
    virtual void setSizeFilter(ESizeType type, IBase* filter) = 0;
    virtual P<IBase> getSizeFilter(ESizeType type) const = 0;
    virtual void setFocusTraversalPolicy(IFocusTraversalPolicy* policy) = 0;
    virtual P<IFocusTraversalPolicy> getFocusTraversalPolicy() const = 0;
    virtual P<IWindow> getFirstFocusWindow() = 0;
    virtual P<IWindow> getNextFocusWindow() = 0;
    virtual P<IWindow> getLastFocusWindow() = 0;
    virtual P<IWindow> getPreviousFocusWindow() = 0;
    virtual CRect getClientRect() = 0;
    virtual CSize clientToWindowSize(CSize size) = 0;
    virtual CSize contentToWindowSize(CSize size) = 0;
    virtual CSize windowToClientSize(CSize size) = 0;
    virtual CPoint getContentOffset(CPoint point) = 0;
    virtual CPoint getClientOffset() = 0;

    virtual void addMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual void addMouseCrossListenerStrong(IMouseCrossListener* listener) = 0;
    virtual bool removeMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual P<IFrailEnum> getMouseCrossListeners() const = 0;
    virtual void addMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual void addMouseMoveListenerStrong(IMouseMoveListener* listener) = 0;
    virtual bool removeMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual P<IFrailEnum> getMouseMoveListeners() const = 0;
    virtual void addMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual void addMouseButtonListenerStrong(IMouseButtonListener* listener) = 0;
    virtual bool removeMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual P<IFrailEnum> getMouseButtonListeners() const = 0;
    virtual void addMouseDragListener(IMouseDragListener* listener) = 0;
    virtual void addMouseDragListenerStrong(IMouseDragListener* listener) = 0;
    virtual bool removeMouseDragListener(IMouseDragListener* listener) = 0;
    virtual P<IFrailEnum> getMouseDragListeners() const = 0;
    virtual void addTouchListener(ITouchListener* listener) = 0;
    virtual void addTouchListenerStrong(ITouchListener* listener) = 0;
    virtual bool removeTouchListener(ITouchListener* listener) = 0;
    virtual P<IFrailEnum> getTouchListeners() const = 0;
    virtual void addGestureListener(IGestureListener* listener) = 0;
    virtual void addGestureListenerStrong(IGestureListener* listener) = 0;
    virtual bool removeGestureListener(IGestureListener* listener) = 0;
    virtual P<IFrailEnum> getGestureListeners() const = 0;
    // The handler lists of wheel and key events; callers link their nodes into them.
    virtual CMouseWheelHandlerList& getMouseWheelHandlers() = 0;
    virtual CKeyHandlerList& getKeyHandlers() = 0;
    // The back end's native window of the core window; empty while unrealized.
    virtual P<IBase> getNativeWindow() = 0;
    virtual bool hasCoreWindow() const = 0;
    virtual P<ICoreWindow> getCoreWindow() const = 0;
    virtual void realize() = 0;
    virtual void unrealize() = 0;
    // Realized and without a window system of its own: unrealize, realize.
    virtual void updateInheritedWindowSystem() = 0;
    // Adds a child window; group null means this window as layout group.
    virtual void addChild(IWindow* child, ILayoutGroup* group) = 0;
    virtual bool removeChild(IWindow* child) = 0;
    virtual void removeAllChildren() = 0;
    virtual P<IWindow> findChild(const String& id, bool recursive) = 0;
    virtual P<IEnum> getChildren() const = 0;
    virtual P<IEnum> getChildrenInZOrder() const = 0;
    virtual P<IEnum> getChildrenInReverseZOrder() const = 0;
    virtual IWindow* getParentWindow() const = 0;
    virtual void removeFromParentWindow() = 0;
    // Stores the parent (no reference) and realizes when the parent is realized.
    virtual void setParentWindow(IWindow* parent) = 0;
    // Only when it is the current parent: unrealize, clear.
    virtual void clearParentWindow(IWindow* parent) = 0;
    virtual bool bringChildToFront(IWindow* child) = 0;
    virtual void repaintNow(const CRect* rect, bool erase) = 0;
    virtual void repaint(const CRect* rect, bool erase) = 0;
    virtual void updateNow() = 0;
    virtual void setFont(IFont* font) = 0;
    virtual P<IFont> getFont() const = 0;
    virtual P<IFont> getDefaultFont() = 0;
    // (0, 0) while unrealized.
    virtual CSize measureText(const String& text, IFont* font) = 0;
    virtual void setClientObject(IBase* object) = 0;
    virtual P<IBase> getClientObject() const = 0;
    virtual void addFileDropListener(IFileDropListener* listener) = 0;
    virtual void addFileDropListenerStrong(IFileDropListener* listener) = 0;
    virtual bool removeFileDropListener(IFileDropListener* listener) = 0;
    virtual P<IFrailEnum> getFileDropListeners() const = 0;
    virtual void setAcceptsFileDrops(bool accept) = 0;
    virtual bool isAcceptingFileDrops() const = 0;
    virtual void setFocused(bool focused) = 0;
    virtual void addFocusListener(IWindowFocusListener* listener) = 0;
    virtual void addFocusListenerStrong(IWindowFocusListener* listener) = 0;
    virtual bool removeFocusListener(IWindowFocusListener* listener) = 0;
    virtual P<IFrailEnum> getFocusListeners() const = 0;
    virtual void setWindowMenu(IWindowMenu* menu) = 0;
    virtual P<IWindowMenu> getWindowMenu() const = 0;
    virtual void setMouseCursor(IMouseCursor* cursor) = 0;
    virtual P<IMouseCursor> getMouseCursor() const = 0;
    virtual void addDestructListener(IObjectDestructListener* listener) = 0;
    virtual void addDestructListenerStrong(IObjectDestructListener* listener) = 0;
    virtual bool removeDestructListener(IObjectDestructListener* listener) = 0;
    virtual void addDisplayLinkListener(IWindowDisplayLinkListener* listener) = 0;
    virtual void addDisplayLinkListenerStrong(IWindowDisplayLinkListener* listener) = 0;
    virtual bool removeDisplayLinkListener(IWindowDisplayLinkListener* listener) = 0;
    virtual P<IFrailEnum> getDisplayLinkListeners() const = 0;
    // Unchanged: nothing; otherwise unrealize, store, realize.
    virtual void setWindowSystem(IWindowSystem* windowSystem) = 0;
    virtual P<IWindowSystem> getWindowSystem() const = 0;
    virtual P<IWindowSystem> getEffectiveWindowSystem() const = 0;
    virtual void setChildWindowSystem(IWindowSystem* windowSystem) = 0;
    virtual P<IWindowSystem> getChildWindowSystem() const = 0;
    virtual P<IWindowSystem> getEffectiveChildWindowSystem() const = 0;
    // The core window's extension object of the type; empty without one.
    virtual P<IBase> getExtension(const std::type_info& type) = 0;
    virtual P<IBase> findExtension(const std::type_info& type) = 0;
    // Made empty on first use, with this window listening to it.
    virtual P<IObservableValueList> getProperties() = 0;
    virtual void addRectListener(IWindowRectListener* listener) = 0;
    virtual void addRectListenerStrong(IWindowRectListener* listener) = 0;
    virtual bool removeRectListener(IWindowRectListener* listener) = 0;
    virtual P<IFrailEnum> getRectListeners() const = 0;
    virtual void addVisibilityListener(IWindowVisibilityListener* listener) = 0;
    virtual void addVisibilityListenerStrong(IWindowVisibilityListener* listener) = 0;
    virtual bool removeVisibilityListener(IWindowVisibilityListener* listener) = 0;
    virtual P<IFrailEnum> getVisibilityListeners() const = 0;
    virtual void setDragDropTarget(IDragDropTarget* target) = 0;
    virtual void setDragDropTargetStrong(IDragDropTarget* target) = 0;
    // The target and whether the window holds it.
    virtual IDragDropTarget* getDragDropTarget(bool* held) const = 0;
    virtual void setToolTipText(const String& text) = 0;
    virtual String getToolTipText() const = 0;
    virtual bool addKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual bool removeKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual P<IEnum> getKeyTriggers() const = 0;
    virtual void dispatchKeyEvent(IKeyEvent& event) = 0;
    virtual void dispatchFocusChange(IWindow* window) = 0;
};

}  // namespace vanto::gui
