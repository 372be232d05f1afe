#include "kelvad/backup/pages/BackupPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/backup/pages/BackupStatusPage.h"

void InstallBackupPages(CKelvadApp& app) {
    CPageFactoryRegistry& factories = app.GetPageFactories();
    factories.registerPage("CBackupStatusPage",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CBackupStatusPage>(owner);
                           });
}
