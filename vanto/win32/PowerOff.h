#pragma once

#include <cstdint>
#include <string>

namespace vanto::win32 {

// The answer of a power-off request.
struct SPowerOffResult {
    bool accepted = false;
    // The Win32 code of a refusal: 5 access denied (the user may not switch the machine off),
    // 1 any other failure (no system bus, no login manager, another error).
    std::uint32_t code = 0;
    // The bus's error name or message, for the run report.
    std::string detail;
};

// Asks the login manager (org.freedesktop.login1, method Manager.PowerOff without
// interaction) on the system bus to switch the computer off. The bus address comes from
// DBUS_SYSTEM_BUS_ADDRESS (the system's bus otherwise). Any thread; blocks up to timeoutMs.
SPowerOffResult powerOffMachine(int timeoutMs = 10000);

}  // namespace vanto::win32
