/*
 * Ties page class names to factories, so that the registry can build a rip page from its name and
 * the owning application. Each factory returns a new page owned by the caller through a
 * unique_ptr. The same call adds the cover search to the graphics application's image providers,
 * so both the page registry and that global object must exist beforehand.
 */
#include "kelvad/rip/pages/RipPages.h"

#include <memory>

#include "graphics/ComponentsApp.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/rip/pages/DischogsImageProvider.h"
#include "kelvad/rip/pages/RipOptionsPage.h"
#include "kelvad/rip/pages/RipSelectTracksPage.h"
#include "kelvad/rip/pages/RipStatusPage.h"

void InstallRipPages(CKelvadApp& app) {
    CPageFactoryRegistry& factories = app.GetPageFactories();
    factories.registerPage("CRipSelectTracksPage",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CRipSelectTracksPage>(owner);
                           });
    // This factory takes the rip audio context from the owner when the page is built.
    factories.registerPage(
        "CRipOptionsPage", [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
            return std::make_unique<CRipOptionsPage>(owner, owner.GetRipAudioContext());
        });
    factories.registerPage("CRipStatusPage",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CRipStatusPage>(owner);
                           });

    // The cover search as the graphic editors' picture source "From cover search", kept for
    // the run.
    vanto::globalObject<graphics::components::CApp>()->addImageProvider(
        tarnwellsuite::newDischogsImageProvider(app));
}
