#include "vorx/engine/Install.h"

#include <mutex>

#include "vorx/EntryPoints.h"
#include "vorx/engine/EngineManagerEntryPoints.h"
#include "vorx/engine/OptionsFilterEntryPoints.h"
#include "vorx/engine/ProjectEntryPoints.h"

namespace vorx::engine {

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Each area of the engine adds its entry points here.
        // The manager and its drives.
        setExportedName("VORX_CreateManager", reinterpret_cast<EntryPoint>(&createManagerEntry));
        setExportedName("VORX_CreateManagerEx",
                        reinterpret_cast<EntryPoint>(&createManagerExEntry));
        setExportedName("VORX_GetMan", reinterpret_cast<EntryPoint>(&getManEntry));
        // Write options: filters, chains, rule builders and relays.
        setExportedName("VORX_Project_CreateBuildOptionsFilter",
                        reinterpret_cast<EntryPoint>(&CreateBuildOptionsFilter));
        setExportedName("VORX_Project_CreateOptionsFilterChain",
                        reinterpret_cast<EntryPoint>(&CreateOptionsFilterChain));
        setExportedName("VORX_Project_CreateOptionsFilterProviderAndListener",
                        reinterpret_cast<EntryPoint>(&CreateOptionsFilterProviderAndListener));
        // Projects and their disc images.
        installProjectEntryPoints();
    });
}

}  // namespace vorx::engine
