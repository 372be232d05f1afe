/*
 * Registers the task pages' project managers and factories with the application. Each manager is
 * one shared object registered in two roles, so the document side and the project side work on the
 * same state.
 */
#include "kelvad/taskpages/TaskManagers.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/taskpages/ModifiedCopyManager.h"
#include "kelvad/taskpages/NodeStateManager.h"
#include "kelvad/taskpages/OptionsFilterProvider.h"
#include "kelvad/taskpages/VideoTSDiscManager.h"

void InstallTaskManagers(CKelvadApp& app) {
    const auto copy =
        std::make_shared<CModifiedCopyManager>([&app] { return applicationProjectEngine(app); });
    app.RegisterDocumentManager(CModifiedCopyManager::kProjectType, copy);
    app.RegisterProjectManager(CModifiedCopyManager::kProjectType, copy);
    // Both callbacks hold app by reference, so app must outlive the manager. The constructor only
    // stores them: CreateEngineProject asks for the engine and each logged line asks for the
    // report.
    const auto videoTs =
        std::make_shared<CVideoTSDiscManager>([&app] { return applicationProjectEngine(app); },
                                              [&app] { return &app.GetSessionReport(); });
    app.RegisterDocumentManager(CVideoTSDiscManager::kProjectType, videoTs);
    app.RegisterProjectManager(CVideoTSDiscManager::kProjectType, videoTs);
    app.SetOptionsFilterProviderFactory([](CKelvadApp& owner) {
        return vorx::Ref<vorx::IOptionsFilterProvider>(CMerivOptionsFilterProvider::Create(
            applicationFilterState(owner), applicationFilterMakers(owner)));
    });
    app.SetNodeStateManagerFactory(makeProjectNodeStateManager);
}
