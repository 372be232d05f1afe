/*
 * Registers one creation function per module kind with the application's page factories. No
 * manager is built by the registration itself: each lambda makes one for the application it is
 * passed. The feature and installation checks sit inside the lambdas, so they are evaluated when a
 * manager is requested, and a null result tells the caller that the module has no host.
 */
#include "kelvad/modulehost/ModuleHosts.h"

#include <memory>

#include "aed/Module.h"
#include "ced/EmbeddedCoverEditor.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ModuleKinds.h"
#include "kelvad/modulehost/AuthoringManagerVariants.h"
#include "kelvad/modulehost/AutoStartManager.h"
#include "kelvad/modulehost/BrowseImageManager.h"
#include "kelvad/modulehost/CoverEditorManager.h"

namespace {

// The insert page's image-file choice.
constexpr std::uint32_t kFeatureImageChoice = 47;

}  // namespace

void InstallModuleHosts(CKelvadApp& app) {
    app.GetPageFactories().registerModule(
        kModuleAuthoring, [](CKelvadApp& owner) -> std::shared_ptr<IModuleManager> {
            // Both variants serve the same module kind, so exactly one of them is made per call,
            // and a later change of the feature does not alter a manager that already exists.
            if (owner.IsFeatureEnabled(kFeatureImageChoice)) {
                return std::make_shared<kelvat::CAuthoringManagerImageSelection>(owner);
            }
            return std::make_shared<kelvat::CAuthoringManagerImageFix>(owner);
        });
    // Without an installed autorun editor there is no autorun host (the data disc with
    // autostart then runs without the module's pages).
    app.GetPageFactories().registerModule(
        kModuleAutorunEditor, [](CKelvadApp& owner) -> std::shared_ptr<IModuleManager> {
            if (!aed::getModule()) {
                return nullptr;
            }
            return std::make_shared<kelvat::CAutoStartManager>(owner);
        });
    // Without an installed cover editor the cover task stays unavailable.
    app.GetPageFactories().registerModule(kModuleCoverEditor,
                                          [](CKelvadApp& owner) -> std::shared_ptr<IModuleManager> {
                                              if (!ced::isEmbeddedCoverEditorInstalled()) {
                                                  return nullptr;
                                              }
                                              return std::make_shared<CCoverEditorManager>(owner);
                                          });
    // The image browser depends on no installed editor or feature, so this factory has no null
    // case.
    app.GetPageFactories().registerModule(
        kModuleImageBrowser, [](CKelvadApp& owner) -> std::shared_ptr<IModuleManager> {
            return std::make_shared<kelvat::CBrowseImageManager>(owner);
        });
}
