#pragma once
// Switching the machine off: the request goes to logind (org.freedesktop.login1) on the
// system bus, which checks that the user may do it and ends the session's programs.

#include <string>

namespace platform::desktop {

// logind's answer to a power-off request.
struct SPowerOffResult {
    // 0 when logind took the request; else the D-Bus error's code (glib's GIO or D-Bus error
    // number), -1 when there is no system bus.
    int code = 0;
    std::string text;
    // The refusal as a system error number of the program's reports: 0 taken, 5 access denied
    // (the user may not switch the machine off), 1 any other failure.
    int systemCode = 0;

    bool accepted() const { return code == 0; }
};

// Asks logind to power off now, without asking the user (the caller asked), on a connection
// of its own to the system bus of DBUS_SYSTEM_BUS_ADDRESS (else the standard one). Waits for
// logind's answer, at most 25 s. Any thread; raises nothing.
SPowerOffResult requestPowerOff();

}  // namespace platform::desktop
