#include "vorx/engine/Install.h"

#include <mutex>

#include "vorx/EntryPoints.h"
#include "vorx/engine/ProjectEntryPoints.h"

namespace vorx::engine {

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Each area of the engine adds its entry points here.
        // Projects and their disc images.
        installProjectEntryPoints();
    });
}

}  // namespace vorx::engine
