/*
 * Chooses a folder for temporary files and creates uniquely named files there, with or without a
 * lasting name.
 */
#include "vanto/win32/ScratchFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <optional>
#include <utility>

#include "vanto/win32/CacheFolder.h"
#include "vanto/win32/StandardFolders.h"

namespace vanto::win32 {

std::string scratchFolder() {
    if (const std::optional<std::string> chosen = chosenTempFolder()) {
        return *chosen;
    }
    try {
        return cacheDirectory();
    } catch (const std::exception&) {
        return "/tmp";
    }
}

ScratchFile makeScratchFile(const std::string& prefix) {
    std::string name = scratchFolder() + "/" + prefix + "XXXXXX";
    ScratchFile made;
    // mkostemp writes the final name over the six X's in place, so the path is kept only on
    // success.
    made.fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (made.fd >= 0) {
        made.path = std::move(name);
    }
    return made;
}

int makeAnonymousScratchFile(const std::string& prefix) {
    const ScratchFile made = makeScratchFile(prefix);
    // The open descriptor keeps the file's data alive without a name; the caller must close it.
    if (made.fd >= 0) {
        ::unlink(made.path.c_str());
    }
    return made.fd;
}

}  // namespace vanto::win32
