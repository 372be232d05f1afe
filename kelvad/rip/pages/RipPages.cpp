#include "kelvad/rip/pages/RipPages.h"

#include "graphics/ComponentsApp.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/rip/pages/DischogsImageProvider.h"

void InstallRipPages(CKelvadApp& app) {
    [[maybe_unused]] CPageFactoryRegistry& factories = app.GetPageFactories();

    // The cover search as the graphic editors' picture source "From cover search", kept for
    // the run.
    vanto::globalObject<graphics::components::CApp>()->addImageProvider(
        tarnwellsuite::newDischogsImageProvider(app));
}
