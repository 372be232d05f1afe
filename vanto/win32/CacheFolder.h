#pragma once

#include <string>

namespace vanto::win32 {

// The per-user folder of files that the program may lose without harm:
// $XDG_CACHE_HOME/tarnwell, or ~/.cache/tarnwell when the variable is unset or not an absolute
// path. Created when missing (the folders above it too) and made private (mode 0700); a
// "tarnwell" that exists but is not a real folder owned by the user is refused with
// std::runtime_error, as is a home folder that cannot be found.
std::string cacheDirectory();

}  // namespace vanto::win32
