#pragma once

#include <cstdint>
#include <typeinfo>

#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Color.h"
#include "vanto/gui/LayoutTypes.h"

namespace vanto {
class IValueList;
class IKeyTrigger;
}  // namespace vanto

namespace vanto::gui {

class IWindow;
class IFont;
class IMouseCursor;
class IFocusTraversalPolicy;
class IWindowMenu;
class IDragDropTarget;
class IKeyEvent;
class IMouseCrossListener;
class IMouseMoveListener;
class IMouseDragListener;
class IMouseButtonListener;
class ITouchListener;
class IGestureListener;
class IFileDropListener;
class IWindowFocusListener;
class IWindowRectListener;

// The native peer of a portable window while it is realized. The portable window keeps every
// piece of state and passes each change here; a new core window reads the portable window's
// state and listener arrays when it is made. Made by the core-window factory of the window's
// type; the back end implements it. GUI thread only.
class ICoreWindow : public virtual IBase {
public:
    virtual void setText(const String& text) = 0;
    virtual String getText() = 0;
    virtual void setUserObject(IBase* object) = 0;
    virtual void setTextColor(CColor colour) = 0;
    virtual void resetTextColor() = 0;
    virtual bool getTextColor(CColor& colour) = 0;
    virtual void setBackgroundColor(CColor colour) = 0;
    virtual void resetBackgroundColor() = 0;
    virtual bool getBackgroundColor(CColor& colour) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual bool isVisible() = 0;
    virtual bool isShowing() = 0;
    virtual void setEnabled(bool enabled) = 0;
    virtual bool isEnabled() = 0;
    virtual void requestFocus() = 0;
    virtual void setFocusTraversalPolicy(IFocusTraversalPolicy* policy) = 0;
    virtual void setPosition(CPoint position) = 0;
    virtual CPoint getPosition() = 0;
    virtual void setSize(CSize size) = 0;
    virtual CSize getSize() = 0;
    virtual void setRect(const CRect& rect) = 0;
    virtual CRect getRect() = 0;
    virtual CRect getClientRect() = 0;
    virtual CSize clientToWindowSize(CSize size) = 0;
    virtual CSize contentToWindowSize(CSize size) = 0;
    virtual CSize windowToClientSize(CSize size) = 0;
    virtual CPoint getContentOffset() = 0;
    virtual CPoint getClientOffset() = 0;
    virtual void toFront() = 0;
    // The size filter set on the portable window for a size type.
    virtual void extensionHook1(std::int32_t sizeType, IBase* filter) = 0;
    virtual void setMouseCursor(IMouseCursor* cursor) = 0;
    virtual void addMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual void addMouseCrossListenerStrong(IMouseCrossListener* listener) = 0;
    virtual bool removeMouseCrossListener(IMouseCrossListener* listener) = 0;
    virtual void addMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual void addMouseMoveListenerStrong(IMouseMoveListener* listener) = 0;
    virtual bool removeMouseMoveListener(IMouseMoveListener* listener) = 0;
    virtual void addMouseDragListener(IMouseDragListener* listener) = 0;
    virtual void addMouseDragListenerStrong(IMouseDragListener* listener) = 0;
    virtual bool removeMouseDragListener(IMouseDragListener* listener) = 0;
    virtual void addMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual void addMouseButtonListenerStrong(IMouseButtonListener* listener) = 0;
    virtual bool removeMouseButtonListener(IMouseButtonListener* listener) = 0;
    virtual void addTouchListener(ITouchListener* listener) = 0;
    virtual void addTouchListenerStrong(ITouchListener* listener) = 0;
    virtual bool removeTouchListener(ITouchListener* listener) = 0;
    virtual void addGestureListener(IGestureListener* listener) = 0;
    virtual void addGestureListenerStrong(IGestureListener* listener) = 0;
    virtual bool removeGestureListener(IGestureListener* listener) = 0;
    // The back end's native window object of this peer.
    virtual P<IBase> getNativeWindow() = 0;
    virtual void prepareLayout() = 0;
    virtual bool layout(bool force) = 0;
    virtual void resetLayout() = 0;
    virtual void place(CPoint point) = 0;
    virtual void setAssignedSize(const SLayoutSize& size) = 0;
    virtual SLayoutSize getAssignedSize() = 0;
    virtual SLayoutSize getSizeOfType(ESizeType type) = 0;
    virtual bool isSizeAdjustable() = 0;
    virtual void adjustSize(CSize& size) = 0;
    // Repaints the rectangle (null: the whole window) at once.
    virtual void repaintNow(const CRect* rect, bool erase) = 0;
    virtual void repaint(const CRect* rect, bool erase) = 0;
    virtual void updateNow() = 0;
    virtual void setFont(IFont* font) = 0;
    virtual P<IFont> getFont() = 0;
    virtual P<IFont> getDefaultFont() = 0;
    // The extent of a text in the font (null: the window's font).
    virtual CSize measureText(const String& text, IFont* font) = 0;
    virtual void addFileDropListener(IFileDropListener* listener) = 0;
    virtual void addFileDropListenerStrong(IFileDropListener* listener) = 0;
    virtual bool removeFileDropListener(IFileDropListener* listener) = 0;
    virtual void setAcceptsFileDrops(bool accept) = 0;
    virtual void addFocusListener(IWindowFocusListener* listener) = 0;
    virtual void addFocusListenerStrong(IWindowFocusListener* listener) = 0;
    virtual bool removeFocusListener(IWindowFocusListener* listener) = 0;
    virtual void showMenu(bool show) = 0;
    virtual void setWindowMenu(IWindowMenu* menu) = 0;
    // The object that implements an extension interface of this peer; empty when none.
    virtual P<IBase> getExtension(const std::type_info& type) = 0;
    virtual P<IBase> findExtension(const std::type_info& type) = 0;
    // The notifications of the portable window's property list: value replaced, name added,
    // name removed, list cleared.
    virtual void extensionHook2(IValueList& list, const String& name) = 0;
    virtual void extensionHook3(IValueList& list, const String& name) = 0;
    virtual void extensionHook4(IValueList& list, const String& name) = 0;
    virtual void extensionHook5(IValueList& list) = 0;
    virtual void addRectListener(IWindowRectListener* listener) = 0;
    virtual void addRectListenerStrong(IWindowRectListener* listener) = 0;
    virtual bool removeRectListener(IWindowRectListener* listener) = 0;
    virtual void setDropTarget(IDragDropTarget* target) = 0;
    virtual void setDropTargetStrong(IDragDropTarget* target) = 0;
    virtual void setToolTipText(const String& text) = 0;
    virtual bool addKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual void removeKeyTrigger(IKeyTrigger* trigger) = 0;
    virtual void dispatchKeyEvent(IKeyEvent& event) = 0;
    virtual void dispatchFocusChange(IWindow* window) = 0;
    // The value given to the portable window's setSkin.
    virtual void extensionHook6(IBase* skin) = 0;
};

}  // namespace vanto::gui
