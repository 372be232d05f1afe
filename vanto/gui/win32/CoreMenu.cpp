/*
 * Mirrors a tree of portable menu elements in wx menus. Pop-up menus and menu bars are roots that
 * hold the command ids and the records of their children; a sub-menu owns no ids and passes
 * allocation, dispatch and refresh up through its parent until a root answers. Creation follows a
 * fixed order: the wx object, the peer, then attach, which reports the peer to its parent and
 * transfers the enabled state and text. Entries are addressed by their index in the portable
 * element, so the wx menu must list them in the same order.
 */
#include "vanto/gui/win32/CoreMenu.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/window.h>

#include <memory>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/gui/Window.h"
#include "vanto/gui/win32/MenuHandle.h"
#include "vanto/gui/win32/Win32Bitmap.h"
#include "vanto/gui/win32/Win32CoreWindow.h"

namespace vanto::gui::win32 {

namespace {

// Turns a failed cast into CCastError, so callers can use the result without a null test.
IMenuElement* castToMenuElement(IBase* element) {
    auto* const menuElement = interfaceCast<IMenuElement>(element);
    if (!menuElement) {
        throw CCastError(element, typeid(IMenuElement));
    }
    return menuElement;
}

// Called from the initializer list of CCoreMenu, so a null window system ends construction before
// the menu record is added.
IWin32WindowSystem* castToWindowSystem(IWin32WindowSystem* windowSystem) {
    if (!windowSystem) {
        throw CCastError(nullptr, typeid(IWin32WindowSystem));
    }
    return windowSystem;
}

// A root or sub-menu has either a bar or a menu, and whichever is set identifies it in the window
// system's records.
const void* registryKey(const SMenuHandle& handle) {
    return handle.bar ? static_cast<const void*>(handle.bar)
                      : static_cast<const void*>(handle.menu);
}

// Collects the ids chosen in a pop-up menu and its sub-menus; the command does not travel on
// to the window, so it is never run twice.
class CPopupChoice {
public:
    explicit CPopupChoice(wxMenu& menu) { bind(menu); }
    // The menus outlive this object, so the handlers must go; a later choice would otherwise call
    // into a dead object.
    ~CPopupChoice() {
        for (wxMenu* const menu : m_menus) {
            menu->Unbind(wxEVT_MENU, &CPopupChoice::onChoice, this);
        }
    }
    // The handlers are bound to this very address, and a copy would have none of its own to
    // unbind.
    CPopupChoice(const CPopupChoice&) = delete;
    CPopupChoice& operator=(const CPopupChoice&) = delete;

    int chosen() const { return m_chosen; }

private:
    // Goes down through the sub-menus as well, so a choice at any depth ends in the same m_chosen.
    // The menus are remembered so that the destructor unbinds exactly these.
    void bind(wxMenu& menu) {
        menu.Bind(wxEVT_MENU, &CPopupChoice::onChoice, this);
        m_menus.push_back(&menu);
        for (wxMenuItem* const item : menu.GetMenuItems()) {
            if (wxMenu* const sub = item->GetSubMenu()) {
                bind(*sub);
            }
        }
    }
    void onChoice(wxCommandEvent& event) { m_chosen = event.GetId(); }

    std::vector<wxMenu*> m_menus;
    // 0 stands for "nothing chosen", for example when the user dismisses the menu.
    int m_chosen = 0;
};

}  // namespace

// Finds the peer of the parent element. No parent, or a parent without a peer, gives null, which
// callers treat as "not connected"; a peer of another kind raises CCastError instead of being
// taken for a missing one.
P<IWin32CoreMenu> parentMenuOf(const IMenuElement& element) {
    const P<IMenuElement> parent = element.getParent();
    const P<ICoreMenuElement> peer = parent ? parent->getCoreMenu() : nullptr;
    if (!peer) {
        return nullptr;
    }
    auto* const menu = interfaceCast<IWin32CoreMenu>(peer.get());
    if (!menu) {
        throw CCastError(peer.get(), typeid(IWin32CoreMenu));
    }
    return P<IWin32CoreMenu>(menu);
}

// --- CCoreMenu

CCoreMenu::CCoreMenu(IMenuElement* element, IWin32WindowSystem* windowSystem, SMenuHandle handle)
    : m_element(element),
      m_windowSystem(castToWindowSystem(windowSystem)),
      m_menu(handle.menu),
      m_bar(handle.bar) {
    m_windowSystem->addMenuRecord(element, registryKey(handle));
}

// Undoes the registration made in the constructor, using the same element as the key.
CCoreMenu::~CCoreMenu() {
    m_windowSystem->removeMenuRecord(m_element);
}

// Runs after construction, when virtual calls reach the final class. addChild has to come first: a
// disabled root stores the wanted state of a child in its record, and setEnabled would find no
// record to write to.
void CCoreMenu::attach() {
    if (const P<IWin32CoreMenu> parent = parentMenuOf(*m_element)) {
        parent->addChild(m_element);
    }
    setEnabled(m_element->isEnabled());
    setText(m_element->getText());
}

// Gives -1 for a null element, and the setters below ignore negative positions, so a call for an
// element that has no place here changes nothing.
std::int32_t CCoreMenu::positionOf(IMenuElement* element) const {
    return element ? m_element->indexOf(element) : -1;
}

// Changes the wx entry directly. setElementEnabled is the virtual way in, which a root overrides
// to hold changes back while it is disabled; the root itself calls this one to get past that.
void CCoreMenu::applyEnabled(IMenuElement* element, bool enabled) {
    const std::int32_t position = positionOf(element);
    if (position < 0) {
        return;
    }
    menuhandle::setEnabled(getMenuHandle(), position, enabled);
    refresh();
}

void CCoreMenu::setElementEnabled(IMenuElement* element, bool enabled) {
    applyEnabled(element, enabled);
}

void CCoreMenu::setElementChecked(IMenuElement* element, bool checked) {
    const std::int32_t position = positionOf(element);
    if (position < 0) {
        return;
    }
    menuhandle::setChecked(getMenuHandle(), position, checked);
    refresh();
}

void CCoreMenu::setElementText(IMenuElement* element, const String& text) {
    const std::int32_t position = positionOf(element);
    if (position < 0) {
        return;
    }
    menuhandle::setText(getMenuHandle(), position, text);
    refresh();
}

void CCoreMenu::setElementBitmap(IMenuElement* element, IWin32Bitmap* bitmap) {
    const std::int32_t position = positionOf(element);
    // A null bitmap is ignored, so an entry that already has a picture keeps it.
    if (position < 0 || !bitmap) {
        return;
    }
    menuhandle::setBitmap(getMenuHandle(), position, toWxBitmap(*bitmap));
    refresh();
}

void CCoreMenu::setElementCommandId(IMenuElement* element, std::int32_t id) {
    const std::int32_t position = positionOf(element);
    if (position < 0) {
        return;
    }
    menuhandle::setId(getMenuHandle(), position, id);
    refresh();
}

// --- CCoreTopLevelMenu

CCoreTopLevelMenu::CCoreTopLevelMenu(IMenuElement* element, IWin32WindowSystem* windowSystem,
                                     SMenuHandle handle)
    : CCoreMenu(element, windowSystem, handle) {}

// Ids are handed out in rising order, and releasing one does not turn the counter back, so an id
// still on its way in an event does not reach a newer element.
std::int32_t CCoreTopLevelMenu::allocateCommandId(IMenuElement* element) {
    const std::int32_t id = m_nextCommandId++;
    m_items.add(ItemRecord{element, id});
    return id;
}

// An element without an id record is taken for a child such as a sub-menu and removed from
// m_children instead. The result tells whether an id was released.
bool CCoreTopLevelMenu::releaseCommandId(IMenuElement* element) {
    for (std::int32_t i = 0; i < m_items.getCount(); ++i) {
        if (m_items[i].element == element) {
            m_items.removeAt(i);
            return true;
        }
    }
    removeChild(element);
    return false;
}

void CCoreTopLevelMenu::addChild(IBase* element) {
    IMenuElement* const child = castToMenuElement(element);
    m_children.add(ChildRecord{child, false});
    // A child that joins a disabled root is greyed at once. Its record starts without a remembered
    // state; for a sub-menu, the setEnabled call in attach then fills that in.
    if (!m_element->isEnabled()) {
        applyEnabled(child, false);
    }
}

// Removing an element that is not recorded does nothing, but an object that is no menu element
// raises CCastError.
void CCoreTopLevelMenu::removeChild(IBase* element) {
    IMenuElement* const child = castToMenuElement(element);
    for (std::int32_t i = 0; i < m_children.getCount(); ++i) {
        if (m_children[i].element == child) {
            m_children.removeAt(i);
            return;
        }
    }
}

// Looks up the id and activates its element; an unknown id gives 0.
std::int32_t CCoreTopLevelMenu::dispatchCommand(std::int32_t id) {
    for (const ItemRecord& record : m_items) {
        if (record.id == id) {
            // Activation may run code that changes this menu. The counted reference keeps the
            // element alive through it, and the loop is left right afterwards, so the record,
            // which may be gone by then, is not touched again.
            const P<IMenuElement> element(record.element);
            const std::int32_t result = element->activate();
            // GTK toggles a check item when it is chosen; the element says what it shows.
            if (const P<IWin32CoreMenu> parent = parentMenuOf(*element)) {
                parent->setElementChecked(element.get(), element->isChecked());
            }
            return result;
        }
    }
    return 0;
}

void CCoreTopLevelMenu::setElementEnabled(IMenuElement* element, bool enabled) {
    if (m_element->isEnabled()) {
        applyEnabled(element, enabled);
        return;
    }
    // While the root is disabled only the memory of what to restore changes.
    IMenuElement* const child = castToMenuElement(element);
    for (ChildRecord& record : m_children) {
        if (record.element == child) {
            record.rememberedEnabled = enabled;
        }
    }
}

// Disabling greys the children that are enabled and remembers them; enabling restores just those.
// With A enabled and B disabled, switching the root off and on again brings back A and leaves B
// grey. Repeating either call does no harm.
void CCoreTopLevelMenu::setEnabled(bool enabled) {
    for (ChildRecord& record : m_children) {
        if (enabled) {
            if (record.rememberedEnabled) {
                applyEnabled(record.element, true);
                record.rememberedEnabled = false;
            }
        } else if (record.element->isEnabled()) {
            applyEnabled(record.element, false);
            record.rememberedEnabled = true;
        }
    }
}

// --- CCorePopupMenu

P<CCorePopupMenu> CCorePopupMenu::create(IMenuElement* element, IWin32WindowSystem* windowSystem) {
    // Until the peer exists the unique_ptr owns the menu, so it is freed if the constructor
    // throws. Ownership is given up before attach, because from then on the peer's destructor
    // deletes the menu and a failure in attach must not delete it twice.
    auto menu = std::make_unique<wxMenu>();
    const P<CCorePopupMenu> peer = newObject<CCorePopupMenu>(element, windowSystem, menu.get());
    menu.release();
    peer->attach();
    return peer;
}

CCorePopupMenu::CCorePopupMenu(IMenuElement* element, IWin32WindowSystem* windowSystem,
                               wxMenu* menu)
    : CCoreTopLevelMenu(element, windowSystem, SMenuHandle{menu, nullptr}) {}

CCorePopupMenu::~CCorePopupMenu() {
    delete m_menu.get();
}

// Shows the menu at a position in the window's client coordinates and returns the activated
// element's result, or 0 when nothing was chosen. A window without a core window of this back end
// raises CCastError.
std::int32_t CCorePopupMenu::trackPopup(IWindow* window, CPoint position) {
    const P<ICoreWindow> core = window ? window->getCoreWindow() : nullptr;
    auto* const win32 = interfaceCast<IWin32CoreWindow>(core.get());
    if (!win32 || !win32->getHWND()) {
        throw CCastError(core.get(), typeid(IWin32CoreWindow));
    }
    wxMenu* const menu = m_menu.get();
    if (!menu) {
        return 0;
    }
    // Handlers that run in the pop-up's loop may drop the last outside reference to this peer;
    // this one keeps it alive until the command is dispatched.
    const P<CCorePopupMenu> self(this);
    int chosen = 0;
    {
        // The toolkit's pop-up runs its own loop until the menu closes.
        const CPopupChoice choice(*menu);
        win32->getHWND()->PopupMenu(menu, position.x, position.y);
        chosen = choice.chosen();
    }
    return chosen == 0 ? 0 : dispatchCommand(chosen);
}

// --- CCoreWindowMenu

P<CCoreWindowMenu> CCoreWindowMenu::create(IMenuElement* element,
                                           IWin32WindowSystem* windowSystem) {
    // The same hand-over as for the pop-up menu: guarded until the peer takes charge, released
    // before attach.
    auto bar = std::make_unique<wxMenuBar>();
    const P<CCoreWindowMenu> peer = newObject<CCoreWindowMenu>(element, windowSystem, bar.get());
    bar.release();
    peer->attach();
    return peer;
}

CCoreWindowMenu::CCoreWindowMenu(IMenuElement* element, IWin32WindowSystem* windowSystem,
                                 wxMenuBar* bar)
    : CCoreTopLevelMenu(element, windowSystem, SMenuHandle{nullptr, bar}) {}

CCoreWindowMenu::~CCoreWindowMenu() {
    // The pointer can be null when the bar is already gone, and then nothing is left to detach or
    // delete.
    wxMenuBar* const bar = m_bar.get();
    if (!bar) {
        return;
    }
    if (wxFrame* const frame = bar->GetFrame()) {
        // The frame would delete the bar again.
        frame->SetMenuBar(nullptr);
    }
    delete bar;
}

// Redraws the bar only when it sits in the frame of the element's own window. During creation the
// bar has no frame yet, so the calls made from attach end here without effect.
void CCoreWindowMenu::refresh() {
    const P<IWindow> window = m_element->getWindow();
    const P<ICoreWindow> core = window ? window->getCoreWindow() : nullptr;
    auto* const win32 = interfaceCast<IWin32CoreWindow>(core.get());
    wxMenuBar* const bar = m_bar.get();
    if (bar && win32 && win32->getHWND() && bar->GetFrame() == win32->getHWND()) {
        bar->Refresh();
    }
}

// --- CCoreSubMenu

P<CCoreSubMenu> CCoreSubMenu::create(IMenuElement* element, IWin32WindowSystem* windowSystem) {
    const P<IWin32CoreMenu> parent = parentMenuOf(*element);
    auto owned = std::make_unique<wxMenu>();
    wxMenu* const menu = owned.get();
    if (parent) {
        const P<IMenuElement> parentElement = element->getParent();
        if (menuhandle::insertSubMenu(parent->getMenuHandle(), parentElement->indexOf(element),
                                      menu)) {
            // The parent's menu owns it from here on.
            owned.release();
        }
    }
    const P<CCoreSubMenu> peer = newObject<CCoreSubMenu>(element, windowSystem, menu);
    // Does nothing when the parent took the menu above. Otherwise the new peer is the owner, and
    // its destructor deletes the menu.
    owned.release();
    peer->attach();
    return peer;
}

CCoreSubMenu::CCoreSubMenu(IMenuElement* element, IWin32WindowSystem* windowSystem, wxMenu* menu)
    : CCoreMenu(element, windowSystem, SMenuHandle{menu, nullptr}) {}

CCoreSubMenu::~CCoreSubMenu() {
    wxMenu* const menu = m_menu.get();
    if (!menu) {
        return;
    }
    // Ownership decides the way out: a loose menu is deleted directly, while one inside a parent
    // has to go through the parent's entry, or the parent would keep an item pointing to a deleted
    // menu.
    if (menu->GetParent() == nullptr && !menu->IsAttached()) {
        // Never entered into a parent: nobody else deletes it.
        delete menu;
        return;
    }
    // parentMenuOf can throw, and an exception must not leave a destructor.
    try {
        if (const P<IWin32CoreMenu> parent = parentMenuOf(*m_element)) {
            // Deleting the entry deletes this menu with it.
            menuhandle::remove(parent->getMenuHandle(), m_element->getParent()->indexOf(m_element));
            parent->removeChild(m_element);
        }
    } catch (const std::exception&) {
        // A parent of another kind never took this menu in.
    }
}

// Ids come from the root, so they are unique across the whole tree: a sub-menu two levels down
// asks its parent, which asks the root. Without a parent the result is 0, the value that
// trackPopup reads as no choice.
std::int32_t CCoreSubMenu::allocateCommandId(IMenuElement* element) {
    const P<IWin32CoreMenu> parent = parentMenuOf(*m_element);
    return parent ? parent->allocateCommandId(element) : 0;
}

bool CCoreSubMenu::releaseCommandId(IMenuElement* element) {
    const P<IWin32CoreMenu> parent = parentMenuOf(*m_element);
    return parent && parent->releaseCommandId(element);
}

// Climbs to the root, where the id records are kept; a sub-menu that is not connected answers 0.
std::int32_t CCoreSubMenu::dispatchCommand(std::int32_t id) {
    const P<IWin32CoreMenu> parent = parentMenuOf(*m_element);
    return parent ? parent->dispatchCommand(id) : 0;
}

void CCoreSubMenu::refresh() {
    if (const P<IWin32CoreMenu> parent = parentMenuOf(*m_element)) {
        parent->refresh();
    }
}

// A sub-menu has no enabled state of its own in wx. Its entry in the parent is what gets greyed,
// and a disabled root may hold the change back. Without a parent the call has no effect.
void CCoreSubMenu::setEnabled(bool enabled) {
    if (const P<IWin32CoreMenu> parent = parentMenuOf(*m_element)) {
        parent->setElementEnabled(m_element, enabled);
    }
}

// The title likewise belongs to the parent's entry, not to the wxMenu of this peer.
void CCoreSubMenu::setText(const String& text) {
    if (const P<IWin32CoreMenu> parent = parentMenuOf(*m_element)) {
        parent->setElementText(m_element, text);
    }
}

}  // namespace vanto::gui::win32
