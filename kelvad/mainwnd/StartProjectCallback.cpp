#include "kelvad/mainwnd/StartProjectCallback.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/ProjectCallbackSteps.h"

bool CConfirmOnBackCallback::CanLeavePage(CMainDlg&, bool forward) {
    return forward || !m_confirm || m_app.ConfirmNewProject();
}

bool CStartProjectPageCallback::OnEnterPage(CMainDlg&, bool) {
    callbacks::createEngineProject(m_app);
    return true;
}

void CStartProjectPageCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    callbacks::newProjectOnBack(m_app, forward);
}
