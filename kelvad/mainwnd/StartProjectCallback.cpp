#include "kelvad/mainwnd/StartProjectCallback.h"

#include "kelvad/app/AppMessages.h"
#include "kelvad/app/KelvadApp.h"

bool CStartProjectPageCallback::OnEnterPage(CMainDlg&, bool) {
    if (!m_app.GetEngineProject()) {
        m_app.CreateEngineProject();
    }
    return true;
}

bool CStartProjectPageCallback::CanLeavePage(CMainDlg&, bool forward) {
    return forward || !m_confirm || m_app.ConfirmNewProject();
}

void CStartProjectPageCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    if (!forward) {
        // One new-project command at a time: a second one while it is pending is dropped.
        m_app.PreviewMainCommand(kAppCmdNewProject, 0);
    }
}
