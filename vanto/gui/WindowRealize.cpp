#include <algorithm>

#include "vanto/core/Cast.h"
#include "vanto/gui/FrameWindowInterfaces.h"
#include "vanto/gui/WindowImpl.h"

namespace vanto::gui {

namespace {

// An enumeration over a snapshot of windows.
P<IEnum> enumOf(const std::vector<P<IWindow>>& windows, bool reverse) {
    const P<IArray> array = CArray::create(10);
    if (reverse) {
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            array->add(it->get());
        }
    } else {
        for (const P<IWindow>& window : windows) {
            array->add(window.get());
        }
    }
    return array->createEnum();
}

}  // namespace

P<IWindowSystem> CWindow::getEffectiveChildWindowSystem() const {
    return m_effectiveChildSystem;
}

void CWindow::setEffectiveWindowSystems(const P<IWindowSystem>& effective) {
    m_effectiveSystem = effective;
    m_effectiveChildSystem = m_childSystem ? m_childSystem : m_effectiveSystem;
}

void CWindow::setWindowSystem(IWindowSystem* windowSystem) {
    if (m_windowSystem == windowSystem) {
        return;
    }
    unrealize();
    m_windowSystem = windowSystem;
    realize();
}

void CWindow::setChildWindowSystem(IWindowSystem* windowSystem) {
    m_childSystem = windowSystem;
    m_effectiveChildSystem = m_childSystem ? m_childSystem : m_effectiveSystem;
    if (m_coreWindow) {
        const std::vector<P<IWindow>> children = m_children;
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            (*it)->updateInheritedWindowSystem();
        }
    }
}

void CWindow::realize() {
    if (m_coreWindow || !m_parentWindow || !m_parentWindow->hasCoreWindow()) {
        return;
    }
    setEffectiveWindowSystems(m_windowSystem ? m_windowSystem
                                             : m_parentWindow->getEffectiveChildWindowSystem());
    createCoreWindow();
    coreWindowCreated();
}

void CWindow::unrealize() {
    if (!m_coreWindow) {
        return;
    }
    coreWindowDestroying();
    releaseCoreWindow();
}

void CWindow::updateInheritedWindowSystem() {
    if (m_coreWindow && !m_windowSystem) {
        unrealize();
        realize();
    }
}

void CWindow::coreWindowCreated() {
    const std::vector<P<IWindow>> children = m_children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->realize();
    }
    if (m_windowMenu) {
        m_windowMenu->realizeMenu();
    }
    notifyDisplayLink(true);
}

void CWindow::coreWindowDestroying() {
    notifyDisplayLink(false);
    const std::vector<P<IWindow>> children = m_children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        (*it)->unrealize();
    }
    if (m_windowMenu) {
        m_windowMenu->unrealizeMenu();
    }
}

void CWindow::releaseCoreWindow() {
    if (m_coreWindow) {
        m_text = m_coreWindow->getText();
        m_coreWindow = nullptr;
    }
}

void CWindow::addChild(IWindow* child, ILayoutGroup* group) {
    ILayoutGroup* const target = group ? group : strictCast<ILayoutGroup>(this);
    const P<IWindow> held(child);
    m_children.push_back(held);
    m_zOrder.push_back(held);
    target->insertItem(held, nullptr);
    child->setParentWindow(this);
}

bool CWindow::removeChild(IWindow* child) {
    const auto found = std::find(m_children.begin(), m_children.end(), child);
    if (found == m_children.end()) {
        return false;
    }
    const P<IWindow> held(child);
    const P<ILayoutGroup> layoutParent = child->getParent();
    child->clearParentWindow(this);
    if (layoutParent) {
        layoutParent->removeItem(child);
    }
    std::erase(m_children, held);
    std::erase(m_zOrder, held);
    return true;
}

void CWindow::removeAllChildren() {
    while (!m_children.empty()) {
        const P<IWindow> first = m_children.front();
        if (!removeChild(first.get())) {
            m_children.erase(m_children.begin());
        }
    }
}

P<IWindow> CWindow::findChild(const String& id, bool recursive) {
    const std::vector<P<IWindow>> children = m_children;
    for (const P<IWindow>& child : children) {
        if (child->getId() == id) {
            return child;
        }
    }
    if (recursive) {
        for (const P<IWindow>& child : children) {
            if (P<IWindow> found = child->findChild(id, true)) {
                return found;
            }
        }
    }
    return nullptr;
}

P<IEnum> CWindow::getChildren() const {
    return enumOf(m_children, false);
}

P<IEnum> CWindow::getChildrenInZOrder() const {
    return enumOf(m_zOrder, false);
}

P<IEnum> CWindow::getChildrenInReverseZOrder() const {
    return enumOf(m_zOrder, true);
}

void CWindow::removeFromParentWindow() {
    removeFromParent();
    if (IWindow* const parent = m_parentWindow) {
        const P<IWindow> self(this);
        parent->removeChild(this);
    }
    m_parentWindow = nullptr;
}

void CWindow::setParentWindow(IWindow* parent) {
    m_parentWindow = parent;
    realize();
}

void CWindow::clearParentWindow(IWindow* parent) {
    if (m_parentWindow == parent) {
        unrealize();
        m_parentWindow = nullptr;
    }
}

bool CWindow::bringChildToFront(IWindow* child) {
    const auto found = std::find(m_zOrder.begin(), m_zOrder.end(), child);
    if (found == m_zOrder.end()) {
        return false;
    }
    const P<IWindow> held = *found;
    m_zOrder.erase(found);
    m_zOrder.push_back(held);
    return true;
}

void CWindow::bringToFront() {
    CLayoutGroup::bringToFront();
    if (m_coreWindow) {
        m_coreWindow->toFront();
    }
    if (m_parentWindow) {
        m_parentWindow->bringChildToFront(this);
    }
}

CRect CWindow::getScreenRect() {
    CRect rect = getRect();
    if (interfaceCast<IFrameWindow>(static_cast<IWindow*>(this))) {
        return rect;
    }
    for (IWindow* ancestor = m_parentWindow; ancestor; ancestor = ancestor->getParentWindow()) {
        const CPoint offset = ancestor->getClientOffset();
        const CPoint position = ancestor->getPosition();
        rect.x += offset.x + position.x;
        rect.y += offset.y + position.y;
        if (interfaceCast<IFrameWindow>(ancestor)) {
            break;
        }
    }
    return rect;
}

}  // namespace vanto::gui
