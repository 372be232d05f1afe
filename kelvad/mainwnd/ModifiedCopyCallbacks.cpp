/*
 * Moves the open project's manager through numbered stages as wizard pages are entered and left.
 * Where failure matters, a step asks for a stage and reads it back, and the page may be left only
 * when the manager arrived there. Whether an image is being written is a flag on the application:
 * the caching page sets it and the insert page reads it.
 */
#include "kelvad/mainwnd/ModifiedCopyCallbacks.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/PopulateFeedback.h"
#include "kelvad/mainwnd/ProjectCallbackSteps.h"
#include "wxutil/WxText.h"

using callbacks::setStage;
using callbacks::stageOf;
using callbacks::usePair;

// The direction is ignored, so coming back to this page also resets the stage and releases the
// project objects made before.
bool CInitModifiedCopyCallback::OnEnterPage(CMainDlg&, bool) {
    const std::shared_ptr<IProjectManager> manager = m_app.GetProjectManager();
    setStage(manager, 0);
    usePair(m_app, manager);
    m_app.SetModified(false);
    m_app.ResetDriveState();
    m_app.ReleaseProjectObjects(true);
    return true;
}

// False means either that the manager cannot read discs or that the reading failed; the caller
// keeps the page in both cases.
bool CInitModifiedCopyCallback::ReadSource(CMainDlg& main) {
    auto* const reader = dynamic_cast<IDiscContentReader*>(m_app.GetProjectManager().get());
    if (!reader) {
        return false;
    }
    const auto feedback =
        vorx::Ref<CFolderPopulateFeedback>::adopt(new CFolderPopulateFeedback(&main));
    const vorx::Ref<vorx::IDrive> source = m_app.GetSourceDrive();
    return reader->ReadDiscContent(source.get(), *feedback);
}

bool CInitModifiedCopyCallback::CanLeavePage(CMainDlg& main, bool forward) {
    if (!forward) {
        return true;
    }
    if (!ReadSource(main)) {
        return false;
    }
    const std::shared_ptr<IProjectManager> manager = m_app.GetProjectManager();
    setStage(manager, 1);
    // The stage read back is the test of success, so the write volume is created only for a
    // project that reached stage 1.
    if (stageOf(manager) == 1) {
        usePair(m_app, manager);
        m_app.CreateWriteVolume(0);
        m_app.PrepareDataWrite();
        return true;
    }
    wxString text;
    wxutil::lookupWxText(text, u"CInitializeModifiedCopyProject.ProjectNotArranged",
                         u"An error occurred and files and folders could not be read from the "
                         u"source.");
    m_app.ShowMessageNoCaption(text, CKelvadApp::kMbOk);
    return false;
}

void CInitModifiedCopyCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    callbacks::newProjectOnBack(m_app, forward);
}

bool CCachingModifiedCopyCallback::OnEnterPage(CMainDlg&, bool) {
    m_app.SetWritingToImage(true);
    setStage(m_app.GetProjectManager(), 7);
    return true;
}

bool CCachingModifiedCopyCallback::CanLeavePage(CMainDlg&, bool forward) {
    if (forward) {
        m_app.SetWritingToImage(false);
    }
    return true;
}

bool CInsertNextDiscCallback::CanLeavePage(CMainDlg&, bool forward) {
    // Writing without a disc needs no preparation here, unless an image is being written: that
    // case still goes through stage 2.
    if (!forward || (m_app.IsWritingWithoutDisc() && !m_app.IsWritingToImage())) {
        return true;
    }
    const std::shared_ptr<IProjectManager> manager = m_app.GetProjectManager();
    setStage(manager, 2);
    if (stageOf(manager) == 2) {
        usePair(m_app, manager);
        return true;
    }
    callbacks::showPrepareFailed(m_app, u"CFirstInsertDiscCallback.InsertDiscFailed");
    return false;
}
