#pragma once

#include <cstdint>

#include "vanto/core/String.h"
#include "vanto/data/Rect.h"
#include "vanto/gui/Image.h"

namespace vanto::gui {

class IWindow;
class ICoreMenuElement;

// A portable menu element as its peer sees it: a root menu (pop-up or a window's menu bar),
// a sub-menu, an item or a separator. GUI thread only.
class IMenuElement : public virtual IBase {
public:
    // The menu that contains the element; null for a root menu.
    virtual P<IMenuElement> getParent() const = 0;
    // The element's peer; null before it has one.
    virtual P<ICoreMenuElement> getCoreMenu() const = 0;
    // The position of an element in this menu, equal to its position in the native menu; -1
    // when the menu does not list it.
    virtual std::int32_t indexOf(const IMenuElement* element) const = 0;
    virtual bool isEnabled() const = 0;
    // The title of a menu, the text of an item.
    virtual String getText() const = 0;
    // The image of an item; null for none.
    virtual P<IImage> getImage() const = 0;
    virtual bool isChecked() const = 0;
    // Performs an item's command (its listeners are told) and answers the command's result.
    virtual std::int32_t activate() = 0;
    // The window whose menu bar a window menu is; null when it is attached to none.
    virtual P<IWindow> getWindow() const = 0;
};

// The peer of any menu element.
class ICoreMenuElement : public virtual IBase {
public:
    virtual void setEnabled(bool enabled) = 0;
};

// The peer of a menu (root or sub-menu).
class ICoreMenu : public virtual ICoreMenuElement {
public:
    virtual void setText(const String& text) = 0;
};

class ICoreSubMenu : public virtual ICoreMenu {};

class ICoreWindowMenu : public virtual ICoreMenu {};

// The peer of a pop-up menu.
class ICorePopupMenu : public virtual ICoreMenu {
public:
    // Shows the menu at the position (client coordinates of the window) and waits until it is
    // closed: the result of the chosen item's command, 0 when the menu closed without a choice.
    // CCastError when the window has no core window of this back end.
    virtual std::int32_t trackPopup(IWindow* window, CPoint position) = 0;
};

class ICoreMenuItem : public virtual ICoreMenuElement {
public:
    virtual void setText(const String& text) = 0;
    virtual void setChecked(bool checked) = 0;
};

class ICoreMenuSeparator : public virtual ICoreMenuElement {};

// The menu factories, registered as "vanto.gui.CorePopupMenuFactory",
// "vanto.gui.CoreWindowMenuFactory", "vanto.gui.CoreSubMenuFactory",
// "vanto.gui.CoreMenuItemFactory" and "vanto.gui.CoreMenuSeparatorFactory". A sub-menu, item or
// separator is made after its parent has its peer and lists it.
class ICorePopupMenuFactory : public virtual IBase {
public:
    virtual P<ICorePopupMenu> createCorePopupMenu(IMenuElement* element) = 0;
};

class ICoreWindowMenuFactory : public virtual IBase {
public:
    virtual P<ICoreWindowMenu> createCoreWindowMenu(IMenuElement* element) = 0;
};

class ICoreSubMenuFactory : public virtual IBase {
public:
    virtual P<ICoreSubMenu> createCoreSubMenu(IMenuElement* element) = 0;
};

class ICoreMenuItemFactory : public virtual IBase {
public:
    virtual P<ICoreMenuItem> createCoreMenuItem(IMenuElement* element) = 0;
};

class ICoreMenuSeparatorFactory : public virtual IBase {
public:
    virtual P<ICoreMenuSeparator> createCoreMenuSeparator(IMenuElement* element) = 0;
};

}  // namespace vanto::gui
