/*
 * Pairs the exported name of each listed entry point with its address, cast to one plain function
 * type that a caller must cast back before calling.
 */
#include "portal/library/PortalEntryPointList.h"
#include "portal/library/PortalLibrary.h"

namespace {

// In binding order.
#define TW_ENTRY(name) {"PORTAL_" #name, reinterpret_cast<void (*)()>(&PORTAL_##name)},
const SPortalEntryPoint kEntryPoints[] = {TW_PORTAL_ENTRY_POINTS(TW_ENTRY)};

}  // namespace

extern "C" const SPortalEntryPoint* PORTAL_GetEntryPoints(std::size_t* count) {
    if (count != nullptr) {
        *count = sizeof kEntryPoints / sizeof kEntryPoints[0];
    }
    return kEntryPoints;
}
