/*
 * Prepares folder projects by setting their manager to stage 2, and makes the manager's pair the
 * application's unless the stage then reads as failed. Going back sets stage 1, from which the
 * next entry prepares again. The switchers do the same, but only while the current page is their
 * first index. The disc-image callback relies on the application's own preparation instead.
 */
#include "kelvad/mainwnd/VideoCallbacks.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/VideoFolderManager.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/ProjectCallbackSteps.h"
#include "wxutil/WxText.h"

namespace {

// The stage a folder project reads when its folder cannot be prepared.
constexpr int kStagePrepareFailed = 6;

bool prepareVideoTS(CKelvadApp& app) {
    const std::shared_ptr<IProjectManager> manager = app.GetVideoTSManager();
    callbacks::setStage(manager, 2);
    // Only the failure stage counts as failure. A missing manager reads 0, so it passes, and
    // usePair then does nothing.
    if (callbacks::stageOf(manager) != kStagePrepareFailed) {
        callbacks::usePair(app, manager);
        return true;
    }
    wxString text;
    wxutil::lookupWxText(text, u"CCreateVideoTSPageCallback.PrepareFailed",
                         u"The folder '%PATH%' doesn't contain valid DVD-Video files.");
    // The manager cannot be null here, because a null one never reads the failure stage.
    text.Replace("%PATH%", wxString::FromUTF8(manager->GetLocationText()));
    // The manager names what made the build fail (a file it could not add).
    if (const auto* const folder = dynamic_cast<const IVideoFolderManager*>(manager.get())) {
        // The cast yields null for a manager without this interface; the message then goes out
        // without a reason.
        if (const std::u16string reason = folder->GetBuildError(); !reason.empty()) {
            text << "\n\n" << wxutil::toWxString(vanto::String::copyOf(reason.c_str()));
        }
    }
    app.ShowMessageNoCaption(text, CKelvadApp::kMbOk);
    return false;
}

bool prepareBdmv(CKelvadApp& app) {
    const std::shared_ptr<IProjectManager> manager = app.GetBdmvManager();
    callbacks::setStage(manager, 2);
    if (callbacks::stageOf(manager) == kStagePrepareFailed) {
        // Returns before usePair, so after a failure the application keeps the pair it had.
        return false;
    }
    callbacks::usePair(app, manager);
    return true;
}

}  // namespace

bool CCreateVideoTSPageCallback::OnEnterPage(CMainDlg&, bool) {
    return prepareVideoTS(m_app);
}

void CCreateVideoTSPageCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    if (!forward) {
        callbacks::setStage(m_app.GetVideoTSManager(), 1);
    }
}

bool CCreateBdmvPageCallback::OnEnterPage(CMainDlg&, bool) {
    return prepareBdmv(m_app);
}

void CCreateBdmvPageCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    if (!forward) {
        callbacks::setStage(m_app.GetBdmvManager(), 1);
    }
}

bool CCreateDiscImagePageCallback::OnEnterPage(CMainDlg&, bool) {
    m_app.ResetDriveState();
    // The drive state is reset first; the result of the preparation decides whether the page is
    // entered.
    return m_app.PrepareDiscImageProject();
}

void CCreateDiscImagePageCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    if (!forward) {
        m_app.ResetDriveState();
    }
}

bool CDiscImageSwVideoTSPageCallback::OnEnterPage(CMainDlg& main, bool) {
    // Off the first index the left side is already true, so nothing is prepared: with a first
    // index of 2, page 3 is entered directly.
    return main.GetCurrentPageIndex() != GetFirstIndex() || prepareVideoTS(m_app);
}

void CDiscImageSwVideoTSPageCallback::OnLeftPage(CMainDlg& main, int, bool forward) {
    // Compares the main window's current index, not the index of the page left, which is ignored.
    if (!forward && main.GetCurrentPageIndex() == GetFirstIndex()) {
        callbacks::setStage(m_app.GetVideoTSManager(), 1);
    }
}

bool CDiscImageSwBDMVPageCallback::OnEnterPage(CMainDlg& main, bool) {
    return main.GetCurrentPageIndex() != GetFirstIndex() || prepareBdmv(m_app);
}

void CDiscImageSwBDMVPageCallback::OnLeftPage(CMainDlg& main, int, bool forward) {
    // The same test as for VIDEO_TS: both the direction and the current index must match before
    // the stage goes back.
    if (!forward && main.GetCurrentPageIndex() == GetFirstIndex()) {
        callbacks::setStage(m_app.GetBdmvManager(), 1);
    }
}
