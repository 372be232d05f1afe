#pragma once
// The engine's entry points the task pages make their own data projects with.

#include <cstdint>

#include "vorx/EngineDefaults.h"
#include "vorx/Manager.h"

class CKelvadApp;

// The engine objects the task pages make their projects with: the engine manager and the entry
// points of the data project, the global disc-image creator factory, the file-system copier and
// the ISO file system (for the source disc).
struct SProjectEngine {
    vorx::Ref<vorx::IManager> manager;
    bool (*createDataProject)(std::int32_t id, vorx::IInterface** out) = nullptr;
    bool (*getCreatorFactory)(std::int32_t id, vorx::IDiscImageCreatorFactory** out) = nullptr;
    vorx::IInterface* (*createFilesystemCopy)(vorx::IInterface* source,
                                              vorx::IInterface* target) = nullptr;
    vorx::IInterface* (*createIsoFilesystem)(vorx::IManager* manager) = nullptr;
};

// The engine of the running application, as it stands when asked.
SProjectEngine applicationProjectEngine(CKelvadApp& app);

// A disc-image creator for the project from the engine's global factory, set for a new disc of
// its own (nothing of a disc in the drive imported, the disc left open); none when the engine
// has no factory.
vorx::Ref<vorx::IInterface> createNewDiscImageCreator(const SProjectEngine& engine,
                                                      vorx::IInterface* project);
