#include "kelvad/rip/pages/RipPages.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/rip/pages/RipStatusPage.h"

void InstallRipPages(CKelvadApp& app) {
    [[maybe_unused]] CPageFactoryRegistry& factories = app.GetPageFactories();
    factories.registerPage("CRipStatusPage",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CRipStatusPage>(owner);
                           });
}
