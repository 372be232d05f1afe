#pragma once

#include <cstdint>

#include "vanto/core/Action.h"
#include "vanto/core/FrailArray.h"
#include "vanto/gui/FrameWindowInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"

class wxFrame;

namespace vanto::gui::win32 {

// The peer of a portable frame window: a wxFrame (a blank frame has no decorations), owned by
// the owner's window when the portable window has an owner. It adds resizability, always on
// top, the window shape (a wxRegion of the mask's rectangles), opacity, maximizing with the
// normal rectangle remembered, centring in the work area and the close vote: the frame-window
// listeners are asked last added first, one veto keeps the window open, otherwise all are told
// and wx destroys the window; the close action then runs from the system's loop.
// A peer over a frame that another part owns (createOnHandle) has no window system: opacity
// then does nothing. GUI thread only.
class CCoreFrameWindow : public CCoreWindow, public virtual ICoreFrameWindow {
public:
    // Raises CError "Error creating window." when wx cannot make the frame.
    static P<CCoreFrameWindow> create(IFrameWindow* portable, IWin32WindowSystem* windowSystem,
                                      IValueList* properties, bool noProperties);
    static P<CCoreFrameWindow> createOnHandle(IFrameWindow* portable, wxWindow* window);

    CCoreFrameWindow(IFrameWindow* portable, IWin32WindowSystem* windowSystem, wxWindow* window,
                     bool ownsWindow);
    ~CCoreFrameWindow() override;

    // ICoreFrameWindow
    void setResizable(bool resizable) override;
    void setShape(IWindowShapeMask* shape) override;
    void setOpacity(double opacity) override;
    void setAlwaysOnTop(bool onTop) override;
    void setMaximized(bool maximized) override;
    bool isMaximized() override { return m_maximized; }
    CRect getNormalRect() override { return m_normalRect; }
    void setCloseAction(IAction* action) override { m_closeAction = action; }
    P<IAction> getCloseAction() const { return m_closeAction; }
    void addFrameWindowListener(IFrameWindowListener* listener) override;
    void addFrameWindowListenerStrong(IFrameWindowListener* listener) override;
    bool removeFrameWindowListener(IFrameWindowListener* listener) override;
    void centerOnScreen() override;

    // ICoreWindow parts a frame changes
    void setVisible(bool visible) override;
    void setRect(const CRect& rect) override;
    void setSize(CSize size) override;
    void toFront() override;

    double getOpacity() const { return m_opacity; }

protected:
    // The close request: true (handled, the window stays) when a listener vetoed.
    virtual bool onClose();
    bool dispatchMessage(wxEvent& event) override;
    bool onDestroy() override;
    bool onSize() override;

    IFrameWindow* portableFrame() const { return m_portableFrame; }
    // Asks the listeners, last added first; false at the first veto.
    bool voteOnClose();
    void tellClosed();

private:
    void applyShape(bool force);
    void readPlacement();

    P<IAction> m_closeAction;
    IFrameWindow* m_portableFrame;
    CRect m_normalRect{0, 0, 0, 0};
    bool m_maximized = false;
    P<IWindowShapeMask> m_shape;
    // A shape is applied to the window now.
    bool m_shaped = false;
    double m_opacity = 1.0;
    TFrailArray<IFrameWindowListener> m_frameWindowListeners;
};

// The wxFrame of a frame window: style 0 a normal frame, 1 a blank one.
wxFrame* newFrameWindow(IFrameWindow& portable, bool withSystemMenu);
// Gives the frame the icons (small and large) of the property "iconURI", when the list has
// one that loads; anything else leaves the frame as it is.
void applyFrameIcon(wxFrame& frame, IValueList* properties);

}  // namespace vanto::gui::win32
