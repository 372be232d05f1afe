/*
 * A menu tree in which one class plays every kind of element, and the kind decides which factory
 * makes its peer. State lives in the element, and changes reach the peer only while there is one.
 * Realizing runs from the root down and unrealizing from the leaves up. A window menu is realized
 * through its window, once that has a peer, and is then handed to it.
 */
#include "vanto/gui/win32/tests/TestMenus.h"

#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/gui/Window.h"

namespace vanto::gui::win32::testing {

namespace {

template <class Factory>
Factory* menuFactory(IWindowSystem& system, const char16_t* type) {
    const P<IBase> found = system.getCoreWindowFactory(String(type));
    return strictCast<Factory>(found.get());
}

}  // namespace

CTestMenuElement::CTestMenuElement(EKind kind, const String& text, std::int32_t result)
    : m_kind(kind), m_text(text), m_result(result) {}

// Drops the peers of the whole subtree, including those of children that a test still holds.
CTestMenuElement::~CTestMenuElement() {
    unrealize();
}

P<CTestMenuElement> CTestMenuElement::add(EKind kind, const String& text, std::int32_t result) {
    const auto child = newObject<CTestMenuElement>(kind, text, result);
    // Parent and list entry are in place before the peer is made, so getParent and indexOf already
    // answer for the child during realize.
    child->m_parent = this;
    m_children.push_back(child);
    if (m_peer) {
        child->realize(*m_windowSystem);
    }
    return child;
}

void CTestMenuElement::remove(CTestMenuElement* child) {
    child->unrealize();
    const auto found = std::find_if(m_children.begin(), m_children.end(),
                                    [child](const auto& c) { return c.get() == child; });
    // The parent pointer is cleared first because erasing the entry may release the last reference
    // to the child.
    if (found != m_children.end()) {
        (*found)->m_parent = nullptr;
        m_children.erase(found);
    }
}

void CTestMenuElement::realize(IWindowSystem& windowSystem) {
    // Kept so that add can realize children that come later.
    m_windowSystem = &windowSystem;
    switch (m_kind) {
        case EKind::popup:
            m_peer =
                menuFactory<ICorePopupMenuFactory>(windowSystem, u"vanto.gui.CorePopupMenuFactory")
                    ->createCorePopupMenu(this);
            break;
        case EKind::windowMenu:
            m_peer = menuFactory<ICoreWindowMenuFactory>(windowSystem,
                                                         u"vanto.gui.CoreWindowMenuFactory")
                         ->createCoreWindowMenu(this);
            break;
        case EKind::subMenu:
            m_peer = menuFactory<ICoreSubMenuFactory>(windowSystem, u"vanto.gui.CoreSubMenuFactory")
                         ->createCoreSubMenu(this);
            break;
        case EKind::item:
            m_peer =
                menuFactory<ICoreMenuItemFactory>(windowSystem, u"vanto.gui.CoreMenuItemFactory")
                    ->createCoreMenuItem(this);
            break;
        case EKind::separator:
            m_peer = menuFactory<ICoreMenuSeparatorFactory>(windowSystem,
                                                            u"vanto.gui.CoreMenuSeparatorFactory")
                         ->createCoreMenuSeparator(this);
            break;
    }
    // m_peer is set by now, so a child's factory can reach it through getParent and getCoreMenu.
    for (const auto& child : m_children) {
        child->realize(windowSystem);
    }
}

void CTestMenuElement::unrealize() {
    // Last child first, and each child before its parent: three children lose their peers in the
    // order 2, 1, 0, so the positions of those still realized stay the same.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        (*it)->unrealize();
    }
    // Only the peer goes; state and children stay, so realize can build the tree again.
    m_peer = nullptr;
}

void CTestMenuElement::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (m_peer) {
        m_peer->setEnabled(enabled);
    }
}

void CTestMenuElement::setChecked(bool checked) {
    m_checked = checked;
    // Without an item peer only the stored state changes.
    if (auto* const item = interfaceCast<ICoreMenuItem>(m_peer.get())) {
        item->setChecked(checked);
    }
}

void CTestMenuElement::setText(const String& text) {
    m_text = text;
    // Items and menus take their text through different interfaces; a peer with neither is told
    // nothing.
    if (auto* const item = interfaceCast<ICoreMenuItem>(m_peer.get())) {
        item->setText(text);
    } else if (auto* const menu = interfaceCast<ICoreMenu>(m_peer.get())) {
        menu->setText(text);
    }
}

std::int32_t CTestMenuElement::indexOf(const IMenuElement* element) const {
    for (size_t i = 0; i < m_children.size(); ++i) {
        // Compared by identity, so two items with the same text still have their own positions.
        if (static_cast<const IMenuElement*>(m_children[i].get()) == element) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Returns the number given at construction, whether or not the element is enabled.
std::int32_t CTestMenuElement::activate() {
    ++activations;
    return m_result;
}

void CTestMenuElement::realizeMenu() {
    // Needs an attached window, and does nothing when the peer exists already. The menu is given
    // to the window's peer only after its own peers are made.
    if (m_window && !m_peer) {
        realize(*m_window->getEffectiveWindowSystem());
        if (const P<ICoreWindow> core = m_window->getCoreWindow()) {
            core->setWindowMenu(this);
        }
    }
}

void CTestMenuElement::unrealizeMenu() {
    unrealize();
}

void CTestMenuElement::attachToWindow(IWindow* window) {
    // The pointer holds no reference to the window. If the window has no peer yet it is only
    // remembered, and realizeMenu has to be called once there is one.
    m_window = window;
    if (window && window->getCoreWindow()) {
        realizeMenu();
    }
}

// Peers stay as they are; unrealizeMenu is what drops them.
void CTestMenuElement::detachFromWindow(IWindow*) {
    m_window = nullptr;
}

}  // namespace vanto::gui::win32::testing
