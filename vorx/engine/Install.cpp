#include "vorx/engine/Install.h"

#include <mutex>

#include "vorx/EntryPoints.h"
#include "vorx/engine/Serializer.h"

namespace vorx::engine {

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Each area of the engine adds its entry points here.
        // Image and project files.
        setExportedName("VORX_Project_GetGlobalMultiURLSerializer",
                        reinterpret_cast<EntryPoint>(&getGlobalMultiUrlSerializer));
    });
}

}  // namespace vorx::engine
