#include "kelvad/rip/pages/RipPages.h"

#include <memory>

#include "graphics/ComponentsApp.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/rip/pages/DischogsImageProvider.h"
#include "kelvad/rip/pages/RipSelectTracksPage.h"

void InstallRipPages(CKelvadApp& app) {
    CPageFactoryRegistry& factories = app.GetPageFactories();
    factories.registerPage("CRipSelectTracksPage",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CRipSelectTracksPage>(owner);
                           });

    // The cover search as the graphic editors' picture source "From cover search", kept for
    // the run.
    vanto::globalObject<graphics::components::CApp>()->addImageProvider(
        tarnwellsuite::newDischogsImageProvider(app));
}
