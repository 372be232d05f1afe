#include "kelvad/util/SystemHelpers.h"

#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/support/TextHelpers.h"
#include "vanto/core/Cast.h"
#include "vanto/core/System.h"
#include "vanto/win32/PowerOff.h"
#include "vanto/win32/System.h"

bool shutDown() {
    const vanto::win32::SPowerOffResult result = vanto::win32::powerOffMachine();
    if (result.accepted) {
        return true;
    }
    if (IAppServices* app = getAppServices()) {
        if (CSessionReport* report = app->GetSessionReport()) {
            report->AddErrorW(u"shutDown - error in exitwindowsex: " +
                              utf8ToWstring(std::to_string(result.code)));
            if (!result.detail.empty()) {
                report->AddLog(result.detail);
            }
        }
    }
    return false;
}

bool isVistaOrLater() {
    auto* system = vanto::interfaceCast<vanto::win32::IWin32System>(vanto::getSystem());
    return system != nullptr && system->isWindowsVistaOrLater();
}
