#pragma once
// The callbacks that prepare a backup or a disc spanning for writing: the backup's options and
// insert pages and the spanning's options page, which make the manager's project the one
// written and hand the application's own back on the way back. GUI thread only.

#include "kelvad/app/ProjectManagers.h"
#include "kelvad/mainwnd/DefaultPageCallback.h"

class CKelvadApp;

// The backup's options page.
class CPrepareBackupProjectCallback : public CDefaultPageCallback {
public:
    explicit CPrepareBackupProjectCallback(CKelvadApp& app) : m_app(app) {}

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    bool CanLeavePage(CMainDlg& main, bool forward) override;
    // The write step from the preparation stages on, the settings step at stage 7.
    int GetTitlebarMode(CMainDlg& main) override;

private:
    CKelvadApp& m_app;
};

// The backup's insert page: entering it prepares the backup for writing.
class CPrepareDiscBackupProjectCallback : public CDefaultPageCallback {
public:
    explicit CPrepareDiscBackupProjectCallback(CKelvadApp& app) : m_app(app) {}

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    int GetTitlebarMode(CMainDlg&) override { return 1; }

private:
    CKelvadApp& m_app;
};

// The spanning's options page: entering it prepares the spanning for writing and makes its
// project the application's (the application's own is kept here on the way forward and given
// back when the page is left backwards).
class CPrepareDiscSpanningProjectCallback : public CDefaultPageCallback,
                                            public IProjectAndDiscImageCreatorProvider {
public:
    explicit CPrepareDiscSpanningProjectCallback(CKelvadApp& app) : m_app(app) {}

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;
    // The page after the insert page is the target of disc archive files: Next passes it
    // unless the insert page chose them.
    int GetNextPageIndex(CMainDlg& main, bool peek) override;
    int GetTitlebarMode(CMainDlg&) override { return 2; }

    // The saved project and creator.
    vorx::Ref<vorx::IProject> GetProject() override { return m_savedProject; }
    vorx::Ref<vorx::IInterface> GetDiscImageCreator() override { return m_savedCreator; }

private:
    CKelvadApp& m_app;
    vorx::Ref<vorx::IProject> m_savedProject;
    vorx::Ref<vorx::IInterface> m_savedCreator;
};
