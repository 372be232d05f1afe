#include "kelvad/backup/pages/BackupProjectAppHost.h"

#include "kelvad/app/BackupProjectManager.h"
#include "kelvad/backup/BackupManager.h"

CBackupManager* CAppBackupProjectHost::Manager() const {
    return backupManagerOf(m_app);
}

int CAppBackupProjectHost::GetState() {
    const CBackupManager* const manager = Manager();
    return manager != nullptr ? manager->GetState() : kBackupNoRun;
}

void CAppBackupProjectHost::HandleEvent(int event) {
    if (CBackupManager* const manager = Manager()) {
        manager->HandleEvent(event);
    }
}

vanto::P<bckprj::IIncExcListGenerator> CAppBackupProjectHost::GetRuleList() {
    const CBackupManager* const manager = Manager();
    return manager != nullptr ? manager->GetRuleList() : vanto::P<bckprj::IIncExcListGenerator>();
}

int CAppBackupProjectHost::GetUserRuleInsertIndex() {
    const CBackupManager* const manager = Manager();
    return manager != nullptr ? manager->GetUserRuleInsertIndex() : 0;
}

CBackupRules* CAppBackupProjectHost::GetRules() {
    CBackupManager* const manager = Manager();
    return manager != nullptr ? &manager->GetRules() : nullptr;
}
