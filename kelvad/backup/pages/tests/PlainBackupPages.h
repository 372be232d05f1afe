#pragma once
// Plain stand-ins for the backup flow's project and options pages, for tests and benchmarks
// that set the backup manager up themselves.

#include <memory>
#include <string>
#include <vector>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/PageFactory.h"
#include "kelvad/app/PageFlows.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/mainwnd/MainPage.h"

namespace backupstatustest {

class CPlainPage : public CMainPage {
public:
    bool CreatePage(wxWindow* parent) override { return Create(parent); }
};

// The backup flow's project and options pages stand in plain: the caller sets the manager up
// as they leave it (their own events would reset the run it prepared).
inline void standInForProjectAndOptionsPages(CKelvadApp& app) {
    std::vector<std::string> standIns = {"CBackupProjectPage", "CBackupOptionsPage"};
    app.GetPageFlows().IsAvailable(CBackupManager::kProjectType, &standIns);
    for (const std::string& name : standIns) {
        if (!app.GetPageFactories().hasCallback(name)) {
            app.GetPageFactories().registerPage(
                name, [](CKelvadApp&, const SPageArgs&) -> std::unique_ptr<IMainPage> {
                    return std::make_unique<CPlainPage>();
                });
        }
    }
}

}  // namespace backupstatustest
