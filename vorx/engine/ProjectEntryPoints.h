#pragma once
// The entry points of the projects, installed into the component's name table under their
// exported names (vorx/EntryPoints.h gives the signatures).

#include <cstdint>

#include "vorx/EngineDefaults.h"
#include "vorx/Interface.h"

namespace vorx::engine {

// VORX_Project_CreateDataProject: a new data project of the project area's manager seen as
// interface id into *out; false (last error set) without a manager or for an id the project
// does not answer.
bool createDataProjectEntry(int32_t id, IInterface** out);

// VORX_Project_CreateAudioProject: the same for an audio project.
bool createAudioProjectEntry(int32_t id, IInterface** out);
// VORX_Project_CreateDiscImageProject, VORX_Project_CreateCopyProject and
// VORX_Project_CreateDumpDiscImageProject: the same for those projects.
bool createDiscImageProjectEntry(int32_t id, IInterface** out);
bool createCopyProjectEntry(int32_t id, IInterface** out);
bool createDumpProjectEntry(int32_t id, IInterface** out);
// VORX_CreateFilesystemCopy: a copier of source's tree into the data project target (either
// may be none and set later), one reference for the caller.
IInterface* filesystemCopyEntry(IInterface* source, IInterface* target);
// VORX_CreateMSISODiscImageCreatorFactory and VORX_Audio_CreateAudioCDDiscImageCreatorFactory:
// the engine's creator factories, one reference for the caller.
IDiscImageCreatorFactory* isoCreatorFactoryEntry();
IDiscImageCreatorFactory* audioCreatorFactoryEntry();

// Puts the entry points above into the name table and registers the creator factories with
// the global one.
void installProjectEntryPoints();

}  // namespace vorx::engine
