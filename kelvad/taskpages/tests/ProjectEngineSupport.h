#pragma once
// The engine's entry points for the task pages' own projects, bound by name as the program
// binds them, with the project area's manager set as the program's start sets it.

#include "kelvad/taskpages/ProjectEngine.h"
#include "vorx/EntryPoints.h"
#include "vorx/engine/Install.h"

template <class T>
T engineEntry(const char* name) {
    return reinterpret_cast<T>(vorx::findExportedName(vorx::exportedNames(), name));
}

inline SProjectEngine engineOf(vorx::IManager* manager) {
    vorx::engine::install();
    // The projects are made with the project area's manager, as the program's start sets it.
    engineEntry<decltype(&VORX_Project_SetManager)>("VORX_Project_SetManager")(manager);
    SProjectEngine engine;
    engine.manager = vorx::Ref<vorx::IManager>::share(manager);
    engine.createDataProject =
        engineEntry<decltype(engine.createDataProject)>("VORX_Project_CreateDataProject");
    engine.getCreatorFactory = engineEntry<decltype(engine.getCreatorFactory)>(
        "VORX_Project_GetGlobalDiscImageCreatorFactory");
    engine.createFilesystemCopy =
        engineEntry<decltype(engine.createFilesystemCopy)>("VORX_CreateFilesystemCopy");
    engine.createIsoFilesystem =
        engineEntry<decltype(engine.createIsoFilesystem)>("VORX_CreateIsoFilesystem");
    return engine;
}
