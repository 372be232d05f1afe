#include "kelvad/backup/pages/BackupPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/backup/pages/BackupOptionsPage.h"
#include "kelvad/backup/pages/BackupProjectAppHost.h"
#include "kelvad/backup/pages/BackupProjectPage.h"
#include "kelvad/backup/pages/BackupStatusPage.h"

void InstallBackupPages(CKelvadApp& app) {
    CPageFactoryRegistry& factories = app.GetPageFactories();
    factories.registerPage("CBackupProjectPage",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CBackupProjectPage>(
                                   owner, std::make_shared<CAppBackupProjectHost>(owner));
                           });
    factories.registerPage("CBackupOptionsPage",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CBackupOptionsPage>(owner);
                           });
    factories.registerPage("CBackupStatusPage",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return std::make_unique<CBackupStatusPage>(owner);
                           });
}
