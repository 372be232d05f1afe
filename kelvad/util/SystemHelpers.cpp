/*
 * Passes a power-off request to the platform layer and answers a version question from the system
 * layer. A refused request is reported through the application services; when these or the report
 * are absent, only the message is lost and the caller still gets false.
 */
#include "kelvad/util/SystemHelpers.h"

#include "platform/desktop/PowerOff.h"

#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"
#include "kelvad/support/TextHelpers.h"
#include "vanto/core/Cast.h"
#include "vanto/core/System.h"
#include "vanto/win32/System.h"

bool shutDown() {
    const platform::desktop::SPowerOffResult result = platform::desktop::requestPowerOff();
    if (result.accepted()) {
        return true;
    }
    if (IAppServices* app = getAppServices()) {
        if (CSessionReport* report = app->GetSessionReport()) {
            report->AddErrorW(u"shutDown - error in exitwindowsex: " +
                              utf8ToWstring(std::to_string(result.systemCode)));
            if (!result.text.empty()) {
                report->AddLog(result.text);
            }
        }
    }
    return false;
}

bool isVistaOrLater() {
    auto* system = vanto::interfaceCast<vanto::win32::IWin32System>(vanto::getSystem());
    // A system object without the Win32 interface gives false.
    return system != nullptr && system->isWindowsVistaOrLater();
}
