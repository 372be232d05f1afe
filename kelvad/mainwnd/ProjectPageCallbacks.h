#pragma once
// The callbacks of a flow's first page that start its project: continuing a disc, a project
// with a document manager (loaded from the project file given at start, else new), the disc
// spanning, encrypted disc and restore projects. Going back from them asks before the project's
// changes go where the flow says so. GUI thread only.

#include "kelvad/mainwnd/DefaultPageCallback.h"

class CKelvadApp;

// The first page of a flow that continues a disc: entering it imports the disc's contents;
// going back makes the engine project again.
class CContinueProjectPageCallback : public CDefaultPageCallback {
public:
    CContinueProjectPageCallback(CKelvadApp& app, bool confirm) : m_app(app), m_confirm(confirm) {}

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    bool CanLeavePage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;

private:
    CKelvadApp& m_app;
    const bool m_confirm;
};

// The first page of a continue flow whose disc turned out empty: going back makes the flow one
// of a new disc and the engine project again.
class CContinueEmptyProjectPageCallback : public CDefaultPageCallback {
public:
    CContinueEmptyProjectPageCallback(CKelvadApp& app, bool confirm)
        : m_app(app), m_confirm(confirm) {}

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    bool CanLeavePage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;

private:
    CKelvadApp& m_app;
    const bool m_confirm;
};

// The first page of a project with a document manager (the backup): entering it starts the
// manager's project; going back asks and starts a new project.
class CInitDocumentManagerCallback : public CDefaultPageCallback {
public:
    explicit CInitDocumentManagerCallback(CKelvadApp& app) : m_app(app) {}

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    bool CanLeavePage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;

protected:
    CKelvadApp& m_app;
};

// The disc spanning's first page: as the document manager's, and leaving it forwards starts
// the spanning manager's project.
class CStartDiscSpanningProjectPageCallback : public CInitDocumentManagerCallback {
public:
    CStartDiscSpanningProjectPageCallback(CKelvadApp& app, bool confirm)
        : CInitDocumentManagerCallback(app), m_confirm(confirm) {}

    bool CanLeavePage(CMainDlg& main, bool forward) override;

private:
    const bool m_confirm;
};

// The encrypted disc's first page: as the document manager's, and having left it forwards the
// encrypted-disc manager's project is started.
class CCryptedDiscInitDocumentManagerCallback : public CInitDocumentManagerCallback {
public:
    using CInitDocumentManagerCallback::CInitDocumentManagerCallback;

    void OnLeftPage(CMainDlg& main, int left, bool forward) override;
};

// The restore's first page: the backup file given at start becomes the restore's source.
class CInitRestoreProjectCallback : public CInitDocumentManagerCallback {
public:
    using CInitDocumentManagerCallback::CInitDocumentManagerCallback;

    bool OnEnterPage(CMainDlg& main, bool forward) override;
};
