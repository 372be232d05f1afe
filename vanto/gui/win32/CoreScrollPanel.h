#pragma once

#include "vanto/gui/ScrollPanelInterfaces.h"
#include "vanto/gui/win32/CoreWindow.h"
#include "vanto/gui/win32/ScrollGeometry.h"

namespace vanto::gui::win32 {

// The peer of a portable scroll panel: a wx window with the toolkit's scroll bars. It computes
// the visible area, the ranges and the line and page steps, shows the bars the content needs
// and turns bar and wheel input into new scroll positions, which it proposes to the portable
// panel (the one owner of the position); the panel moves its content and top panels. The
// owner is not held: it owns the peer. GUI thread only; CCastError when the owner's parent has
// no core window of this back end.
//
// The content panel's window lives in an inner clipping window that covers the visible area
// below the top panel: GTK paints sibling windows in the order they were made, whatever their
// stacking, so a content panel scrolled up would otherwise be painted over the header. The
// content keeps its position in the panel's coordinates; the clipping window's corner is its
// native origin.
class CCoreScrollPanel : public CCoreWindow, public virtual ICoreScrollPanel {
public:
    static P<CCoreScrollPanel> create(IScrollPanel* owner, IWindow* window,
                                      IWin32WindowSystem* windowSystem);

    CCoreScrollPanel(IScrollPanel* owner, IWindow* portable, IWin32WindowSystem* windowSystem,
                     wxWindow* window);

    void setScrollPolicy(std::int32_t mode) override;
    void setScrollPosition(CPoint position) override;
    void updateHorzLineStep() override;
    void updateVertLineStep() override;
    void setWheelScrolling(bool enabled) override { m_wheelScrolling = enabled; }
    CSize getViewportSize() override;
    CSize getViewportSizeFor(CSize size) override;
    void updateScrollBars() override;

    SLayoutSize getSizeOfType(ESizeType type) override;
    CSize contentToWindowSize(CSize size) override;

    const SScrollSteps& getSteps() const { return m_steps; }
    wxWindow* childHostFor(IWindow& child) override;

protected:
    bool dispatchMessage(wxEvent& event) override;
    bool onMouseWheel(double delta, CPoint screenPoint) override;

private:
    SScrollBarMetrics barMetrics() const;
    void scrollTo(std::int32_t x, std::int32_t y);
    // Fits the clipping window to the visible area below the top panel.
    void placeClip();

    IScrollPanel* m_owner;
    // The content panel's host; a child of the panel's window, destroyed with it.
    wxWindow* m_clip = nullptr;
    std::int32_t m_mode;
    bool m_wheelScrolling;
    SScrollSteps m_steps;
};

// The peers of the content and top panels: plain child windows that the portable panel moves.
class CCoreScrollSubPanel : public CCoreWindow,
                            public virtual ICoreScrollContentPanel,
                            public virtual ICoreScrollTopPanel {
public:
    static P<CCoreScrollSubPanel> create(IWindow* owner, IWin32WindowSystem* windowSystem);
    using CCoreWindow::CCoreWindow;
};

}  // namespace vanto::gui::win32
