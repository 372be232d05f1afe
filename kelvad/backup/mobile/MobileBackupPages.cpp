#include "kelvad/backup/mobile/MobileBackupPages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/ModuleKinds.h"
#include "kelvad/backup/mobile/MobileBackupManager.h"

void InstallMobileBackupPages(CKelvadApp& app) {
    app.GetPageFactories().registerModule(
        kModuleMobileBackup, [](CKelvadApp& owner) -> std::shared_ptr<IModuleManager> {
            auto manager = std::make_shared<kelvat::CMobileBackupManager>(owner);
            owner.RegisterProjectManager(kMobileBackupProjectType, manager);
            return manager;
        });
}
