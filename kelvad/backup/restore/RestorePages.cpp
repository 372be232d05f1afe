/*
 * Registers a maker for each page of the restore flow under the name that identifies it. The names
 * are plain strings, so the compiler won't notice when one no longer matches the name used to ask
 * for the page.
 */
#include "kelvad/backup/restore/RestorePages.h"

#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/backup/restore/RestoreBackupOptionsPage.h"
#include "kelvad/backup/restore/RestoreBackupSourcePage.h"
#include "kelvad/backup/restore/RestoreBackupTreeList.h"
#include "kelvad/backup/restore/RestoreStatusPage.h"

void InstallRestorePages(CKelvadApp& app) {
    CPageFactoryRegistry& factories = app.GetPageFactories();
    factories.registerPage("CRestoreBackupSourcePage", &makeRestoreBackupSourcePage);
    factories.registerPage("CRestoreBackupTreeList", &MakeRestoreBackupTreeList);
    // This maker needs only the application, so the lambda takes the page arguments and drops
    // them.
    factories.registerPage("CRestoreBackupOptionsPage",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               return makeRestoreBackupOptionsPage(owner);
                           });
    factories.registerPage("CRestoreBackupStatusPage",
                           [](CKelvadApp& owner, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                               // The declared return type converts the concrete page's pointer to
                               // the interface pointer.
                               return std::make_unique<CRestoreBackupStatusPage>(owner);
                           });
}
