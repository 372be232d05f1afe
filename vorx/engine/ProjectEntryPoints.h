#pragma once
// The entry points of the projects, installed into the component's name table under their
// exported names (vorx/EntryPoints.h gives the signatures).

#include <cstdint>

#include "vorx/Interface.h"

namespace vorx::engine {

// VORX_Project_CreateDataProject: a new data project of the project area's manager seen as
// interface id into *out; false (last error set) without a manager or for an id the project
// does not answer.
bool createDataProjectEntry(int32_t id, IInterface** out);

// Puts the entry points above into the name table.
void installProjectEntryPoints();

}  // namespace vorx::engine
