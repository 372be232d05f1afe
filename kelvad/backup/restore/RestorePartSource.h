#pragma once
// The restore manager as the part prompt and the source page see it: the part it asks for and
// the part check, the backup file to open, its password and the step. GUI thread.

#include <string>

#include "kelvad/backup/restore/PartSearch.h"
#include "kelvad/backup/restore/RestoreSourceOpener.h"

class CRestoreBackupManager;

class CRestorePartSource : public IRestorePartSource, public IRestoreSourceOpener {
public:
    // The manager outlives the adapter.
    explicit CRestorePartSource(CRestoreBackupManager& manager) : m_manager(manager) {}

    std::int32_t GetRequiredPart() override;
    std::u16string GetPartPath() override;
    std::int32_t GetKnownPartCount() override;
    std::int32_t PartIndexOfName(const std::u16string& name) override;
    bool IsWantedPart(const std::u16string& path, std::int32_t& reason) override;

    void SetSourcePath(const std::u16string& path) override;
    std::u16string GetSourcePath() override;
    bool Open() override;
    bool IsEncrypted() override;
    int SetPassword(const std::u16string& password) override;
    bool SetStep(int step) override;

private:
    CRestoreBackupManager& m_manager;
};
