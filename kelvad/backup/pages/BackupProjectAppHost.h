#pragma once
// The backup project page's host in the program: the application's backup manager.

#include "kelvad/backup/pages/BackupProjectHost.h"

class CBackupManager;
class CKelvadApp;

// Every call goes to the backup manager registered under the backup's project type at that
// moment; without one the state is 0, events do nothing and there are no rules. The
// application outlives the host. GUI thread; what the manager raises passes to the caller.
class CAppBackupProjectHost final : public IBackupProjectHost {
public:
    explicit CAppBackupProjectHost(CKelvadApp& app) : m_app(app) {}

    int GetState() override;
    void HandleEvent(int event) override;
    vanto::P<bckprj::IIncExcListGenerator> GetRuleList() override;
    int GetUserRuleInsertIndex() override;
    CBackupRules* GetRules() override;

private:
    CBackupManager* Manager() const;

    CKelvadApp& m_app;
};
