#pragma once
// The callbacks of the modified copy and of writing a project disc after disc: reading the
// source disc into the project, the caching of the copy in an image and the preparation of
// each next disc. The project manager is the open project's. GUI thread only.

#include "kelvad/mainwnd/DefaultPageCallback.h"

class CKelvadApp;

// The source page: entering it starts with a fresh project; leaving it forwards reads the
// source disc into the project (with its progress over the main window) and prepares the
// write; going back asks and starts a new project.
class CInitModifiedCopyCallback : public CDefaultPageCallback {
public:
    explicit CInitModifiedCopyCallback(CKelvadApp& app) : m_app(app) {}

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    bool CanLeavePage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;

private:
    bool ReadSource(CMainDlg& main);

    CKelvadApp& m_app;
};

// The page that caches the copy in an image file before it is written.
class CCachingModifiedCopyCallback : public CDefaultPageCallback {
public:
    explicit CCachingModifiedCopyCallback(CKelvadApp& app) : m_app(app) {}

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    bool CanLeavePage(CMainDlg& main, bool forward) override;
    int GetTitlebarMode(CMainDlg&) override { return 2; }

private:
    CKelvadApp& m_app;
};

// The insert page of the next disc: leaving it forwards prepares the project for writing.
class CInsertNextDiscCallback : public CDefaultPageCallback {
public:
    explicit CInsertNextDiscCallback(CKelvadApp& app) : m_app(app) {}

    bool CanLeavePage(CMainDlg& main, bool forward) override;
    int GetTitlebarMode(CMainDlg&) override { return 2; }

private:
    CKelvadApp& m_app;
};
