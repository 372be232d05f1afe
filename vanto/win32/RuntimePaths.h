#pragma once

#include <string>

namespace vanto::win32 {

// The per-user folder for locks and sockets of our processes: $XDG_RUNTIME_DIR/tarnwell, or
// /tmp/tarnwell-<uid> when the session has no runtime folder. Created with mode 0700; a
// folder that exists but is not a real folder owned by the user is refused with
// std::runtime_error.
std::string runtimeDirectory();

// Creates the folder with mode 0700 when missing; refuses (std::runtime_error) a path that is
// not a real folder owned by the user, and makes an existing one private.
void ensurePrivateFolder(const std::string& path);

// A name made safe as one file name: letters, digits, '.', '_' and '-' stay, every other
// byte becomes '%' and two hex digits.
std::string encodeFileName(const std::string& name);

}  // namespace vanto::win32
