#include "kelvad/rip/pages/RipPages.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"

void InstallRipPages(CKelvadApp& app) {
    [[maybe_unused]] CPageFactoryRegistry& factories = app.GetPageFactories();
}
