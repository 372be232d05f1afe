#pragma once
// The options page's questions answered by a restore manager: whether the items of the index
// read have their original location here, and the target folder handed on. GUI thread.

#include "kelvad/backup/restore/RestoreOptionsTarget.h"

class CRestoreBackupManager;

class CRestoreManagerOptionsTarget : public IRestoreOptionsTarget {
public:
    explicit CRestoreManagerOptionsTarget(CRestoreBackupManager& manager) : m_manager(manager) {}

    bool CanRestoreToOriginalLocation() const override;
    void SetTargetFolder(const std::u16string& folder) override;

private:
    CRestoreBackupManager& m_manager;
};
