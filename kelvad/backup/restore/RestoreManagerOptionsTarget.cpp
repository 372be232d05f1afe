/*
 * Forwards the options page's calls unchanged to the restore manager it refers to, which must
 * outlive it.
 */
#include "kelvad/backup/restore/RestoreManagerOptionsTarget.h"

#include "kelvad/backup/RestoreBackupManager.h"

bool CRestoreManagerOptionsTarget::CanRestoreToOriginalLocation() const {
    return m_manager.CanRestoreToOriginalLocation();
}

void CRestoreManagerOptionsTarget::SetTargetFolder(const std::u16string& folder) {
    m_manager.SetTargetFolder(folder);
}
