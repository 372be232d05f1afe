#include "kelvad/app/RestoreManagerAppHost.h"

#include "kelvad/app/KelvadApp.h"

vorx::Ref<vorx::IManager> CAppRestoreBackupManagerHost::GetEngineManager() {
    return m_app.GetEngineManager();
}

CSessionReport* CAppRestoreBackupManagerHost::GetSessionReport() {
    return &m_app.GetSessionReport();
}
