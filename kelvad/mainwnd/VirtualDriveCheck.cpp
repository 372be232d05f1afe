/*
 * Keeps one replaceable check in a function-local static, which starts empty, and runs it only
 * when one is set.
 */
#include "kelvad/mainwnd/VirtualDriveCheck.h"

#include <utility>

namespace {

VirtualDriveCheck& installedCheck() {
    static VirtualDriveCheck check;
    return check;
}

}  // namespace

void setVirtualDriveCheck(VirtualDriveCheck check) {
    installedCheck() = std::move(check);
}

void checkVirtualDrives(CKelvadApp& app) {
    if (const VirtualDriveCheck& check = installedCheck()) {
        check(app);
    }
}
