#include "kelvad/mainwnd/StartProjectCallback.h"

#include "kelvad/mainwnd/ProjectCallbackSteps.h"

bool CStartProjectPageCallback::OnEnterPage(CMainDlg&, bool) {
    callbacks::createEngineProject(m_app);
    return true;
}

bool CStartProjectPageCallback::CanLeavePage(CMainDlg&, bool forward) {
    return callbacks::confirmOnBack(m_app, m_confirm, forward);
}

void CStartProjectPageCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    callbacks::newProjectOnBack(m_app, forward);
}
