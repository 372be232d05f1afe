#pragma once
// The callbacks of a flow's first page that start its project: continuing a disc, a project
// with a document manager (loaded from the project file given at start, else new), the disc
// spanning, encrypted disc and restore projects. Going back from them asks before the project's
// changes go where the flow says so. GUI thread only.

#include "kelvad/mainwnd/StartProjectCallback.h"

class CKelvadApp;

// The first page of a flow that continues a disc: entering it imports the disc's contents;
// going back makes the engine project again.
class CContinueProjectPageCallback : public CConfirmOnBackCallback {
public:
    using CConfirmOnBackCallback::CConfirmOnBackCallback;

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;
};

// The first page of a continue flow whose disc turned out empty: going back makes the flow one
// of a new disc and the engine project again.
class CContinueEmptyProjectPageCallback : public CStartProjectPageCallback {
public:
    using CStartProjectPageCallback::CStartProjectPageCallback;

    void OnLeftPage(CMainDlg& main, int left, bool forward) override;
};

// The first page of a project with a document manager (the backup): entering it starts the
// manager's project; going back asks and starts a new project.
class CInitDocumentManagerCallback : public CConfirmOnBackCallback {
public:
    explicit CInitDocumentManagerCallback(CKelvadApp& app, bool confirm = true)
        : CConfirmOnBackCallback(app, confirm) {}

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;
};

// The disc spanning's first page: as the document manager's, and leaving it forwards starts
// the spanning manager's project.
class CStartDiscSpanningProjectPageCallback : public CInitDocumentManagerCallback {
public:
    using CInitDocumentManagerCallback::CInitDocumentManagerCallback;

    bool CanLeavePage(CMainDlg& main, bool forward) override;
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
