#include "kelvad/rip/pages/RipPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/rip/pages/RipOptionsPage.h"

void InstallRipPages(CKelvadApp& app) {
    [[maybe_unused]] CPageFactoryRegistry& factories = app.GetPageFactories();
    factories.registerPage(
        "CRipOptionsPage", [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
            return std::make_unique<CRipOptionsPage>(owner, owner.GetRipAudioContext());
        });
}
