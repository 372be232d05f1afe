#include "kelvad/status/StatusPages.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/status/ReadStatusPage.h"
#include "kelvad/status/SelectImagePage.h"

void InstallStatusPages(CKelvadApp& app) {
    CPageFactoryRegistry& pages = app.GetPageFactories();
    static_cast<void>(pages);
    pages.registerPage("CReadStatusPage", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CReadStatusPage>(owner);
    });
    pages.registerPage("CSelectImagePage", [](CKelvadApp& owner, const SPageArgs&) {
        return std::make_unique<CSelectImagePage>(owner);
    });
}
