#pragma once
// The callbacks of a flow's first page that may ask, on the way back, before the project's
// changes go (when the flow says so), and the plain one among them: entering it makes sure there
// is an engine project; going back from it starts a new project, which returns to the start
// page. GUI thread only.

#include "kelvad/mainwnd/DefaultPageCallback.h"

class CKelvadApp;

class CConfirmOnBackCallback : public CDefaultPageCallback {
public:
    // confirm: ask before the changes are discarded on the way back.
    CConfirmOnBackCallback(CKelvadApp& app, bool confirm) : m_app(app), m_confirm(confirm) {}

    bool CanLeavePage(CMainDlg& main, bool forward) override;

protected:
    CKelvadApp& m_app;
    const bool m_confirm;
};

class CStartProjectPageCallback : public CConfirmOnBackCallback {
public:
    using CConfirmOnBackCallback::CConfirmOnBackCallback;

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;
};
