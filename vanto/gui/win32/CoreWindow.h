#pragma once

#include <wx/gdicmn.h>

#include <array>
#include <cstdint>
#include <vector>

#include "vanto/core/FrailArray.h"
#include "vanto/core/KeyTriggerManager.h"
#include "vanto/core/Object.h"
#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/DragDropTarget.h"
#include "vanto/gui/WindowListeners.h"
#include "vanto/gui/WindowParts.h"
#include "vanto/gui/win32/MessageHandler.h"
#include "vanto/gui/win32/MouseCursor.h"
#include "vanto/gui/win32/Win32Brush.h"
#include "vanto/gui/win32/Win32CoreWindow.h"
#include "vanto/gui/win32/WindowSystem.h"

class wxEvent;
class wxCommandEvent;
class wxDC;
class wxMenu;
class wxWindow;

namespace vanto::gui::win32 {

class CCoreWindowEventHandler;

// The native peer ("core window") of a portable window: it owns (or, for a window made
// elsewhere, borrows) one wx window, mirrors the portable window's state onto it, answers the
// layout's geometry questions and turns the window's wx events into the framework's input
// events and listener calls. The peers of frames and controls derive from it.
//
// A core window that dispatches its window's events pushes its own event handler onto the wx
// window; that handler is also how a core window is found from its wx window
// (findCoreWindow). It sees every event first: the message handlers (last added first), then
// the core window's own handling, then wx's default processing. No exception leaves the
// handler: a listener's error goes to the debug output and the event counts as not handled.
//
// Geometry: GTK applies sizes and positions later, so a core window answers from the
// rectangle it last set (outer rectangle; a child's in its parent's client coordinates, a
// top-level window's in screen coordinates); size and move events that differ from it (the
// user moved or resized the window) update it and tell the rect listeners.
//
// Listener lists hold weak or held entries and are called from the last entry to the first,
// each entry held for its call. GUI thread only; no locks.
class CCoreWindow : public CObject, public virtual IWin32CoreWindow, public virtual ICoreWindow {
public:
    // The first id that allocateControlId hands out is one more.
    static constexpr std::int32_t kFirstControlId = 1000;
    // The private message that applies a rectangle set while the window was minimized.
    static constexpr std::int32_t kApplySavedRectMessage = 4444;
    // The property whose value (decimal) is the height of a caption area at the top: a left
    // press there moves the top-level window.
    static constexpr const char16_t* kCaptionProperty = u"window-caption";

    // Takes over a wx window made for the portable window: pushes the event handler, copies
    // the portable window's state and listeners. The window is destroyed with the core window
    // when ownsWindow is set. When the portable state cannot be taken over (a font or cursor
    // of another back end: CCastError), the window is left as it came, without the handler,
    // and stays its maker's.
    CCoreWindow(IWindow* portable, IWin32WindowSystem* windowSystem, wxWindow* window,
                bool ownsWindow);
    // Attaches to a window that another part of the program owns and dispatches: no event
    // handler, no window system, no copied state but the colours; never destroys it.
    CCoreWindow(IWindow* portable, wxWindow* window);
    ~CCoreWindow() override;

    CCoreWindow(const CCoreWindow&) = delete;
    CCoreWindow& operator=(const CCoreWindow&) = delete;

    // The core window that dispatches the wx window's events; null when there is none.
    static CCoreWindow* findCoreWindow(const wxWindow* window);

    IWindow* getPortable() const { return m_portable; }

    // The wx window that the native window of a portable child is made in: this window, unless
    // the peer keeps children in an inner window of its own (a clipping or page window).
    virtual wxWindow* childHostFor(IWindow& child);
    // Where the client origin of the native parent lies in the client coordinates of the
    // portable parent, for a window that lives in such an inner window: positions stay in the
    // portable parent's coordinates and are moved by it on their way to wx. Setting a new
    // origin moves the native window to match.
    void setNativeOrigin(CPoint origin);
    CPoint getNativeOrigin() const { return m_nativeOrigin; }
    P<IWin32WindowSystem> getWindowSystem() const { return m_windowSystem; }
    bool isMouseInside() const { return m_mouseInside; }
    bool hasToolTip() const;

    // ICoreWindow
    void setText(const String& text) override;
    String getText() override;
    void setUserObject(IBase* object) override;
    void setTextColor(CColor colour) override;
    void resetTextColor() override;
    bool getTextColor(CColor& colour) override;
    void setBackgroundColor(CColor colour) override;
    void resetBackgroundColor() override;
    bool getBackgroundColor(CColor& colour) override;
    void setVisible(bool visible) override;
    bool isVisible() override;
    bool isShowing() override;
    void setEnabled(bool enabled) override;
    bool isEnabled() override;
    void requestFocus() override;
    void setFocusTraversalPolicy(IFocusTraversalPolicy* policy) override;
    void setPosition(CPoint position) override;
    CPoint getPosition() override;
    void setSize(CSize size) override;
    CSize getSize() override;
    void setRect(const CRect& rect) override;
    CRect getRect() override;
    CRect getClientRect() override;
    CSize clientToWindowSize(CSize size) override;
    CSize contentToWindowSize(CSize size) override;
    CSize windowToClientSize(CSize size) override;
    CPoint getContentOffset() override;
    CPoint getClientOffset() override;
    void toFront() override;
    void extensionHook1(std::int32_t sizeType, IBase* filter) override;
    void setMouseCursor(IMouseCursor* cursor) override;
    void addMouseCrossListener(IMouseCrossListener* listener) override;
    void addMouseCrossListenerStrong(IMouseCrossListener* listener) override;
    bool removeMouseCrossListener(IMouseCrossListener* listener) override;
    void addMouseMoveListener(IMouseMoveListener* listener) override;
    void addMouseMoveListenerStrong(IMouseMoveListener* listener) override;
    bool removeMouseMoveListener(IMouseMoveListener* listener) override;
    void addMouseDragListener(IMouseDragListener* listener) override;
    void addMouseDragListenerStrong(IMouseDragListener* listener) override;
    bool removeMouseDragListener(IMouseDragListener* listener) override;
    void addMouseButtonListener(IMouseButtonListener* listener) override;
    void addMouseButtonListenerStrong(IMouseButtonListener* listener) override;
    bool removeMouseButtonListener(IMouseButtonListener* listener) override;
    void addTouchListener(ITouchListener* listener) override;
    void addTouchListenerStrong(ITouchListener* listener) override;
    bool removeTouchListener(ITouchListener* listener) override;
    void addGestureListener(IGestureListener* listener) override;
    void addGestureListenerStrong(IGestureListener* listener) override;
    bool removeGestureListener(IGestureListener* listener) override;
    P<IBase> getNativeWindow() override;
    void prepareLayout() override;
    bool layout(bool force) override;
    void resetLayout() override;
    void place(CPoint point) override;
    void setAssignedSize(const SLayoutSize& size) override;
    SLayoutSize getAssignedSize() override;
    SLayoutSize getSizeOfType(ESizeType type) override;
    bool isSizeAdjustable() override;
    void adjustSize(CSize& size) override;
    void repaintNow(const CRect* rect, bool erase) override;
    void repaint(const CRect* rect, bool erase) override;
    void updateNow() override;
    void setFont(IFont* font) override;
    P<IFont> getFont() override;
    P<IFont> getDefaultFont() override;
    CSize measureText(const String& text, IFont* font) override;
    void addFileDropListener(IFileDropListener* listener) override;
    void addFileDropListenerStrong(IFileDropListener* listener) override;
    bool removeFileDropListener(IFileDropListener* listener) override;
    void setAcceptsFileDrops(bool accept) override;
    void addFocusListener(IWindowFocusListener* listener) override;
    void addFocusListenerStrong(IWindowFocusListener* listener) override;
    bool removeFocusListener(IWindowFocusListener* listener) override;
    void showMenu(bool show) override;
    void setWindowMenu(IWindowMenu* menu) override;
    P<IBase> getExtension(const std::type_info& type) override;
    P<IBase> findExtension(const std::type_info& type) override;
    void extensionHook2(IValueList& list, const String& name) override;
    void extensionHook3(IValueList& list, const String& name) override;
    void extensionHook4(IValueList& list, const String& name) override;
    void extensionHook5(IValueList& list) override;
    void addRectListener(IWindowRectListener* listener) override;
    void addRectListenerStrong(IWindowRectListener* listener) override;
    bool removeRectListener(IWindowRectListener* listener) override;
    void setDropTarget(IDragDropTarget* target) override;
    void setDropTargetStrong(IDragDropTarget* target) override;
    void setToolTipText(const String& text) override;
    bool addKeyTrigger(IKeyTrigger* trigger) override;
    void removeKeyTrigger(IKeyTrigger* trigger) override;
    void dispatchKeyEvent(IKeyEvent& event) override;
    void dispatchFocusChange(IWindow* window) override;
    void extensionHook6(IBase* skin) override;

    // IWin32CoreWindow
    wxWindow* getHWND() override { return m_window; }
    std::int32_t allocateControlId() override;
    void setMouseInside(bool inside) override;
    void addMessageHandler(IWin32MessageHandler* handler) override;
    void addMessageHandlerStrong(IWin32MessageHandler* handler) override;
    bool removeMessageHandler(IWin32MessageHandler* handler) override;
    void setDeferRectNotifications(bool defer) override { m_deferRectNotifications = defer; }
    bool getDeferRectNotifications() override { return m_deferRectNotifications; }

    // The wx window was destroyed: the core window forgets it and its event handler.
    void windowDestroyed();

    // Every event of the window: the message handlers, then dispatchMessage. True when one of
    // them handled it; errors are reported to the debug output and count as not handled.
    bool handleMessage(wxEvent& event);
    // Moves the focus to the next (backwards: previous) window of the focus traversal policy
    // that is enabled and showing; true when one was found. Each window is offered once.
    bool moveFocus(bool backwards);
    // The files of a file drop (local paths), as the framework's file-drop event at the
    // point (client coordinates; (-1, -1) when the drop has none).
    void dropFiles(const std::vector<String>& paths, CPoint point);

protected:
    // The event kinds of the mouse-button handler.
    enum class EButtonMessage { down, up, doubleClick };

    virtual bool dispatchMessage(wxEvent& event);
    virtual bool offerToMessageHandlers(wxEvent& event);

    // The handlers of the event kinds; true when handled.
    virtual bool onDestroy();
    virtual bool onMove();
    virtual bool onSize();
    virtual bool onSetFocus();
    virtual bool onKillFocus();
    virtual bool onEraseBackground(wxDC& dc);
    virtual bool onMouseButton(EButtonMessage message, std::int32_t button, CPoint point);
    virtual bool onMouseMove(CPoint point);
    virtual bool onMouseWheel(double delta, CPoint screenPoint);
    virtual bool onMouseLeave();
    virtual bool onCaptureChanged();
    virtual bool onKey(std::int32_t virtualKey, bool down, std::int32_t repeatCount,
                       bool shiftDown);
    virtual bool onCommand(wxCommandEvent& event);
    // A command event that the window's own control sent (button clicks, text changes).
    virtual bool onReflectedCommand(wxCommandEvent& event);
    virtual bool onInitMenu(wxMenu* menu);
    virtual bool onPrivateMessage(std::int32_t message);

    // The wx window's outer rectangle as wx reports it now.
    CRect readWindowRect() const;
    bool isTopLevel() const;
    // Sets the rectangle and applies it unless the window is minimized.
    void applyRect(const CRect& rect, bool move, bool size);
    void notifyRectChanged();
    // A rectangle that differs from the one set came from the user: it is taken over and told.
    void takeOverUserRect();
    // The brush of the background colour (the system's button face without one).
    P<IWin32Brush> backgroundBrush();

    wxWindow* m_window = nullptr;
    IWindow* m_portable = nullptr;
    P<IWin32WindowSystem> m_windowSystem;

private:
    friend class CCoreWindowEventHandler;

    void copyPortableState();
    void attachDropTarget(IDragDropTarget* target, bool held);
    void updateFileDropTarget();
    void detachFromWindow();
    void releaseDragCapture();
    void endDrag(CPoint point, bool cancelled);
    std::int32_t captionHeight();
    void startCaptionMove();
    bool followCaptionMove();

    P<IBase> m_userObject;
    std::int32_t m_nextControlId = kFirstControlId;
    bool m_ownsWindow = false;
    bool m_mouseInside = false;
    bool m_trackingRegistered = false;
    SLayoutSize m_assignedSize{0, 0, true, true};
    TFrailArray<IMouseMoveListener> m_mouseMoveListeners;
    TFrailArray<IMouseDragListener> m_mouseDragListeners;
    TFrailArray<IMouseButtonListener> m_mouseButtonListeners;
    TFrailArray<IMouseCrossListener> m_mouseCrossListeners;
    TFrailArray<ITouchListener> m_touchListeners;
    TFrailArray<IGestureListener> m_gestureListeners;
    TFrailArray<IFileDropListener> m_fileDropListeners;
    TFrailArray<IWindowFocusListener> m_focusListeners;
    TFrailArray<IWin32MessageHandler> m_messageHandlers;
    TFrailArray<IWindowRectListener> m_rectListeners;
    bool m_acceptsFileDrops = false;
    CColor m_textColor;
    bool m_noTextColor = true;
    CColor m_backgroundColor;
    bool m_noBackgroundColor = true;
    P<IWin32Brush> m_backgroundBrush;
    P<IFont> m_font;
    P<IFocusTraversalPolicy> m_focusTraversalPolicy;
    P<IWindowMenu> m_windowMenu;
    wxMenu* m_shownMenu = nullptr;
    bool m_inProgrammaticMove = false;
    std::int32_t m_dragButton = -1;
    CPoint m_dragStart;
    CPoint m_dragLast;
    bool m_dragPending = false;
    bool m_captured = false;
    // Buttons whose press was told and whose release was not yet (folds GTK's double clicks).
    std::array<bool, 5> m_buttonDown{};
    P<IWin32MouseCursor> m_mouseCursor;
    PFrail<IDragDropTarget> m_dropTarget;
    CRect m_rect;
    CPoint m_nativeOrigin;
    bool m_restorePending = false;
    bool m_deferRectNotifications = false;
    bool m_destroying = false;
    // The wx drop target that turns dropped files into file-drop events, while installed.
    bool m_fileDropInstalled = false;
    // A left press in the caption area moves the top-level window with the pointer.
    wxWindow* m_captionWindow = nullptr;
    wxPoint m_captionGrab;
    wxPoint m_captionStart;
    P<CKeyTriggerManager> m_keyTriggers;
    CCoreWindowEventHandler* m_eventHandler = nullptr;
};

}  // namespace vanto::gui::win32
