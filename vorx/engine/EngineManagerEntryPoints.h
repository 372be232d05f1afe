#pragma once
// The engine's entry points of its manager: a manager is the engine's own, and VORX_GetMan
// answers the one the program made.

#include <cstdint>

#include "vorx/Manager.h"

namespace vorx::engine {

// VORX_CreateManager and VORX_CreateManagerEx: id 1 asks for a manager; the new manager
// becomes the current one (VORX_GetMan) and the legacy layers' manager.
bool createManagerEntry(int32_t id, IManager** out);
bool createManagerExEntry(int32_t id, IManager** out, IInterface* folderManager);
// VORX_GetMan: the current manager with a reference.
IManager* getManEntry();

}  // namespace vorx::engine
