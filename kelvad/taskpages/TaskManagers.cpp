#include "kelvad/taskpages/TaskManagers.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/taskpages/ModifiedCopyManager.h"
#include "kelvad/taskpages/NodeStateManager.h"
#include "kelvad/taskpages/OptionsFilterProvider.h"

void InstallTaskManagers(CKelvadApp& app) {
    const auto copy =
        std::make_shared<CModifiedCopyManager>([&app] { return applicationProjectEngine(app); });
    app.RegisterDocumentManager(CModifiedCopyManager::kProjectType, copy);
    app.RegisterProjectManager(CModifiedCopyManager::kProjectType, copy);
    app.SetOptionsFilterProviderFactory([](CKelvadApp& owner) {
        return vorx::Ref<vorx::IOptionsFilterProvider>(CMerivOptionsFilterProvider::Create(
            applicationFilterState(owner), applicationFilterMakers(owner)));
    });
    app.SetNodeStateManagerFactory(makeProjectNodeStateManager);
}
