/*
 * Moves the backup or disc spanning manager through its stages as wizard pages are entered and
 * left. Preparation is requested by setting stage 2 and judged by reading the stage back; only
 * when it reads 2 does the manager's pair become the application's. The spanning callback also
 * keeps the application's own pair, so that leaving backwards can undo the swap.
 */
#include "kelvad/mainwnd/PrepareCallbacks.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/DiscImageSwitcher.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/mainwnd/ProjectCallbackSteps.h"

using callbacks::setStage;
using callbacks::showPrepareFailed;
using callbacks::stageOf;
using callbacks::usePair;

// -- Backup --

bool CPrepareBackupProjectCallback::OnEnterPage(CMainDlg&, bool) {
    setStage(m_app.GetBackupManager(), 7);
    return true;
}

bool CPrepareBackupProjectCallback::CanLeavePage(CMainDlg&, bool forward) {
    if (forward) {
        const std::shared_ptr<IProjectManager> manager = m_app.GetBackupManager();
        const int stage = stageOf(manager);
        // A missing manager reads stage 0 as well, and setStage then does nothing. Later stages
        // are left alone.
        if (stage == 0 || stage == 1) {
            setStage(manager, 7);
        }
    }
    return true;
}

int CPrepareBackupProjectCallback::GetTitlebarMode(CMainDlg&) {
    const int stage = stageOf(m_app.GetBackupManager());
    if ((stage >= 2 && stage <= 6) || stage == 8 || stage == 9) {
        return 2;
    }
    return stage == 7 ? 1 : 0;
}

bool CPrepareDiscBackupProjectCallback::OnEnterPage(CMainDlg&, bool) {
    const std::shared_ptr<IProjectManager> manager = m_app.GetBackupManager();
    if (m_app.IsWritingWithoutDisc() || stageOf(manager) == 2) {
        return true;
    }
    const int stage = stageOf(manager);
    // Stages 7 and 9 go straight to 2; from stage 4, for example, the manager passes through 7
    // first.
    if (stage != 7 && stage != 9) {
        setStage(manager, 7);
    }
    setStage(manager, 2);
    // A missing manager still reads 0 here, so it ends in the message too.
    if (stageOf(manager) != 2) {
        showPrepareFailed(m_app, u"CBackupProjectPageCallback.NextBurnProjectFailed");
        return false;
    }
    m_app.SetCurrentDrive({});
    usePair(m_app, manager);
    return true;
}

// -- Disc spanning --

bool CPrepareDiscSpanningProjectCallback::OnEnterPage(CMainDlg&, bool forward) {
    const std::shared_ptr<IProjectManager> manager = m_app.GetDiscSpanningManager();
    // Returning early at stage 2 also keeps the saved pair from being overwritten after the swap.
    if (m_app.IsWritingWithoutDisc() || stageOf(manager) == 2) {
        return true;
    }
    if (stageOf(manager) != 1) {
        setStage(manager, 1);
    }
    setStage(manager, 2);
    if (stageOf(manager) != 2) {
        showPrepareFailed(m_app, u"CPrepareDiscSpanningProjectCallback.NextBurnProjectFailed");
        return false;
    }
    // Must run before usePair, which replaces the pair read here.
    if (forward) {
        const SProjectState& state = m_app.GetProjectState();
        m_savedProject = state.engineProject;
        m_savedCreator = state.imageCreator;
    }
    m_app.SetCurrentDrive({});
    usePair(m_app, manager);
    if (forward && manager) {
        manager->SetSavedReference(m_savedProject);
    }
    return true;
}

int CPrepareDiscSpanningProjectCallback::GetNextPageIndex(CMainDlg& main, bool) {
    auto* const choice = dynamic_cast<IImageTargetChoice*>(main.GetCurrentPage());
    // From page 3 this gives 5, skipping page 4.
    return choice && choice->IsImageTargetChosen() ? -1 : main.GetCurrentPageIndex() + 2;
}

void CPrepareDiscSpanningProjectCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    if (forward || !m_savedProject || !m_savedCreator) {
        return;
    }
    m_app.SetCurrentDrive({});
    m_app.UseProjectAndImageCreator(*this);
    if (const std::shared_ptr<IProjectManager> manager = m_app.GetDiscSpanningManager()) {
        manager->SetSavedReference({});
    }
    // Cleared only after the hand-back, whose provider getters return these members; a second
    // backward leave then does nothing.
    m_savedProject = {};
    m_savedCreator = {};
}
