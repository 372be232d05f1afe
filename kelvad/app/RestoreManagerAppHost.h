#pragma once
// The application's side of the restore manager: the engine's manager, whose message sink
// receives the restore's error reports, and the session report. GUI thread.

#include "kelvad/backup/RestoreBackupManagerHost.h"

class CKelvadApp;

class CAppRestoreBackupManagerHost final : public IRestoreBackupManagerHost {
public:
    explicit CAppRestoreBackupManagerHost(CKelvadApp& app) : m_app(app) {}

    vorx::Ref<vorx::IManager> GetEngineManager() override;
    CSessionReport* GetSessionReport() override;
    std::u16string Localized(const std::u16string& key, const std::u16string& english) override;

private:
    CKelvadApp& m_app;
};
