#pragma once

#include <wx/menu.h>
#include <wx/weakref.h>

#include "vanto/core/Object.h"
#include "vanto/core/SimpleArray.h"
#include "vanto/gui/win32/Win32CoreMenu.h"
#include "vanto/gui/win32/WindowSystem.h"

namespace vanto::gui::win32 {

// The peer of a portable menu over its native menu, which it registers with the window system
// under the element. Its element rules change the entries of its own native menu. The element
// is not held: it owns the peer. GUI thread only. CCastError when the window system is not of
// this back end or the parent's peer is no IWin32CoreMenu.
class CCoreMenu : public CObject, public virtual IWin32CoreMenu {
public:
    CCoreMenu(IMenuElement* element, IWin32WindowSystem* windowSystem, SMenuHandle handle);
    ~CCoreMenu() override;

    // Empty once the toolkit deleted the menu (a frame deletes its menu bar when it goes).
    SMenuHandle getMenuHandle() override { return SMenuHandle{m_menu.get(), m_bar.get()}; }
    void setElementEnabled(IMenuElement* element, bool enabled) override;
    void setElementChecked(IMenuElement* element, bool checked) override;
    void setElementText(IMenuElement* element, const String& text) override;
    void setElementBitmap(IMenuElement* element, IWin32Bitmap* bitmap) override;
    void setElementCommandId(IMenuElement* element, std::int32_t id) override;

    IMenuElement* getElement() const { return m_element; }

protected:
    // The second half of the construction, once the peer can be called through its interfaces:
    // it tells the parent of the new child and shows the element's state and title.
    void attach();
    // The element's position in this menu; -1 when not listed.
    std::int32_t positionOf(IMenuElement* element) const;
    // The enabled rule on this menu's own entry, for every kind of menu.
    void applyEnabled(IMenuElement* element, bool enabled);

    IMenuElement* m_element;
    P<IWin32WindowSystem> m_windowSystem;
    wxWeakRef<wxMenu> m_menu;
    wxWeakRef<wxMenuBar> m_bar;
};

// The peer of a menu's parent: the element's parent's peer as IWin32CoreMenu; null when the
// element has no parent or the parent no peer; CCastError for a peer of another kind.
P<IWin32CoreMenu> parentMenuOf(const IMenuElement& element);

// A root menu (pop-up or menu bar): it hands out the command ids of its tree, from 1000 on,
// runs their commands, and remembers which of its entries were enabled while it is disabled.
class CCoreTopLevelMenu : public CCoreMenu {
public:
    static constexpr std::int32_t kFirstCommandId = 1000;

    CCoreTopLevelMenu(IMenuElement* element, IWin32WindowSystem* windowSystem, SMenuHandle handle);

    std::int32_t allocateCommandId(IMenuElement* element) override;
    bool releaseCommandId(IMenuElement* element) override;
    void addChild(IBase* element) override;
    void removeChild(IBase* element) override;
    std::int32_t dispatchCommand(std::int32_t id) override;
    void setElementEnabled(IMenuElement* element, bool enabled) override;
    // Disabling greys the enabled entries and remembers them; enabling restores exactly those.
    void setEnabled(bool enabled) override;
    // A root's title is shown nowhere.
    void setText(const String&) override {}

protected:
    struct ItemRecord {
        IMenuElement* element = nullptr;
        std::int32_t id = 0;
    };
    struct ChildRecord {
        IMenuElement* element = nullptr;
        bool rememberedEnabled = false;
        bool operator==(const ChildRecord& other) const { return element == other.element; }
    };

    TSimpleArray<ItemRecord> m_items{10};
    TSimpleArray<ChildRecord> m_children{10};
    std::int32_t m_nextCommandId = kFirstCommandId;
};

// The peer of a pop-up menu: a wxMenu shown modally at a window's point.
class CCorePopupMenu : public CCoreTopLevelMenu, public virtual ICorePopupMenu {
public:
    static P<CCorePopupMenu> create(IMenuElement* element, IWin32WindowSystem* windowSystem);
    CCorePopupMenu(IMenuElement* element, IWin32WindowSystem* windowSystem, wxMenu* menu);
    ~CCorePopupMenu() override;

    std::int32_t trackPopup(IWindow* window, CPoint position) override;
    void refresh() override {}
};

// The peer of a window's menu bar: a wxMenuBar, which a frame's peer shows.
class CCoreWindowMenu : public CCoreTopLevelMenu, public virtual ICoreWindowMenu {
public:
    static P<CCoreWindowMenu> create(IMenuElement* element, IWin32WindowSystem* windowSystem);
    CCoreWindowMenu(IMenuElement* element, IWin32WindowSystem* windowSystem, wxMenuBar* bar);
    ~CCoreWindowMenu() override;

    void refresh() override;
};

// The peer of a sub-menu: a wxMenu entered into its parent's menu at its position. Ids,
// children and commands are its root's business.
class CCoreSubMenu : public CCoreMenu, public virtual ICoreSubMenu {
public:
    static P<CCoreSubMenu> create(IMenuElement* element, IWin32WindowSystem* windowSystem);
    CCoreSubMenu(IMenuElement* element, IWin32WindowSystem* windowSystem, wxMenu* menu);
    ~CCoreSubMenu() override;

    std::int32_t allocateCommandId(IMenuElement* element) override;
    bool releaseCommandId(IMenuElement* element) override;
    void addChild(IBase*) override { refresh(); }
    void removeChild(IBase*) override { refresh(); }
    std::int32_t dispatchCommand(std::int32_t id) override;
    void refresh() override;
    void setEnabled(bool enabled) override;
    void setText(const String& text) override;
};

}  // namespace vanto::gui::win32
