#pragma once
// The application's side of the backup manager: the program's profile and texts, the write
// flow's folder switch, the current drive and disc type, the engine binding's objects and
// entry points, the record of finished backups, the session report and the suite's temporary
// folder. GUI thread, except the profile integers and the largest file size, which the folder
// write also asks on the status page's worker.

#include "kelvad/backup/BackupManagerHost.h"

class CKelvadApp;

class CAppBackupManagerHost final : public IBackupManagerHost {
public:
    explicit CAppBackupManagerHost(CKelvadApp& app) : m_app(app) {}

    std::int32_t GetProfileInt(const std::u16string& section, const std::u16string& key,
                               std::int32_t defaultValue) override;
    void SetWritingToFolder(bool toFolder) override;
    std::u16string GetCurrentDrivePath() override;
    std::int32_t GetCurrentDiscType() override;
    std::int64_t GetMaximumDiscCapacity(std::int32_t discType) override;
    std::int64_t GetMaximumFileSize(const std::u16string& path) override;
    vorx::Ref<vorx::IManager> GetEngineManager() override;
    vorx::Ref<vorx::IMessageSink> GetStatusDevice() override;
    std::u16string GetEngineWorkingFolder() override;
    void PrepareEngineWriter() override;
    vorx::Ref<vorx::IProject> CreateDataProject() override;
    vorx::Ref<vorx::IInterface> CreateDiscImageCreator(vorx::IProject& project) override;
    void SetVolumeName(vorx::IProject& project, const std::u16string& name) override;
    CBackupMetaInfoStore* GetBackupMetaInfoStore() override;
    CSessionReport* GetSessionReport() override;
    std::u16string GetSuiteTemporaryFolder() override;
    std::u16string FormatByteSize(std::int64_t bytes) override;
    std::u16string Localized(const std::u16string& key, const std::u16string& english) override;

private:
    CKelvadApp& m_app;
};
