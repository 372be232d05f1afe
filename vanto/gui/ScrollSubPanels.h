#pragma once

#include "vanto/gui/ScrollPanelInterfaces.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

// The content panel of a scroll panel: a plain window with its own peer
// ("vanto.gui.CoreScrollContentPanelFactory") that holds the scrolled windows. It points back
// to its scroll panel without a reference (the scroll panel holds it, and detaches it when
// it goes, so a panel kept longer answers no scroll panel). A missing factory raises the
// window system's error, one of another kind CCastError, and the panel stays without a peer.
// GUI thread only.
class CScrollContentPanel : public CWindow, public virtual IScrollContentPanel {
public:
    explicit CScrollContentPanel(IScrollPanel* owner, IValueList* properties = nullptr,
                                 bool noProperties = true, std::int32_t flags = 0,
                                 IWindowSystem* windowSystem = nullptr);
    ~CScrollContentPanel() override;
    P<IScrollPanel> getScrollPanel() const override { return P<IScrollPanel>(m_owner); }
    // Called by the scroll panel when it goes: getScrollPanel gives nothing from then on.
    void detachScrollPanel() { m_owner = nullptr; }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreScrollContentPanel> m_peer;
    IScrollPanel* m_owner;
};

// The top panel of a scroll panel ("vanto.gui.CoreScrollTopPanelFactory"): a header that
// follows horizontal scrolling only. GUI thread only.
class CScrollTopPanel : public CWindow, public virtual IScrollTopPanel {
public:
    explicit CScrollTopPanel(IScrollPanel* owner, IValueList* properties = nullptr,
                             bool noProperties = true, std::int32_t flags = 0,
                             IWindowSystem* windowSystem = nullptr);
    ~CScrollTopPanel() override;
    P<IScrollPanel> getScrollPanel() const override { return P<IScrollPanel>(m_owner); }
    // Called by the scroll panel when it goes: getScrollPanel gives nothing from then on.
    void detachScrollPanel() { m_owner = nullptr; }

protected:
    void createCoreWindow() override;
    void releaseCoreWindow() override;

private:
    P<ICoreScrollTopPanel> m_peer;
    IScrollPanel* m_owner;
};

}  // namespace vanto::gui
