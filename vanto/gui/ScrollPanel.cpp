#include "vanto/gui/ScrollPanel.h"

#include <algorithm>

#include "vanto/core/Cast.h"

namespace vanto::gui {

CScrollPanel::CScrollPanel(IValueList* properties, bool noProperties, std::int32_t flags,
                           IWindowSystem* windowSystem)
    : CWindow(properties, noProperties, flags, windowSystem) {
    makePanels();
}

CScrollPanel::CScrollPanel(IValueList* properties, bool noProperties, std::int32_t flags,
                           IWindowSystem* windowSystem, IWindow* parent, ILayoutGroup* group,
                           const P<ILayoutParams>& params)
    : CWindow(properties, noProperties, flags, windowSystem) {
    makePanels();
    initWindow(String(), parent, group, params);
}

CScrollPanel::~CScrollPanel() {
    dispose();
    m_callbacks.clear();
    // A sub-panel that someone still holds must not point back to a panel that is gone.
    m_contentPanel->detachScrollPanel();
    m_topPanel->detachScrollPanel();
}

void CScrollPanel::makePanels() {
    m_contentPanel = newObject<CScrollContentPanel>(this);
    m_topPanel = newObject<CScrollTopPanel>(this);
    addChild(m_contentPanel.get(), nullptr);
    addChild(m_topPanel.get(), nullptr);
}

void CScrollPanel::createCoreWindow() {
    const P<IBase> found = getEffectiveWindowSystem()->getCoreWindowFactory(
        String(u"vanto.gui.CoreScrollPanelFactory"));
    const P<ICoreScrollPanelFactory> factory(strictCast<ICoreScrollPanelFactory>(found.get()));
    const P<IValueList> properties = hasNoCreationProperties() ? nullptr : getCreationProperties();
    const P<ICoreScrollPanel> peer =
        factory->createCoreScrollPanel(this, properties.get(), !properties);
    setCoreWindow(P<ICoreWindow>(strictCast<ICoreWindow>(peer.get())));
    m_corePanel = peer;
}

void CScrollPanel::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_corePanel = nullptr;
}

void CScrollPanel::setScrollPolicy(std::int32_t policy) {
    m_policy = policy;
    if (m_corePanel) {
        m_corePanel->setScrollPolicy(policy);
    }
}

void CScrollPanel::setVertLineFactor(double factor) {
    m_vertLineFactor = factor;
    if (m_corePanel) {
        m_corePanel->updateVertLineStep();
    }
}

void CScrollPanel::setHorzLineFactor(double factor) {
    m_horzLineFactor = factor;
    if (m_corePanel) {
        m_corePanel->updateHorzLineStep();
    }
}

void CScrollPanel::setWheelScrolling(bool enabled) {
    m_wheelScrolling = enabled;
    if (m_corePanel) {
        m_corePanel->setWheelScrolling(enabled);
    }
}

void CScrollPanel::setScrollPosition(CPoint position) {
    if (position == m_position) {
        return;
    }
    m_position = position;
    m_topPanel->setPosition(CPoint{-position.x, 0});
    moveContent();
    if (m_corePanel) {
        m_corePanel->setScrollPosition(position);
    }
    m_callbacks.callAll(*this);
}

void CScrollPanel::moveContent() {
    m_contentPanel->setPosition(CPoint{-m_position.x, m_topPanel->getSize().height - m_position.y});
}

CSize CScrollPanel::getViewportSize() {
    return m_corePanel ? m_corePanel->getViewportSize() : getSize();
}

CRect CScrollPanel::getVisibleRect() {
    const CSize viewport = getViewportSize();
    return CRect{m_position.x, m_position.y, viewport.width, viewport.height};
}

CSize CScrollPanel::getViewportSizeFor(CSize size) {
    return m_corePanel ? m_corePanel->getViewportSizeFor(size) : size;
}

void CScrollPanel::scrollRectToVisible(const CRect& rect) {
    const CRect visible = getVisibleRect();
    if (rect.x >= visible.x && rect.y >= visible.y &&
        rect.x + rect.width <= visible.x + visible.width &&
        rect.y + rect.height <= visible.y + visible.height) {
        return;
    }
    std::int32_t x = visible.x;
    if (rect.x + rect.width > visible.x + visible.width) {
        x = rect.x + rect.width - visible.width;
    }
    x = std::min(x, rect.x);
    std::int32_t y = visible.y;
    if (rect.y + rect.height > visible.y + visible.height) {
        y = rect.y + rect.height - visible.height;
    }
    y = std::min(y, rect.y);
    setScrollPosition(CPoint{x, y});
}

bool CScrollPanel::layout(bool force) {
    const bool panels = layoutPanels();
    return CWindow::layout(force) || panels;
}

bool CScrollPanel::layoutPanels() {
    const SLayoutSize topBefore = m_topPanel->getAssignedSize();
    const SLayoutSize contentBefore = m_contentPanel->getAssignedSize();
    SLayoutSize content = m_contentPanel->getSizeOfType(kMinimumSize);
    SLayoutSize top = m_topPanel->getSizeOfType(kMinimumSize);
    const SLayoutSize own = getAssignedSize();
    const CSize viewport = m_corePanel ? getViewportSizeFor(CSize{own.width, own.height})
                                       : CSize{own.width, own.height};
    if (m_policy == kScrollVertical) {
        content.width = viewport.width;
        top.width = viewport.width;
        content.height = std::max(content.height, viewport.height);
        content.widthFixed = own.widthFixed;
        top.widthFixed = own.widthFixed;
    } else {
        if (m_policy == kScrollHorizontal) {
            content.height = viewport.height;
            content.heightFixed = own.heightFixed;
        } else {
            content.height = std::max(content.height, viewport.height);
        }
        content.width = std::max(content.width, viewport.width);
        top.width = std::max(top.width, viewport.width);
    }
    content.width = top.width = std::max(content.width, top.width);
    if (!own.widthFixed || !own.heightFixed) {
        content.widthFixed = content.heightFixed = top.widthFixed = false;
    } else {
        const bool both = content.widthFixed && top.widthFixed;
        content.widthFixed = top.widthFixed = both;
    }
    m_contentPanel->setAssignedSize(content);
    m_topPanel->setAssignedSize(top);
    return topBefore.widthFixed != top.widthFixed || topBefore.heightFixed != top.heightFixed ||
           contentBefore.widthFixed != content.widthFixed ||
           contentBefore.heightFixed != content.heightFixed;
}

void CScrollPanel::place(CPoint point) {
    CWindow::place(point);
    moveContent();
    if (m_corePanel) {
        m_corePanel->updateScrollBars();
    }
}

}  // namespace vanto::gui
