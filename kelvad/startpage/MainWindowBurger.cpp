/*
 * Ties a burger menu to its main window through a shared slot. The opener fills the slot on first
 * use and opens the menu in it, the closer empties it, and getMainWindowBurger finds it by the
 * window's address. The map holds weak references, so the two callbacks alone keep a slot alive.
 */
#include "kelvad/startpage/MainWindowBurger.h"

#include <map>
#include <memory>

#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/startmenu/Menu.h"
#include "kelvad/startpage/BurgerMenu.h"
#include "kelvad/startpage/BurgerMenuDescription.h"
#include "kelvad/taskmenu/MainMenus.h"

namespace {

using BurgerSlot = std::shared_ptr<vanto::P<CBurgerMenu>>;

// The slot of each main window with a burger menu installed; the window's opener and closer
// hold it, so it goes when the window releases them.
std::map<const CMainDlg*, std::weak_ptr<vanto::P<CBurgerMenu>>>& slots() {
    static std::map<const CMainDlg*, std::weak_ptr<vanto::P<CBurgerMenu>>> all;
    return all;
}

}  // namespace

void installMainWindowBurger(CMainDlg& main) {
    const BurgerSlot slot = std::make_shared<vanto::P<CBurgerMenu>>();
    // Drops the entries of windows whose callbacks are gone, so that the map does not grow with
    // dead addresses.
    std::erase_if(slots(), [](const auto& entry) { return entry.second.expired(); });
    slots()[&main] = slot;
    main.SetMenuOpener([&main, slot] {
        const CMainMenus* const menus = getMainMenus();
        if (menus == nullptr || !menus->GetBurgerMenu()) {
            return;
        }
        if (!*slot) {
            *slot = makeBurgerMenu(
                &main, std::make_unique<CBurgerMenuDescription>(menus->GetBurgerMenu()));
        }
        (*slot)->Open();
    });
    // Empties the slot but keeps it, so the next opening makes a new menu.
    main.SetMenuCloser([slot] { *slot = nullptr; });
}

CBurgerMenu* getMainWindowBurger(const CMainDlg& main) {
    const auto found = slots().find(&main);
    if (found == slots().end()) {
        return nullptr;
    }
    const BurgerSlot slot = found->second.lock();
    return slot ? slot->get() : nullptr;
}
