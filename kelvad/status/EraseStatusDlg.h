#pragma once
// The status page that erases a rewritable medium, after the insert page for
// erasing (where the drive and quick erasing were chosen). On activation it
// asks for confirmation, then a worker thread calls the application's erase
// while the engine's progress arrives through the feedback sink; the worker
// posts one result. The erase cannot be stopped from the page. Every run starts
// with the sink's answers cleared, so that a stop left over from another page
// cannot end the erase; a failure shows the engine's error with the page's own
// text. The next steps lead back to the main menu or to the insert page for
// another medium.

#include <cstdint>
#include <functional>

#include "kelvad/status/SimpleStatusPage.h"
#include "vanto/core/Ptr.h"

class CAnimationFrames;

namespace erasestatusmsg {
inline constexpr std::uint32_t kEraseDone = 1244;
}  // namespace erasestatusmsg

namespace erasestatuscmd {
inline constexpr int kEraseAnother = 32804;
}  // namespace erasestatuscmd

class CEraseStatusDlg : public CSimpleStatusPage {
public:
    // The erase the worker runs on its thread (the application's by default).
    using EraseStep = std::function<bool()>;

    explicit CEraseStatusDlg(CKelvadApp& app, EraseStep erase = {},
                             std::function<std::uint32_t()> clock = {});
    ~CEraseStatusDlg() override;

    // Asks for confirmation and starts the erase; false when the user declines.
    bool OnActivatePage(bool forward) override;
    bool OnLeavePage(bool forward) override;
    // The Next caption of the page before: "Erase <medium> >"; with placeholders
    // resolved the medium's name goes when no drive is current.
    bool GetNextButtonCaption(wxString& caption, int flag) override;
    bool OnMainCommand(int command) override;
    void LoadSkinImages() override;

    bool IsConfirming() const { return m_confirming; }
    bool IsFinished() const { return m_finished; }
    bool HasSucceeded() const { return m_succeeded; }

protected:
    void OnInitDialog() override;

private:
    void LoadAnimations();
    void SelectAnimation();
    bool OnPageMessage(std::uint32_t message, std::int32_t wParam, std::int64_t lParam) override;
    void OnProgress(std::int64_t percent);
    void OnEraseDone(bool success);
    void ShowFailure();
    // The worker thread's work: the erase, nothing else (the page's windows and the
    // application's drive state stay with the GUI thread).
    bool EraseThreadProc();

    EraseStep m_erase;
    vanto::P<CAnimationFrames> m_erasing;
    vanto::P<CAnimationFrames> m_doneFrames;
    vanto::P<CAnimationFrames> m_failedFrames;
    vanto::P<CAnimationFrames> m_busy;
    bool m_confirming = true;
    bool m_finished = false;
    bool m_succeeded = false;
};
