/*
 * Gathers the application's engine manager and entry points into one value, from which a
 * disc-image creator for a project is then made through the engine's global factory. The entry
 * points are copied as plain function pointers, so a null one is passed on and has to be tested
 * where it is called.
 */
#include "kelvad/taskpages/ProjectEngine.h"

#include "kelvad/app/KelvadApp.h"
#include "vorx/Project.h"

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

vorx::Ref<vorx::IInterface> createNewDiscImageCreator(const SProjectEngine& engine,
                                                      vorx::IInterface* project) {
    vorx::IDiscImageCreatorFactory* factory = nullptr;
    // A missing entry point, a refused call and a call that leaves the factory null all give an
    // empty result.
    if (!engine.getCreatorFactory ||
        !engine.getCreatorFactory(vorx::kIdDiscImageCreatorFactory, &factory) || !factory) {
        return {};
    }
    const auto global = vorx::Ref<vorx::IDiscImageCreatorFactory>::adopt(factory);
    auto creator = vorx::Ref<vorx::IInterface>::adopt(global->CreateDiscImageCreator(project, 0));
    // A creator without this interface is still returned, just without the two flags.
    if (const auto target =
            vorx::query<vorx::IDiscImageTarget>(creator.get(), vorx::kIdDiscImageTarget)) {
        target->SetImageFlagA(1);
        target->SetImageFlagB(1);
    }
    return creator;
}
