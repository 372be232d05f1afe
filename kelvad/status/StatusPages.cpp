#include "kelvad/status/StatusPages.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"

void InstallStatusPages(CKelvadApp& app) {
    CPageFactoryRegistry& pages = app.GetPageFactories();
    static_cast<void>(pages);
}
