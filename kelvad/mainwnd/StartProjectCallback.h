#pragma once
// The callback of a flow's first page: entering it makes sure there is an engine project;
// going back from it asks before the project's changes go (when the flow says so) and then
// starts a new project, which returns to the start page. GUI thread only.

#include "kelvad/mainwnd/DefaultPageCallback.h"

class CKelvadApp;

class CStartProjectPageCallback : public CDefaultPageCallback {
public:
    // confirm: ask before the changes are discarded on the way back.
    CStartProjectPageCallback(CKelvadApp& app, bool confirm) : m_app(app), m_confirm(confirm) {}

    bool OnEnterPage(CMainDlg& main, bool forward) override;
    bool CanLeavePage(CMainDlg& main, bool forward) override;
    void OnLeftPage(CMainDlg& main, int left, bool forward) override;

private:
    CKelvadApp& m_app;
    const bool m_confirm;
};
