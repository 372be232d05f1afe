/*
 * Connects the tab view and the parts of a menu to their peers. registerPeerFactoriesIV gives each
 * factory the window system through CPeerFactoryBase, and a create call then forwards to the
 * static create of the matching peer class. The tab view is made for an owning control, the menu
 * peers for a menu element. Sub-menus, pop-up menus and window menus also receive the window
 * system, while items and separators are made from their element alone.
 */
#include "vanto/gui/win32/PeerFactoriesIV.h"

#include "vanto/gui/win32/CoreMenu.h"
#include "vanto/gui/win32/CoreMenuItem.h"
#include "vanto/gui/win32/CoreTabView.h"
#include "vanto/gui/win32/PeerFactorySupport.h"
#include "vanto/gui/win32/WindowSystem.h"

namespace vanto::gui::win32 {

namespace {

class CCoreTabViewFactory : public CPeerFactoryBase, public virtual ICoreTabViewFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    // The value list and the flag are accepted to match the interface and have no effect on the
    // peer.
    P<ICoreTabView> createCoreTabView(ITabView* owner, IValueList*, bool) override {
        return CCoreTabView::create(owner, m_windowSystem);
    }
};

// The factory still takes the window system in its constructor, although its peer does not need
// it, because addPeerFactory builds every factory with that one argument.
class CCoreMenuItemFactory : public CPeerFactoryBase, public virtual ICoreMenuItemFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreMenuItem> createCoreMenuItem(IMenuElement* element) override {
        return CCoreMenuItem::create(element);
    }
};

// Like the menu item factory, it inherits the window system pointer but does not pass it on.
class CCoreMenuSeparatorFactory : public CPeerFactoryBase,
                                  public virtual ICoreMenuSeparatorFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreMenuSeparator> createCoreMenuSeparator(IMenuElement* element) override {
        return CCoreMenuSeparator::create(element);
    }
};

class CCoreSubMenuFactory : public CPeerFactoryBase, public virtual ICoreSubMenuFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreSubMenu> createCoreSubMenu(IMenuElement* element) override {
        // Here the stored window system is needed: the peer's create takes it beside the element,
        // so the pointer must still be valid when the menu is made, not just at registration.
        return CCoreSubMenu::create(element, m_windowSystem);
    }
};

class CCorePopupMenuFactory : public CPeerFactoryBase, public virtual ICorePopupMenuFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICorePopupMenu> createCorePopupMenu(IMenuElement* element) override {
        return CCorePopupMenu::create(element, m_windowSystem);
    }
};

class CCoreWindowMenuFactory : public CPeerFactoryBase, public virtual ICoreWindowMenuFactory {
public:
    using CPeerFactoryBase::CPeerFactoryBase;
    P<ICoreWindowMenu> createCoreWindowMenu(IMenuElement* element) override {
        return CCoreWindowMenu::create(element, m_windowSystem);
    }
};

}  // namespace

// The template argument and the type name must be changed together: the name is plain text, and
// the compiler does not check that it fits the factory.
void registerPeerFactoriesIV(IWin32WindowSystem& windowSystem) {
    addPeerFactory<CCoreTabViewFactory>(windowSystem, u"vanto.gui.CoreTabViewFactory");
    addPeerFactory<CCoreMenuItemFactory>(windowSystem, u"vanto.gui.CoreMenuItemFactory");
    addPeerFactory<CCoreMenuSeparatorFactory>(windowSystem, u"vanto.gui.CoreMenuSeparatorFactory");
    addPeerFactory<CCoreSubMenuFactory>(windowSystem, u"vanto.gui.CoreSubMenuFactory");
    addPeerFactory<CCorePopupMenuFactory>(windowSystem, u"vanto.gui.CorePopupMenuFactory");
    addPeerFactory<CCoreWindowMenuFactory>(windowSystem, u"vanto.gui.CoreWindowMenuFactory");
}

}  // namespace vanto::gui::win32
