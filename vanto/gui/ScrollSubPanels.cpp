/*
 * Creates and releases the native peers of a scroll panel's two child panels, which differ only in
 * the factory they ask. createCoreWindow keeps the new peer typed in m_peer and hands the same
 * object to setCoreWindow; releaseCoreWindow takes both steps back.
 */
#include "vanto/gui/ScrollSubPanels.h"

#include "vanto/gui/ControlPattern.h"

namespace vanto::gui {

CScrollContentPanel::CScrollContentPanel(IScrollPanel* owner, IValueList* properties,
                                         bool noProperties, std::int32_t flags,
                                         IWindowSystem* windowSystem)
    : CWindow(properties, noProperties, flags, windowSystem), m_owner(owner) {}

CScrollContentPanel::~CScrollContentPanel() {
    // Disposing here, while the object is still of this class, lets a virtual call made by dispose
    // reach the overrides below; from the base destructor it no longer would.
    dispose();
}

void CScrollContentPanel::createCoreWindow() {
    m_peer = makeControlPeer<ICoreScrollContentPanelFactory>(
        *this, corefactory::kScrollContentPanel,
        [this](ICoreScrollContentPanelFactory& factory, IValueList* properties, bool none) {
            return factory.create(this, properties, none);
        });
    setCoreWindow(m_peer);
}

void CScrollContentPanel::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    // m_peer is a reference of its own: left set, it would keep the peer alive after the base has
    // let go of it.
    m_peer = nullptr;
}

CScrollTopPanel::CScrollTopPanel(IScrollPanel* owner, IValueList* properties, bool noProperties,
                                 std::int32_t flags, IWindowSystem* windowSystem)
    : CWindow(properties, noProperties, flags, windowSystem), m_owner(owner) {}

CScrollTopPanel::~CScrollTopPanel() {
    dispose();
}

void CScrollTopPanel::createCoreWindow() {
    m_peer = makeControlPeer<ICoreScrollTopPanelFactory>(
        *this, corefactory::kScrollTopPanel,
        [this](ICoreScrollTopPanelFactory& factory, IValueList* properties, bool none) {
            return factory.create(this, properties, none);
        });
    setCoreWindow(m_peer);
}

void CScrollTopPanel::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui
