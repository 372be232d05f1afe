#pragma once
// Web addresses handed to the desktop: only "http" and "https" addresses with a host are
// opened, by the desktop's opener started with the address as its one argument (never through
// a shell); every other address (a file, a program, another scheme) is refused.

#include <optional>
#include <string>

namespace tw::minihtml {

// The address as the opener gets it, or none when it is refused.
std::optional<std::string> WebAddressToOpen(const std::string& address);
// Opens the address; false when it is refused or the opener cannot be started.
bool OpenWebAddress(const std::string& address, const std::string& opener = "xdg-open");

}  // namespace tw::minihtml
