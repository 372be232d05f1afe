#pragma once

#include "kelvad/startmenu/MenuInterfaces.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

// The receiver of every click on a task item of an animated menu: the main window first
// releases its open burger menu (command 1275, handled before the call returns), then the
// item's command is queued for the main window. One instance serves the whole process.
// GUI thread.
class CMenuItemHandler : public vanto::CObject, public diraredezu4::IMenuItem::IHandler {
public:
    void onItemDestroyed(diraredezu4::IMenuItem& item) override;
    void onPrettyMenuItemClicked(diraredezu4::IMenuItem& item) override;
};

// The process-wide handler.
const vanto::P<CMenuItemHandler>& menuItemHandler();
