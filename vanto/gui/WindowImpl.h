#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/ObjectDestructListener.h"
#include "vanto/core/ObservableValueList.h"
#include "vanto/gui/DragDropTarget.h"
#include "vanto/gui/LayoutGroup.h"
#include "vanto/gui/Window.h"
#include "vanto/gui/WindowListeners.h"
#include "vanto/gui/WindowParts.h"
#include "vanto/gui/WindowSystem.h"

namespace vanto::gui {

// The portable window: the base of every window and control. It keeps all its state itself
// (text, colours, flags, font, listeners, children, properties) and, while realized, exactly
// one core window made by the factory of its type in the window system in effect, to which
// every change goes first. A window realizes under a realized parent (frame windows on their
// own) and can be unrealized and realized again; the state survives. Children are held; the
// parent pointer holds no reference. A missing factory raises CNoSuchObjectError out of the
// operation that realized, and the window stays unrealized. GUI thread only; no locks.
class CWindow : public CLayoutGroup, public virtual IWindow, public virtual IValueListListener {
public:
    // The property list in pointer-and-flag form (noProperties true when there is none), the
    // creation flags, and the window system to use (empty: inherit). "visible" and "enabled"
    // are read from the list, each with default true; no core window is made.
    CWindow(IValueList* properties, bool noProperties, std::int32_t flags,
            IWindowSystem* windowSystem);
    ~CWindow() override;

    // --- state
    void setText(const String& text) override;
    String getText() override;
    void setUserObject(IBase* object) override;
    P<IBase> getUserObject() const override { return m_userObject; }
    void setTextColor(CColor colour) override;
    void resetTextColor() override;
    bool getTextColor(CColor& colour) const override;
    void setBackgroundColor(CColor colour) override;
    void resetBackgroundColor() override;
    bool getBackgroundColor(CColor& colour) const override;
    void setVisible(bool visible) override;
    bool isVisible() const override { return m_visible; }
    bool isShowing() override;
    CRect getScreenRect() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() const override { return m_enabled; }
    void requestFocus() override;
    bool hasFocus() const override { return m_focused; }
    void setSkin(IBase* skin) override;
    void setSizeFilter(ESizeType type, IBase* filter) override;
    P<IBase> getSizeFilter(ESizeType type) const override;
    void setFocusTraversalPolicy(IFocusTraversalPolicy* policy) override;
    P<IFocusTraversalPolicy> getFocusTraversalPolicy() const override { return m_focusPolicy; }
    P<IWindow> getFirstFocusWindow() override;
    P<IWindow> getNextFocusWindow() override;
    P<IWindow> getLastFocusWindow() override;
    P<IWindow> getPreviousFocusWindow() override;
    CRect getClientRect() override;
    CSize clientToWindowSize(CSize size) override;
    CSize contentToWindowSize(CSize size) override;
    CSize windowToClientSize(CSize size) override;
    CPoint getContentOffset(CPoint point) override { return toLayoutPosition(point); }
    CPoint getClientOffset() override;
    P<IBase> getNativeWindow() override;
    bool hasCoreWindow() const override { return static_cast<bool>(m_coreWindow); }
    P<ICoreWindow> getCoreWindow() const override { return m_coreWindow; }
    void repaintNow(const CRect* rect, bool erase) override;
    void repaint(const CRect* rect, bool erase) override;
    void updateNow() override;
    void setFont(IFont* font) override;
    P<IFont> getFont() const override;
    P<IFont> getDefaultFont() override;
    CSize measureText(const String& text, IFont* font) override;
    void setClientObject(IBase* object) override { m_clientObject = object; }
    P<IBase> getClientObject() const override { return m_clientObject; }
    void setAcceptsFileDrops(bool accept) override;
    bool isAcceptingFileDrops() const override { return m_acceptsFileDrops; }
    void setWindowMenu(IWindowMenu* menu) override;
    P<IWindowMenu> getWindowMenu() const override { return m_windowMenu; }
    void setMouseCursor(IMouseCursor* cursor) override;
    P<IMouseCursor> getMouseCursor() const override;
    P<IBase> getExtension(const std::type_info& type) override;
    P<IBase> findExtension(const std::type_info& type) override;
    P<IObservableValueList> getProperties() override;
    void setDragDropTarget(IDragDropTarget* target) override;
    void setDragDropTargetStrong(IDragDropTarget* target) override;
    IDragDropTarget* getDragDropTarget(bool* held) const override;
    void setToolTipText(const String& text) override;
    String getToolTipText() const override { return m_toolTipText; }
    bool addKeyTrigger(IKeyTrigger* trigger) override;
    bool removeKeyTrigger(IKeyTrigger* trigger) override;
    P<IEnum> getKeyTriggers() const override;
    void dispatchKeyEvent(IKeyEvent& event) override;
    void dispatchFocusChange(IWindow* window) override;
    std::int32_t getCreationFlags() const { return m_flags; }

    // --- window systems, realizing, children
    void setWindowSystem(IWindowSystem* windowSystem) override;
    P<IWindowSystem> getWindowSystem() const override { return m_windowSystem; }
    P<IWindowSystem> getEffectiveWindowSystem() const override { return m_effectiveSystem; }
    void setChildWindowSystem(IWindowSystem* windowSystem) override;
    P<IWindowSystem> getChildWindowSystem() const override { return m_childSystem; }
    P<IWindowSystem> getEffectiveChildWindowSystem() const override;
    void realize() override;
    void unrealize() override;
    void updateInheritedWindowSystem() override;
    void addChild(IWindow* child, ILayoutGroup* group) override;
    bool removeChild(IWindow* child) override;
    void removeAllChildren() override;
    P<IWindow> findChild(const String& id, bool recursive) override;
    P<IEnum> getChildren() const override;
    P<IEnum> getChildrenInZOrder() const override;
    P<IEnum> getChildrenInReverseZOrder() const override;
    IWindow* getParentWindow() const override { return m_parentWindow; }
    void removeFromParentWindow() override;
    void setParentWindow(IWindow* parent) override;
    void clearParentWindow(IWindow* parent) override;
    bool bringChildToFront(IWindow* child) override;
    void bringToFront() override;
    void setFocused(bool focused) override;

    // --- geometry and layout
    void setPosition(CPoint position) override;
    CPoint getPosition() override;
    void setSize(CSize size) override;
    CSize getSize() override;
    void setRect(const CRect& rect) override;
    CRect getRect() override;
    void prepareLayout() override;
    bool layout(bool force) override;
    void resetLayout() override;
    void place(CPoint point) override;
    void setAssignedSize(const SLayoutSize& size) override;
    SLayoutSize getAssignedSize() override;
    SLayoutSize getSizeOfType(ESizeType type) override;
    bool isSizeAdjustable() override;
    void adjustSize(CSize& size) override;
    void setLayout(const P<ILayout>& layout) override;

    // --- listeners
    void addMouseCrossListener(IMouseCrossListener* listener) override;
    void addMouseCrossListenerStrong(IMouseCrossListener* listener) override;
    bool removeMouseCrossListener(IMouseCrossListener* listener) override;
    P<IFrailEnum> getMouseCrossListeners() const override;
    void addMouseMoveListener(IMouseMoveListener* listener) override;
    void addMouseMoveListenerStrong(IMouseMoveListener* listener) override;
    bool removeMouseMoveListener(IMouseMoveListener* listener) override;
    P<IFrailEnum> getMouseMoveListeners() const override;
    void addMouseButtonListener(IMouseButtonListener* listener) override;
    void addMouseButtonListenerStrong(IMouseButtonListener* listener) override;
    bool removeMouseButtonListener(IMouseButtonListener* listener) override;
    P<IFrailEnum> getMouseButtonListeners() const override;
    void addMouseDragListener(IMouseDragListener* listener) override;
    void addMouseDragListenerStrong(IMouseDragListener* listener) override;
    bool removeMouseDragListener(IMouseDragListener* listener) override;
    P<IFrailEnum> getMouseDragListeners() const override;
    void addTouchListener(ITouchListener* listener) override;
    void addTouchListenerStrong(ITouchListener* listener) override;
    bool removeTouchListener(ITouchListener* listener) override;
    P<IFrailEnum> getTouchListeners() const override;
    void addGestureListener(IGestureListener* listener) override;
    void addGestureListenerStrong(IGestureListener* listener) override;
    bool removeGestureListener(IGestureListener* listener) override;
    P<IFrailEnum> getGestureListeners() const override;
    CMouseWheelHandlerList& getMouseWheelHandlers() override { return m_wheelHandlers; }
    CKeyHandlerList& getKeyHandlers() override { return m_keyHandlers; }
    void addFileDropListener(IFileDropListener* listener) override;
    void addFileDropListenerStrong(IFileDropListener* listener) override;
    bool removeFileDropListener(IFileDropListener* listener) override;
    P<IFrailEnum> getFileDropListeners() const override;
    void addFocusListener(IWindowFocusListener* listener) override;
    void addFocusListenerStrong(IWindowFocusListener* listener) override;
    bool removeFocusListener(IWindowFocusListener* listener) override;
    P<IFrailEnum> getFocusListeners() const override;
    void addDestructListener(IObjectDestructListener* listener) override;
    void addDestructListenerStrong(IObjectDestructListener* listener) override;
    bool removeDestructListener(IObjectDestructListener* listener) override;
    void addDisplayLinkListener(IWindowDisplayLinkListener* listener) override;
    void addDisplayLinkListenerStrong(IWindowDisplayLinkListener* listener) override;
    bool removeDisplayLinkListener(IWindowDisplayLinkListener* listener) override;
    P<IFrailEnum> getDisplayLinkListeners() const override;
    void addRectListener(IWindowRectListener* listener) override;
    void addRectListenerStrong(IWindowRectListener* listener) override;
    bool removeRectListener(IWindowRectListener* listener) override;
    P<IFrailEnum> getRectListeners() const override;
    void addVisibilityListener(IWindowVisibilityListener* listener) override;
    void addVisibilityListenerStrong(IWindowVisibilityListener* listener) override;
    bool removeVisibilityListener(IWindowVisibilityListener* listener) override;
    P<IFrailEnum> getVisibilityListeners() const override;

    // --- the property list this window observes
    void onValueReplaced(IValueList& list, const String& name) override;
    void onNameAdded(IValueList& list, const String& name) override;
    void onNameRemoved(IValueList& list, const String& name) override;
    void onListCleared(IValueList& list) override;

    // The properties handed to the core-window factory; an empty list is made on first use.
    virtual P<IValueList> getCreationProperties();
    // Whether the window was made without a property list (the factory's flag).
    bool hasNoCreationProperties() const { return !m_creationProperties; }

protected:
    SLayoutSize toLayoutSize(const SLayoutSize& size) override;
    SLayoutSize fromLayoutSize(const SLayoutSize& size) override;
    CPoint toLayoutPosition(CPoint point) override;
    // Tells the destruct listeners, removes the children, leaves the parent, drops the menu
    // and the layout children; harmless when run again.
    virtual void dispose();
    // Realizes the children (last added first) and the menu, then tells the display-link
    // listeners.
    virtual void coreWindowCreated();
    // Tells the display-link listeners, unrealizes the children (last added first) and the
    // menu.
    virtual void coreWindowDestroying();
    // Makes the core window through the factory of the window's type in the effective window
    // system and stores it with setCoreWindow.
    virtual void createCoreWindow() = 0;
    // Reads the text back from the core window and releases it.
    virtual void releaseCoreWindow();
    // For subclasses: the parameters when given, the text, and the parent's addChild.
    virtual void initWindow(const String& text, IWindow* parent, ILayoutGroup* group,
                            const P<ILayoutParams>& params);
    void setCoreWindow(const P<ICoreWindow>& core) { m_coreWindow = core; }
    // The effective window system and the one for the children, fixed before creating.
    void setEffectiveWindowSystems(const P<IWindowSystem>& effective);
    // Tells the rect listeners.
    void notifyRectChanged();

private:
    void notifyVisibilityChanged();
    void notifyDisplayLink(bool linked);

    String m_text;
    P<IBase> m_userObject;
    bool m_visible = true;
    bool m_enabled = true;
    IWindow* m_parentWindow = nullptr;
    P<ICoreWindow> m_coreWindow;
    std::vector<P<IWindow>> m_children;
    std::vector<P<IWindow>> m_zOrder;
    P<TFrailArray<IMouseCrossListener>> m_mouseCrossListeners;
    P<TFrailArray<IMouseMoveListener>> m_mouseMoveListeners;
    P<TFrailArray<IMouseButtonListener>> m_mouseButtonListeners;
    P<TFrailArray<IMouseDragListener>> m_mouseDragListeners;
    P<TFrailArray<ITouchListener>> m_touchListeners;
    P<TFrailArray<IGestureListener>> m_gestureListeners;
    P<TFrailArray<IFileDropListener>> m_fileDropListeners;
    bool m_acceptsFileDrops = false;
    CColor m_textColor;
    bool m_textColorUnset = true;
    CColor m_backgroundColor;
    bool m_backgroundColorUnset = true;
    bool m_focused = false;
    P<IFont> m_font;
    P<IWindowSystem> m_effectiveSystem;
    P<IWindowSystem> m_windowSystem;
    P<IWindowSystem> m_effectiveChildSystem;
    P<IWindowSystem> m_childSystem;
    P<IValueList> m_creationProperties;
    P<IBase> m_clientObject;
    P<IFocusTraversalPolicy> m_focusPolicy;
    P<TFrailArray<IWindowFocusListener>> m_focusListeners;
    P<TFrailArray<IObjectDestructListener>> m_destructListeners;
    P<TFrailArray<IWindowDisplayLinkListener>> m_displayLinkListeners;
    P<IObservableValueList> m_properties;
    P<TFrailArray<IWindowRectListener>> m_rectListeners;
    P<TFrailArray<IWindowVisibilityListener>> m_visibilityListeners;
    P<IWindowMenu> m_windowMenu;
    std::array<P<IBase>, kSizeTypeCount> m_sizeFilters;
    CMouseWheelHandlerList m_wheelHandlers;
    CKeyHandlerList m_keyHandlers;
    P<IMouseCursor> m_mouseCursor;
    PFrail<IDragDropTarget> m_dragDropTarget;
    String m_toolTipText;
    P<IArray> m_keyTriggers;
    std::int32_t m_flags;
    bool m_disposed = false;
};

}  // namespace vanto::gui
