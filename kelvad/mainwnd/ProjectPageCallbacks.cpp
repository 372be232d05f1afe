/*
 * Starts, continues or fills the project when a flow's first page is entered, and discards or
 * recreates it when the page is left backwards. Leaving forwards matters only to the disc spanning
 * and encrypted disc callbacks, which bring their manager to stage 1.
 */
#include "kelvad/mainwnd/ProjectPageCallbacks.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/ProjectCallbackSteps.h"

using callbacks::newProjectOnBack;

// -- Continuing a disc --

bool CContinueProjectPageCallback::OnEnterPage(CMainDlg&, bool) {
    if (m_app.IsContinueRequested()) {
        m_app.ContinueDiscProject(true);
    }
    return true;
}

void CContinueProjectPageCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    if (!forward) {
        m_app.RecreateEngineProject();
    }
}

// Replaces the inherited handler without calling it, so no new-project command is sent on the way
// back.
void CContinueEmptyProjectPageCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    if (!forward) {
        m_app.SwitchToStartCallbacks();
        m_app.RecreateEngineProject();
    }
}

// -- Projects with a document manager --

bool CInitDocumentManagerCallback::OnEnterPage(CMainDlg& main, bool) {
    callbacks::initDocumentManager(m_app, main);
    return true;
}

void CInitDocumentManagerCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    newProjectOnBack(m_app, forward);
}

bool CStartDiscSpanningProjectPageCallback::CanLeavePage(CMainDlg& main, bool forward) {
    // Only the way back goes through the inherited check; forwards, the stage is set before the
    // page is left and leaving is allowed.
    if (!forward) {
        return CInitDocumentManagerCallback::CanLeavePage(main, forward);
    }
    const std::shared_ptr<IProjectManager> manager = m_app.GetDiscSpanningManager();
    if (callbacks::stageOf(manager) != 1) {
        callbacks::setStage(manager, 1);
    }
    return true;
}

void CCryptedDiscInitDocumentManagerCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    if (!forward) {
        newProjectOnBack(m_app, forward);
        return;
    }
    // Unlike the spanning, this happens after the page was left, so it cannot hold the page back.
    const std::shared_ptr<IProjectManager> manager = m_app.GetEncryptedDiscManager();
    if (callbacks::stageOf(manager) != 1) {
        callbacks::setStage(manager, 1);
    }
}

// Replaces the inherited entry, so the document manager neither loads nor starts a project here.
bool CInitRestoreProjectCallback::OnEnterPage(CMainDlg&, bool) {
    callbacks::createEngineProject(m_app);
    const std::string file = m_app.GetArchivePath().toUTF8().toStdString();
    if (!file.empty()) {
        if (const std::shared_ptr<IProjectManager> restore = m_app.GetProjectManager()) {
            restore->AddSource(file);
        }
        // Cleared even without a manager to take it; entering again does not add the same source
        // twice.
        m_app.ClearArchivePath();
    }
    return true;
}
