#include "kelvad/taskpages/ProjectEngine.h"

#include "kelvad/app/KelvadApp.h"

SProjectEngine applicationProjectEngine(CKelvadApp& app) {
    const EngineEntryPoints& entries = app.GetEngine().Entries();
    SProjectEngine engine;
    engine.manager = app.GetEngineManager();
    engine.createDataProject = entries.Project_CreateDataProject;
    engine.getCreatorFactory = entries.Project_GetGlobalDiscImageCreatorFactory;
    engine.createFilesystemCopy = entries.CreateFilesystemCopy;
    engine.createIsoFilesystem = entries.CreateIsoFilesystem;
    return engine;
}
