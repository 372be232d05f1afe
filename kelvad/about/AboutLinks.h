#pragma once
// Which links of the about text are opened, and with what: an "http" or "https" address with a
// host as it stands, a "file" URI of this machine whose name ends in ".txt" or that names a
// licence text of the system's packages ("/usr/share/doc/PACKAGE/copyright",
// "/usr/share/common-licenses/NAME") as its local path.
// Anything else (other schemes, other files, texts that are no URI) is not opened.

#include <optional>
#include <string>

#include "vanto/core/String.h"

std::optional<vanto::String> aboutLinkOpenArgument(const std::u16string& linkText);

// Opens the link with the desktop's opener (one argument, never through a shell); false when
// the link is refused or the opener cannot be started.
bool openAboutLink(const std::u16string& linkText, const std::string& opener);
