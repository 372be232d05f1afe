#pragma once

#include "vanto/gui/ScrollPanelInterfaces.h"
#include "vanto/gui/ScrollSubPanels.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

// The portable scrolling container. It owns its content panel and top panel (its two child
// windows, made with it) and, while realized, a peer ("vanto.gui.CoreScrollPanelFactory")
// that shows the scroll bars and keeps the position inside the content. Its layout step
// sizes the two panels for the viewport and the policy; placing moves the content by the
// scroll position. Without a peer it still lays out and scrolls, with its own size as the
// viewport. A missing factory raises the window system's error, one of the wrong kind
// CCastError, out of realize. GUI thread only.
class CScrollPanel : public CWindow, public virtual IScrollPanel {
public:
    CScrollPanel(IValueList* properties, bool noProperties, std::int32_t flags,
                 IWindowSystem* windowSystem);
    // The same, then added to the parent window (in the group) with the parameters.
    CScrollPanel(IValueList* properties, bool noProperties, std::int32_t flags,
                 IWindowSystem* windowSystem, IWindow* parent, ILayoutGroup* group,
                 const P<ILayoutParams>& params);
    ~CScrollPanel() override;

    void setScrollPolicy(std::int32_t policy) override;
    std::int32_t getScrollPolicy() const override { return m_policy; }
    void setVertLineFactor(double factor) override;
    double getVertLineFactor() const override { return m_vertLineFactor; }
    void setHorzLineFactor(double factor) override;
    double getHorzLineFactor() const override { return m_horzLineFactor; }
    void setWheelScrolling(bool enabled) override;
    bool getWheelScrolling() const override { return m_wheelScrolling; }
    void setScrollPosition(CPoint position) override;
    CPoint getScrollPosition() const override { return m_position; }
    CSize getViewportSize() override;
    CRect getVisibleRect() override;
    CSize getViewportSizeFor(CSize size) override;
    void scrollRectToVisible(const CRect& rect) override;
    P<IWindow> getContentPanel() const override { return m_contentPanel; }
    P<IWindow> getTopPanel() const override { return m_topPanel; }
    TCallbackList<IScrollPanel&>& getScrollCallbacks() override { return m_callbacks; }

    bool layout(bool force) override;
    void place(CPoint point) override;

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    void makePanels();
    // Sizes the two panels for the viewport; true when a fixed flag changed.
    bool layoutPanels();
    void moveContent();

    P<ICoreScrollPanel> m_corePanel;
    std::int32_t m_policy = kScrollBoth;
    CPoint m_position;
    P<CScrollContentPanel> m_contentPanel;
    P<CScrollTopPanel> m_topPanel;
    TCallbackList<IScrollPanel&> m_callbacks;
    double m_vertLineFactor = 0.1;
    double m_horzLineFactor = 0.1;
    bool m_wheelScrolling = true;
};

}  // namespace vanto::gui
