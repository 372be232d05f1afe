/*
 * Turns clicks on animated menu items into commands for the main window and removes destroyed
 * items from the host's registry. Both paths start from the item's id, and an id of 0 is ignored.
 * A click also takes one off a positive badge count.
 */
#include "kelvad/taskmenu/MenuItemHandler.h"

#include "kelvad/taskmenu/MainCommandRouting.h"
#include "kelvad/taskmenu/MenuIds.h"
#include "kelvad/taskmenu/TaskMenuHost.h"

const vanto::P<CMenuItemHandler>& menuItemHandler() {
    static const vanto::P<CMenuItemHandler> handler = vanto::newObject<CMenuItemHandler>();
    return handler;
}

void CMenuItemHandler::onItemDestroyed(diraredezu4::IMenuItem& item) {
    const int id = item.getId();
    ITaskMenuHost* const host = getTaskMenuHost();
    if (id == 0 || !host) {
        return;
    }
    // A menu built later may have registered its own item under the id by now.
    const vanto::P<vanto::IBase> registered = host->GetMenuItem(id);
    if (registered.get() == static_cast<vanto::IBase*>(&item)) {
        host->SetMenuItem(id, nullptr);
    }
}

void CMenuItemHandler::onPrettyMenuItemClicked(diraredezu4::IMenuItem& item) {
    const int id = item.getId();
    if (id == 0) {
        return;
    }
    ITaskMenuHost* const host = getTaskMenuHost();
    wxWindow* const mainWindow = host ? host->GetMainWindow() : nullptr;
    sendMainWindowCommand(mainWindow, taskmenu::kCmdCloseMenus);
    if (const int badge = item.getBadgeCount(); badge > 0) {
        item.setBadgeCount(badge - 1);
    }
    // Dropping the style bits gives back the plain command: 254209 becomes 57601. It is queued
    // after the open menu was told to close.
    postMainWindowCommand(mainWindow, taskmenu::commandOfMenuId(id));
}
