#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "vanto/core/FrailArray.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/Font.h"
#include "vanto/gui/FrameWindow.h"
#include "vanto/gui/ImageDraw.h"
#include "vanto/gui/ScrollPanel.h"
#include "vanto/gui/WindowImpl.h"
#include "vanto/gui/WindowSystemBase.h"

// A window system without a display for the window layer's tests: its core windows keep the
// state they are given and write every call, in order, into one shared log. A peer is named
// by its window's id, else its text (frames are made before they get an id), else "?".
namespace vanto::gui::test {

// The calls of every fake core window of one window system, "name.operation args".
class CCallLog : public CObject {
public:
    void add(const std::string& entry) { entries.push_back(entry); }
    // The entries that contain the text, in order.
    std::vector<std::string> matching(const std::string& text) const;
    std::string joined() const;
    std::vector<std::string> entries;
};

// A core window that records every call and keeps what it was told. Its name is the
// portable window's id or text at creation. The client area lies inside a frame of
// frameWidth pixels on every side; sizeOfType answers the configured sizes.
class CRecordingCoreWindow : public CObject,
                             public virtual ICoreWindow,
                             public virtual ICoreScrollContentPanel,
                             public virtual ICoreScrollTopPanel,
                             public virtual ICoreFrameWindow,
                             public virtual ICoreModalFrameWindow {
public:
    CRecordingCoreWindow(IWindow* owner, const P<CCallLog>& log);
    ~CRecordingCoreWindow() override;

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
    bool isVisible() override { return visible; }
    bool isShowing() override { return visible; }
    void setEnabled(bool enabled) override;
    bool isEnabled() override { return enabled; }
    void requestFocus() override;
    void setFocusTraversalPolicy(IFocusTraversalPolicy* policy) override;
    void setPosition(CPoint position) override;
    CPoint getPosition() override { return CPoint{rect.x, rect.y}; }
    void setSize(CSize size) override;
    CSize getSize() override { return CSize{rect.width, rect.height}; }
    void setRect(const CRect& rect) override;
    CRect getRect() override { return rect; }
    CRect getClientRect() override;
    CSize clientToWindowSize(CSize size) override;
    CSize contentToWindowSize(CSize size) override;
    CSize windowToClientSize(CSize size) override;
    CPoint getContentOffset() override { return contentOffset; }
    CPoint getClientOffset() override { return CPoint{frameWidth, frameWidth}; }
    void toFront() override;
    void extensionHook1(std::int32_t sizeType, IBase* filter) override;
    void setMouseCursor(IMouseCursor* cursor) override;
    void addMouseCrossListener(IMouseCrossListener* l) override;
    void addMouseCrossListenerStrong(IMouseCrossListener* l) override;
    bool removeMouseCrossListener(IMouseCrossListener* l) override;
    void addMouseMoveListener(IMouseMoveListener* l) override;
    void addMouseMoveListenerStrong(IMouseMoveListener* l) override;
    bool removeMouseMoveListener(IMouseMoveListener* l) override;
    void addMouseDragListener(IMouseDragListener* l) override;
    void addMouseDragListenerStrong(IMouseDragListener* l) override;
    bool removeMouseDragListener(IMouseDragListener* l) override;
    void addMouseButtonListener(IMouseButtonListener* l) override;
    void addMouseButtonListenerStrong(IMouseButtonListener* l) override;
    bool removeMouseButtonListener(IMouseButtonListener* l) override;
    void addTouchListener(ITouchListener* l) override;
    void addTouchListenerStrong(ITouchListener* l) override;
    bool removeTouchListener(ITouchListener* l) override;
    void addGestureListener(IGestureListener* l) override;
    void addGestureListenerStrong(IGestureListener* l) override;
    bool removeGestureListener(IGestureListener* l) override;
    P<IBase> getNativeWindow() override { return nullptr; }
    void prepareLayout() override;
    bool layout(bool force) override;
    void resetLayout() override;
    void place(CPoint point) override;
    void setAssignedSize(const SLayoutSize& size) override;
    SLayoutSize getAssignedSize() override { return assigned; }
    SLayoutSize getSizeOfType(ESizeType type) override;
    bool isSizeAdjustable() override { return false; }
    void adjustSize(CSize&) override {}
    void repaintNow(const CRect* rect, bool erase) override;
    void repaint(const CRect* rect, bool erase) override;
    void updateNow() override;
    void setFont(IFont* font) override;
    P<IFont> getFont() override { return nullptr; }
    P<IFont> getDefaultFont() override { return nullptr; }
    // Every character is charWidth wide, a line lineHeight high.
    CSize measureText(const String& text, IFont* font) override;
    void addFileDropListener(IFileDropListener* l) override;
    void addFileDropListenerStrong(IFileDropListener* l) override;
    bool removeFileDropListener(IFileDropListener* l) override;
    void setAcceptsFileDrops(bool accept) override;
    void addFocusListener(IWindowFocusListener* l) override;
    void addFocusListenerStrong(IWindowFocusListener* l) override;
    bool removeFocusListener(IWindowFocusListener* l) override;
    void showMenu(bool show) override;
    void setWindowMenu(IWindowMenu* menu) override;
    P<IBase> getExtension(const std::type_info& type) override;
    P<IBase> findExtension(const std::type_info& type) override;
    void extensionHook2(IValueList& list, const String& name) override;
    void extensionHook3(IValueList& list, const String& name) override;
    void extensionHook4(IValueList& list, const String& name) override;
    void extensionHook5(IValueList& list) override;
    void addRectListener(IWindowRectListener* l) override;
    void addRectListenerStrong(IWindowRectListener* l) override;
    bool removeRectListener(IWindowRectListener* l) override;
    void setDropTarget(IDragDropTarget* target) override;
    void setDropTargetStrong(IDragDropTarget* target) override;
    void setToolTipText(const String& text) override;
    bool addKeyTrigger(IKeyTrigger* trigger) override;
    void removeKeyTrigger(IKeyTrigger* trigger) override;
    void dispatchKeyEvent(IKeyEvent& event) override;
    void dispatchFocusChange(IWindow* window) override;
    void extensionHook6(IBase* skin) override;

    // Frame peers.
    void setResizable(bool resizable) override;
    void setShape(IWindowShapeMask* shape) override;
    void setOpacity(double opacity) override;
    void setAlwaysOnTop(bool onTop) override;
    void setMaximized(bool maximized) override;
    bool isMaximized() override { return maximized; }
    CRect getNormalRect() override { return normalRect; }
    void setCloseAction(IAction* action) override;
    void addFrameWindowListener(IFrameWindowListener* l) override;
    void addFrameWindowListenerStrong(IFrameWindowListener* l) override;
    bool removeFrameWindowListener(IFrameWindowListener* l) override;
    void centerOnScreen() override;
    void setDefaultResult(std::int32_t result) override;
    std::int32_t runModal() override;
    void endModal(std::int32_t result) override;

    // The user's actions, as the back end turns them into events for the listeners.
    void click(CPoint point, std::int32_t button = kLeftButton);
    void moveTo(CPoint point);
    void leave();

    void log(const std::string& operation, const std::string& arguments = "");

    IWindow* owner;
    P<CCallLog> callLog;
    std::string name;
    String text;
    CRect rect;
    CPoint contentOffset;
    std::int32_t frameWidth = 0;
    // A control's own margin around its content (inside the frame), on every side.
    std::int32_t contentMargin = 0;
    std::int32_t charWidth = 7;
    std::int32_t lineHeight = 13;
    bool visible = true;
    bool enabled = true;
    bool maximized = false;
    CRect normalRect;
    SLayoutSize assigned;
    std::array<SLayoutSize, 3> sizes{};
    std::int32_t modalResult = 0;
    bool modalEnded = false;
    // Runs inside runModal, standing in for the nested loop.
    std::function<void()> modalLoop;
    P<TFrailArray<IMouseButtonListener>> buttonListeners;
    P<TFrailArray<IMouseMoveListener>> moveListeners;
    P<TFrailArray<IMouseCrossListener>> crossListeners;
};

// The peer of a scroll panel: a vertical scroll bar of barWidth pixels is always shown; it
// keeps the position inside the content when it updates its bars.
class CRecordingScrollPeer : public CRecordingCoreWindow, public virtual ICoreScrollPanel {
public:
    CRecordingScrollPeer(IScrollPanel* panel, const P<CCallLog>& log);
    void setScrollPolicy(std::int32_t policy) override;
    void setScrollPosition(CPoint position) override;
    void updateHorzLineStep() override { log("updateHorzLineStep"); }
    void updateVertLineStep() override { log("updateVertLineStep"); }
    void setWheelScrolling(bool enabled) override;
    CSize getViewportSize() override { return getViewportSizeFor(getSize()); }
    CSize getViewportSizeFor(CSize size) override {
        return CSize{size.width - barWidth, size.height};
    }
    void updateScrollBars() override;

    IScrollPanel* panel;
    std::int32_t barWidth = 10;
};

// The factory of the test windows (CTestWindow) under "test.CoreTestWindowFactory".
class ITestCoreWindowFactory : public virtual IBase {
public:
    virtual P<ICoreWindow> createCoreTestWindow(IWindow* window, IValueList* properties,
                                                bool noProperties) = 0;
};

// A window system whose factories make recording core windows: the test windows, frames,
// modal frames, scroll panels and their two sub-panels. Each made peer is kept in peers, and
// configure (when set) may change it right after it is made.
class CRecordingWindowSystem : public CWindowSystemBase {
public:
    CRecordingWindowSystem();

    P<IMouseCursor> getMouseCursor(std::int32_t kind) override;
    P<IFont> getDefaultFont() override { return nullptr; }
    P<IDragDropOperation> createDragDropOperation(IMultiFormatData*, std::int32_t,
                                                  std::int32_t) override {
        return nullptr;
    }
    CSize getScreenSize() override { return CSize{1920, 1080}; }
    CPoint getCursorPosition() override { return cursorPosition; }
    CRect getWorkArea() override { return CRect{0, 0, 1920, 1040}; }
    void restartWorkTimer(bool) override {}
    P<IImageDraw> createImageDraw(CSize) override { return nullptr; }

    // Makes a recording peer for the window, logs "create" and keeps it.
    P<CRecordingCoreWindow> makePeer(IWindow* window, const char* kind);
    // Logs "create", configures and keeps a peer made elsewhere.
    void adopt(const P<CRecordingCoreWindow>& peer, const char* kind);
    // The last peer made for the window id.
    P<CRecordingCoreWindow> peerOf(const std::string& id) const;

    P<CCallLog> callLog;
    std::vector<P<CRecordingCoreWindow>> peers;
    std::function<void(CRecordingCoreWindow&)> configure;
    CPoint cursorPosition;
    std::array<P<IMouseCursor>, 12> cursors;
};

// The plainest portable window, made by "test.CoreTestWindowFactory".
class CTestWindow : public CWindow {
public:
    explicit CTestWindow(const String& id = String(), IValueList* properties = nullptr,
                         IWindowSystem* windowSystem = nullptr);

protected:
    void createCoreWindow() override;
};

// Makes the system information see one monitor of 1920 x 1080 at 96 DPI (pinned) or the
// system's own displays again (released).
void pinTestMonitor(bool pinned);

// A frame without decorations on the window system, hidden and realized; its text is its id.
P<CFrameWindow> newTestFrame(CRecordingWindowSystem& system, const String& id = String(u"frame"));

}  // namespace vanto::gui::test
