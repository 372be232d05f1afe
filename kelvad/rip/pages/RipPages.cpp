#include "kelvad/rip/pages/RipPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/rip/pages/RipSelectTracksPage.h"

void InstallRipPages(CKelvadApp& app) {
    CPageFactoryRegistry& factories = app.GetPageFactories();
    factories.registerPage("CRipSelectTracksPage",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CRipSelectTracksPage>(owner);
                           });
}
