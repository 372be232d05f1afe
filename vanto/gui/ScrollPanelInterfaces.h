#pragma once

#include <cstdint>

#include "vanto/core/CallbackList.h"
#include "vanto/core/ValueList.h"
#include "vanto/gui/CoreWindow.h"
#include "vanto/gui/Window.h"

namespace vanto::gui {

class IScrollPanel;

// The scroll policy bits: 1 horizontal, 2 vertical.
enum EScrollPolicy : std::int32_t {
    kScrollNone = 0,
    kScrollHorizontal = 1,
    kScrollVertical = 2,
    kScrollBoth = 3
};

// The portable scrolling container: a content panel scrolled under a viewport and a top
// panel above it that follows horizontal scrolling only.
class IScrollPanel : public virtual IBase {
public:
    virtual void setScrollPolicy(std::int32_t policy) = 0;
    virtual std::int32_t getScrollPolicy() const = 0;
    // The fraction of the visible height one vertical line step scrolls.
    virtual void setVertLineFactor(double factor) = 0;
    virtual double getVertLineFactor() const = 0;
    virtual void setHorzLineFactor(double factor) = 0;
    virtual double getHorzLineFactor() const = 0;
    virtual void setWheelScrolling(bool enabled) = 0;
    virtual bool getWheelScrolling() const = 0;
    // The content pixel shown at the viewport's left and top. Stored unchanged: the peer
    // keeps it inside the content when it updates its scroll bars.
    virtual void setScrollPosition(CPoint position) = 0;
    virtual CPoint getScrollPosition() const = 0;
    // The peer's viewport; without a peer the panel's own size.
    virtual CSize getViewportSize() = 0;
    virtual CRect getVisibleRect() = 0;
    // The viewport a panel of the size would leave; without a peer the size itself.
    virtual CSize getViewportSizeFor(CSize size) = 0;
    virtual void scrollRectToVisible(const CRect& rect) = 0;
    virtual P<IWindow> getContentPanel() const = 0;
    virtual P<IWindow> getTopPanel() const = 0;
    // Called in list order after every change of the scroll position.
    virtual TCallbackList<IScrollPanel&>& getScrollCallbacks() = 0;
};

// The native peer of a scroll panel (as well an ICoreWindow): it shows the scroll bars.
class ICoreScrollPanel : public virtual IBase {
public:
    virtual void setScrollPolicy(std::int32_t policy) = 0;
    // Moves the thumbs.
    virtual void setScrollPosition(CPoint position) = 0;
    virtual void updateHorzLineStep() = 0;
    virtual void updateVertLineStep() = 0;
    virtual void setWheelScrolling(bool enabled) = 0;
    virtual CSize getViewportSize() = 0;
    virtual CSize getViewportSizeFor(CSize size) = 0;
    // Recomputes the bars for the viewport and the content panel's size and pulls a position
    // beyond the new maximum back through the panel's setScrollPosition.
    virtual void updateScrollBars() = 0;
};

// Registered as "vanto.gui.CoreScrollPanelFactory".
class ICoreScrollPanelFactory : public virtual IBase {
public:
    virtual P<ICoreScrollPanel> createCoreScrollPanel(IScrollPanel* panel, IValueList* properties,
                                                      bool noProperties) = 0;
};

// The two sub-panels of a scroll panel and their peers.
class IScrollSubPanel : public virtual IWindow {
public:
    // The owning scroll panel with a new reference; empty when none was given.
    virtual P<IScrollPanel> getScrollPanel() const = 0;
};
class IScrollContentPanel : public virtual IScrollSubPanel {};
class IScrollTopPanel : public virtual IScrollSubPanel {};
class ICoreScrollSubPanel : public virtual ICoreWindow {};
class ICoreScrollContentPanel : public virtual ICoreScrollSubPanel {};
class ICoreScrollTopPanel : public virtual ICoreScrollSubPanel {};

// Registered as "vanto.gui.CoreScrollContentPanelFactory".
class ICoreScrollContentPanelFactory : public virtual IBase {
public:
    virtual P<ICoreScrollContentPanel> create(IScrollContentPanel* panel, IValueList* properties,
                                              bool noProperties) = 0;
};

// Registered as "vanto.gui.CoreScrollTopPanelFactory".
class ICoreScrollTopPanelFactory : public virtual IBase {
public:
    virtual P<ICoreScrollTopPanel> create(IScrollTopPanel* panel, IValueList* properties,
                                          bool noProperties) = 0;
};

}  // namespace vanto::gui
