#include "kelvad/datadisc/DataDiscManagers.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/datadisc/DataDiscSpanningAppHost.h"
#include "kelvad/datadisc/DataDiscSpanningManager.h"
#include "kelvad/datadisc/DataDiscSplitterAppHost.h"
#include "kelvad/datadisc/DataDiscSplitterVolume.h"
#include "kelvad/datadisc/InsertAndOptionsForDiscSpanning.h"
#include "kelvad/taskpages/InsertDisc.h"

void InstallDataDiscManagers(CKelvadApp& app) {
    // The plans' host lives as long as the manager that makes the plans.
    const auto splitterHost = std::make_shared<CDataDiscSplitterAppHost>(app);
    const auto spanning = std::make_shared<CDataDiscSpanningManager>(
        makeDataDiscSpanningAppHost(app),
        [splitterHost] { return std::make_unique<CDataDiscSplitterVolume>(*splitterHost); });
    app.RegisterDocumentManager(CDataDiscSpanningManager::kProjectType, spanning);
    app.RegisterProjectManager(CDataDiscSpanningManager::kProjectType, spanning);
    // The manager's insert page: its evaluation's task, the medium-information flags and
    // whether it offers disc archive files.
    app.GetPageFactories().registerPage(
        "CInsertAndOptionsForDiscSpanning", [](CKelvadApp& owner, const SPageArgs& args) {
            const auto valueAt = [&args](std::size_t index, std::int32_t fallback) {
                return index < args.values.size() ? args.values[index] : fallback;
            };
            return std::make_unique<CInsertAndOptionsForDiscSpanning>(
                owner, valueAt(0, kInsertWriteProject), valueAt(1, 3), valueAt(2, 0) != 0);
        });
}
