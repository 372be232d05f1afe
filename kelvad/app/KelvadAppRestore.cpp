// The application's side of the restore task: its one manager and the project manager that
// hands it the backup file named on the command line or opened as a file.
#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/RestoreManagerAppHost.h"
#include "kelvad/app/RestoreProjectManager.h"
#include "kelvad/backup/RestoreBackupManager.h"

void CKelvadApp::InstallRestoreManager() {
    m_restoreBackupManager = std::make_unique<CRestoreBackupManager>(
        std::make_shared<CAppRestoreBackupManagerHost>(*this));
    RegisterProjectManager(CRestoreBackupManager::kProjectType,
                           std::make_shared<CRestoreProjectManager>(*m_restoreBackupManager));
}
