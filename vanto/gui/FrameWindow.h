#pragma once

#include <cstdint>

#include "vanto/gui/FrameWindowInterfaces.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

// The portable top-level window. It has no parent window and realizes on its own, with its
// own window system or the process-wide one, through the factory
// "vanto.gui.CoreFrameWindowFactory". It starts hidden and realized. Every frame setting is
// kept here as well as in the peer, so a re-created peer (setOwner, setNativeWindow) gets them
// again; without a peer the window tracks the maximized state itself. Closing: the peer asks
// voteOnClose, destroys its native window when the vote agrees and then calls
// scheduleCloseAction, which hands the close action to the system object to run later from its
// loop. Raises the window system's CNoSuchObjectError or CCastError for a missing or wrong
// factory out of construction, realize, setOwner and setNativeWindow. GUI thread only.
class CFrameWindow : public CWindow, public virtual IFrameWindow {
public:
    // style 1 blank, 0 normal; then CWindow's arguments.
    CFrameWindow(std::int32_t style, const String& text, IAction* closeAction,
                 IValueList* properties, bool noProperties, std::int32_t flags,
                 IWindowSystem* windowSystem);
    ~CFrameWindow() override;

    void setResizable(bool resizable) override;
    bool isResizable() const override { return m_resizable; }
    void setShape(IWindowShapeMask* shape) override;
    P<IWindowShapeMask> getShape() const override { return m_shape; }
    void setOpacity(double opacity) override;
    double getOpacity() const override { return m_opacity; }
    void setAlwaysOnTop(bool onTop) override;
    bool isAlwaysOnTop() const override { return m_alwaysOnTop; }
    std::int32_t getFrameStyle() const override { return m_style; }
    void setMaximized(bool maximized) override;
    bool isMaximized() override;
    CRect getNormalRect() override;
    void setOwner(IWindow* owner) override;
    void setNativeWindow(std::uint64_t handle) override;
    P<IWindow> getOwner() const override { return m_owner; }
    void setCloseAction(IAction* action) override;
    P<IAction> getCloseAction() const override { return m_closeAction; }
    void addFrameWindowListener(IFrameWindowListener* listener) override;
    void addFrameWindowListenerStrong(IFrameWindowListener* listener) override;
    bool removeFrameWindowListener(IFrameWindowListener* listener) override;
    P<IFrailEnum> getFrameWindowListeners() const override;
    void fitToContentWithAspectRatio(std::int32_t sizeType, double ratio) override;
    void fitToContent(std::int32_t sizeType, const SLayoutSize* request) override;
    void centerOver(IWindow* other) override;
    void centerOverOwner() override;

    void realize() override;
    void setPosition(CPoint position) override;
    CPoint getPosition() override;
    void setSize(CSize size) override;
    CSize getSize() override;
    void setRect(const CRect& rect) override;
    CRect getRect() override;
    void place(CPoint point) override;

    // A close request: asks the listeners, the last added first, and stops at the first veto
    // (false); when all agree, tells each of them that the window closes. True when it closes.
    virtual bool voteOnClose();
    // Hands the close action, if any, to the system object, which runs it later from its
    // loop.
    void scheduleCloseAction();

protected:
    struct SkipInit {};
    // The frame part without initFrame (the modal window runs it itself).
    CFrameWindow(SkipInit, std::int32_t style, IValueList* properties, bool noProperties,
                 std::int32_t flags, IWindowSystem* windowSystem);
    // The common second half of construction: settings, text, close action, realize.
    void initFrame(std::int32_t style, const String& text, IAction* closeAction);
    void createCoreWindow() override;
    void releaseCoreWindow() override;
    // The peer's rectangle, normal rectangle and maximized state; false without a peer.
    bool updateFromCore();
    // Adopts a new peer as the frame peer and the core window.
    void setCoreFrame(const P<ICoreFrameWindow>& frame);
    P<ICoreFrameWindow> coreFrame() const { return m_coreFrame; }
    // Without a peer and maximized: back on the normal rectangle; true when it was.
    bool leaveMaximizedState();

private:
    std::int32_t m_style;
    P<IAction> m_closeAction;
    P<TFrailArray<IFrameWindowListener>> m_listeners;
    P<ICoreFrameWindow> m_coreFrame;
    P<IWindow> m_owner;
    std::uint64_t m_nativeWindow = 0;
    P<IWindowShapeMask> m_shape;
    CRect m_normalRect;
    bool m_maximized = false;
    bool m_resizable = true;
    bool m_alwaysOnTop = false;
    double m_opacity = 1.0;
};

// A frame window with a modal run through the factory
// "vanto.gui.CoreModalFrameWindowFactory". showModal shows it for the run and hides it again
// when it was hidden before, so it can run several times; a close that the listeners agree to
// ends the run with the default result. GUI thread only.
class CModalFrameWindow : public CFrameWindow, public virtual IModalFrameWindow {
public:
    CModalFrameWindow(std::int32_t style, const String& text, IAction* closeAction,
                      IValueList* properties, bool noProperties, std::int32_t flags,
                      IWindowSystem* windowSystem);
    ~CModalFrameWindow() override;

    void setDefaultResult(std::int32_t result) override;
    std::int32_t getDefaultResult() const override { return m_defaultResult; }
    std::int32_t showModal() override;
    void endModal(std::int32_t result) override;
    bool voteOnClose() override;

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreModalFrameWindow> m_coreModal;
    std::int32_t m_defaultResult = 0;
};

}  // namespace vanto::gui
