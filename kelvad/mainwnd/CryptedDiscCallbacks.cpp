/*
 * Keeps the encrypted-disc manager's stage in step with the wizard pages. The password page sets
 * stage 7 on entry and can move it to 8 on the way forward; the insert page asks for stage 2
 * before a write that has a disc or image of its own. When it has just reached stage 2, a forward
 * move hands the manager to the syncer, and leaving that page backwards has the syncer give it
 * back.
 */
#include "kelvad/mainwnd/CryptedDiscCallbacks.h"

#include "kelvad/app/KelvadApp.h"
#include "kelvad/mainwnd/ProjectCallbackSteps.h"

using callbacks::setStage;
using callbacks::stageOf;

void CCryptedDiscInsertAndOptionsDlgCallback::SetSyncer(
    std::shared_ptr<IProjectAndDiscImageSyncer> syncer) {
    m_syncer = std::move(syncer);
    if (m_syncer) {
        m_syncer->Init();
    }
}

bool CCryptedDiscInsertAndOptionsDlgCallback::OnEnterPage(CMainDlg&, bool forward) {
    const std::shared_ptr<IProjectManager> manager = m_app.GetEncryptedDiscManager();
    // An image file of the disc gets the disc's own project as a disc does: only a write
    // without any disc of its own (a folder target) leaves the manager alone.
    const bool ownDisc = !m_app.IsWritingWithoutDisc() || m_app.IsWritingToImage();
    if (!ownDisc || stageOf(manager) == 2) {
        return true;
    }
    setStage(manager, 2);
    // The stage is read again to see whether setStage succeeded; any other value is reported, and
    // false passes over the page.
    if (stageOf(manager) != 2) {
        callbacks::showPrepareFailed(
            m_app, u"CPrepareDiscCryptedDiscProjectCallback.NextBurnProjectFailed");
        return false;
    }
    if (forward) {
        if (m_syncer) {
            m_syncer->TakeOver(*manager);
        }
    } else {
        m_app.SetCurrentDrive({});
        callbacks::usePair(m_app, manager);
    }
    return true;
}

void CCryptedDiscInsertAndOptionsDlgCallback::OnLeftPage(CMainDlg&, int, bool forward) {
    // Going forward keeps the takeover, since the write still needs the manager's project.
    if (forward || !m_syncer) {
        return;
    }
    if (const std::shared_ptr<IProjectManager> manager = m_app.GetEncryptedDiscManager()) {
        m_syncer->GiveBack(*manager);
    }
}

bool CCryptedDiscPasswordDlgCallback::OnEnterPage(CMainDlg&, bool) {
    setStage(m_app.GetEncryptedDiscManager(), 7);
    return true;
}

bool CCryptedDiscPasswordDlgCallback::CanLeavePage(CMainDlg&, bool forward) {
    if (forward) {
        const std::shared_ptr<IProjectManager> manager = m_app.GetEncryptedDiscManager();
        const int stage = stageOf(manager);
        // Only stages 0, 1 and 7 move on to 8; a manager already at 2 keeps its stage.
        if (stage == 0 || stage == 1 || stage == 7) {
            setStage(manager, 8);
        }
    }
    return true;
}
