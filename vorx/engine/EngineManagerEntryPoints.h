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
// VORX_GetDefaultStatusDevice: the current manager's message sink with a reference, none
// without a manager. What is raised on it reaches the feedback the host set on the manager,
// as the engine's own messages do; the host's pages read the last one from there.
IInterface* defaultStatusDeviceEntry();
// VORX_ClearDiscCacheByDrive: the drive (an engine drive, or a disc read in one) forgets the
// medium it read last, so that the next question reads the disc again. Nothing for others.
void clearDiscCacheEntry(IInterface* drive);

}  // namespace vorx::engine
