#include "vanto/gui/ScrollSubPanels.h"

#include "vanto/core/Cast.h"

namespace vanto::gui {

namespace {

// The factory of the type, cast to its interface (CCastError for another kind); the window
// system's error for a missing one.
template <class Factory>
P<Factory> factoryOf(IWindowSystem& system, const char16_t* type) {
    const P<IBase> found = system.getCoreWindowFactory(String(type));
    return P<Factory>(strictCast<Factory>(found.get()));
}

}  // namespace

CScrollContentPanel::CScrollContentPanel(IScrollPanel* owner, IValueList* properties,
                                         bool noProperties, std::int32_t flags,
                                         IWindowSystem* windowSystem)
    : CWindow(properties, noProperties, flags, windowSystem), m_owner(owner) {}

CScrollContentPanel::~CScrollContentPanel() {
    dispose();
}

void CScrollContentPanel::createCoreWindow() {
    const auto factory = factoryOf<ICoreScrollContentPanelFactory>(
        *getEffectiveWindowSystem(), u"vanto.gui.CoreScrollContentPanelFactory");
    const P<IValueList> properties = hasNoCreationProperties() ? nullptr : getCreationProperties();
    m_peer = factory->create(this, properties.get(), !properties);
    setCoreWindow(P<ICoreWindow>(m_peer.get()));
}

void CScrollContentPanel::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

CScrollTopPanel::CScrollTopPanel(IScrollPanel* owner, IValueList* properties, bool noProperties,
                                 std::int32_t flags, IWindowSystem* windowSystem)
    : CWindow(properties, noProperties, flags, windowSystem), m_owner(owner) {}

CScrollTopPanel::~CScrollTopPanel() {
    dispose();
}

void CScrollTopPanel::createCoreWindow() {
    const auto factory = factoryOf<ICoreScrollTopPanelFactory>(
        *getEffectiveWindowSystem(), u"vanto.gui.CoreScrollTopPanelFactory");
    const P<IValueList> properties = hasNoCreationProperties() ? nullptr : getCreationProperties();
    m_peer = factory->create(this, properties.get(), !properties);
    setCoreWindow(P<ICoreWindow>(m_peer.get()));
}

void CScrollTopPanel::releaseCoreWindow() {
    CWindow::releaseCoreWindow();
    m_peer = nullptr;
}

}  // namespace vanto::gui
