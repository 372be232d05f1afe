#pragma once

#include <string>

namespace vanto::win32 {

// The folder of the program's temporary files: $TMPDIR when it is an absolute path, else the
// private cache folder (large images and transfers do not fill a small, shared /tmp), else
// /tmp when that cannot be made.
std::string scratchFolder();

// A new file in that folder, only for the user (0600), closed on exec: its descriptor and the
// path it was made at. The descriptor is -1 when no file could be made (errno tells why).
struct ScratchFile {
    int fd = -1;
    std::string path;
};
ScratchFile makeScratchFile(const std::string& prefix);

// A new file that is gone from its folder already: it disappears with its descriptor. -1 when
// no file could be made.
int makeAnonymousScratchFile(const std::string& prefix);

}  // namespace vanto::win32
