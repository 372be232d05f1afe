#pragma once
// The callback of the VIDEO_TS folder page: before Next leaves the page it checks the folder the
// page shows. An error keeps the page with a message box; a warning asks the user whether to go
// on. GUI thread only.

#include <memory>

#include "kelvad/mainwnd/DefaultPageCallback.h"
#include "kelvad/taskpages/VideoTSFolderChecker.h"

class CKelvadApp;

class CVideoTSPageCallback final : public CDefaultPageCallback {
public:
    // The checker reads through the application's engine and reports to its run report.
    explicit CVideoTSPageCallback(CKelvadApp& app);
    // The same with a checker of the caller's (tests).
    CVideoTSPageCallback(CKelvadApp& app, std::unique_ptr<CVideoTSFolderChecker> checker);

    // Checks the folder of the current page (a VIDEO_TS folder page; any other page passes).
    bool CanGoNext(CMainDlg& main) override;
    CVideoTSFolderChecker& GetChecker() { return *m_checker; }

private:
    CKelvadApp& m_app;
    std::unique_ptr<CVideoTSFolderChecker> m_checker;
};
