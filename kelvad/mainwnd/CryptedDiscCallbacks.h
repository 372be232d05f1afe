#pragma once
// The callbacks of the encrypted disc's password and insert-and-options pages: the password
// page's preparation steps, and the preparation for writing that makes the encrypted-disc
// manager's project the application's for the write (the syncer gives the application's own
// back on the way back). GUI thread only.

#include <memory>

#include "kelvad/app/PageParts.h"
#include "kelvad/mainwnd/DefaultPageCallback.h"

class CKelvadApp;

class CCryptedDiscInsertAndOptionsDlgCallback : public CDefaultPageCallback,
                                                public IProjectAndDiscImageSyncerUser {
public:
    explicit CCryptedDiscInsertAndOptionsDlgCallback(CKelvadApp& app) : m_app(app) {}

    // The syncer the add-files page made; it starts empty.
    void SetSyncer(std::shared_ptr<IProjectAndDiscImageSyncer> syncer) override;

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;
    int GetTitlebarMode(CMainDlg&) override { return 1; }

private:
    CKelvadApp& m_app;
    std::shared_ptr<IProjectAndDiscImageSyncer> m_syncer;
};

class CCryptedDiscPasswordDlgCallback : public CDefaultPageCallback {
public:
    explicit CCryptedDiscPasswordDlgCallback(CKelvadApp& app) : m_app(app) {}

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    bool CanLeavePage(CMainDlg& main, bool forward) override;
    int GetTitlebarMode(CMainDlg&) override { return 1; }

private:
    CKelvadApp& m_app;
};
