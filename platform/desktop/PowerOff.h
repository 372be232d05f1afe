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

    bool accepted() const { return code == 0; }
};

// Asks logind to power off now, without asking the user (the caller asked), on a connection
// of its own to the system bus of DBUS_SYSTEM_BUS_ADDRESS (else the standard one). Waits for
// logind's answer, at most 25 s. Any thread; raises nothing.
SPowerOffResult requestPowerOff();

}  // namespace platform::desktop
