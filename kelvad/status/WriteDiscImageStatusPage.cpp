/*
 * Adapts the write page to a single caching step by overriding its texts, layout, buttons and
 * ending. The overrides work on the state flags inherited from CWriteStatusDlg, and
 * UpdateStepTexts derives layout, title and status line from them. When the step ends, OnWriteDone
 * settles the flags, reports a failure if there was one, and then renews texts and buttons before
 * EndOperation. The wording and the failure rules come from the cachingpage functions.
 */
#include "kelvad/status/WriteDiscImageStatusPage.h"

#include <wx/statbox.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/status/WriteDiscImageStatusRules.h"
#include "kelvad/taskmenu/MenuBarStatic.h"
#include "kelvad/textviews/LogView.h"
#include "wxutil/WxText.h"

namespace {

wxString lookedUp(const writestatus::SText& text) {
    wxString result;
    wxutil::lookupWxText(result, vanto::String(text.key), vanto::String(text.english));
    return result;
}

}  // namespace

CWriteDiscImageStatusPage::CWriteDiscImageStatusPage(CKelvadApp& app, status::TickClock clock)
    : CWriteStatusDlg(app, 1004, std::move(clock)) {}

// The base page activates first; if it refuses, nothing more is done. The help topic is set after
// it, and only for the modified copy.
bool CWriteDiscImageStatusPage::OnActivatePage(bool forward) {
    if (!CWriteStatusDlg::OnActivatePage(forward)) {
        return false;
    }
    if (App().GetCurrentProjectType() == writestatus::type::kModifiedCopy) {
        if (CMainDlg* const host = GetHost()) {
            host->SetHelpTopic("#130410");
        }
    }
    return true;
}

bool CWriteDiscImageStatusPage::GetNextButtonCaption(wxString&, int) {
    return false;
}

void CWriteDiscImageStatusPage::UpdateStepTexts() {
    StopAnimation();
    // Renews the busy and idle flags before title and status text are chosen.
    UpdateLayout();
    SetPageTitle(lookedUp(cachingpage::pageTitle(m_writing)));
    const writestatus::SText status = cachingpage::statusText(State(), m_showAnalysisStart);
    // With no text for the current state the line keeps what it showed.
    if (!status.empty()) {
        GetStatusLine()->SetLabel(Text(status.key, status.english));
    }
    StartAnimation();
}

// Preparing counts as busy but not as progress: with m_preparing alone set, m_busy is true while
// m_progressShown and m_idle are false. The controls do not depend on these flags; the same ones
// are shown and hidden each time.
void CWriteDiscImageStatusPage::UpdateLayout() {
    m_progressShown = m_writing || m_verifying || m_erasing;
    m_busy = m_writing || m_verifying || m_preparing || m_erasing;
    m_idle = !m_busy;
    // The casts give the braced list one element type, which the loop needs to deduce it.
    for (wxWindow* const shown :
         {static_cast<wxWindow*>(GetLogFrame()), static_cast<wxWindow*>(GetStatusLog()),
          static_cast<wxWindow*>(GetProgressFrame()), static_cast<wxWindow*>(GetProgressBar())}) {
        shown->Show();
    }
    for (wxWindow* const hidden :
         {static_cast<wxWindow*>(GetNextStepGroup()), GetNextStepFrame(),
          static_cast<wxWindow*>(GetNextStepMenuBar()), static_cast<wxWindow*>(GetBufferFrame()),
          static_cast<wxWindow*>(GetBufferBar()), static_cast<wxWindow*>(GetPhaseFrame()),
          static_cast<wxWindow*>(GetPhaseBar())}) {
        hidden->Hide();
    }
    m_nextStepsVisible = false;
}

// The order matters: m_writing must be false before UpdateStepTexts, which picks the title by it,
// and m_succeeded must be set before SetStopButton, which enables Next by it.
void CWriteDiscImageStatusPage::OnWriteDone(bool success) {
    CFeedback_Impl& feedback = Feedback();
    if (CMainDlg* const host = GetHost()) {
        host->SetStandbyBlocked(false);
    }
    feedback.SetAnswerA(false);
    m_writing = false;
    m_writeSucceeded = success;
    ReleaseChosenDrive();
    if (success) {
        GetStatusLog()->AddLine(Text(u"VORX.caching_completed", u"Caching completed."));
        m_succeeded = true;
    } else {
        m_succeeded = false;
        ReportWriteFailure();
    }
    UpdateStepTexts();
    SetStopButton(false);
    EndOperation();
}

// The hint and the last error text are gathered before ResetErrors clears the errors at the end.
// The problem guide, where failure() asks for one, comes before the message box; an abort by the
// user gets neither guide nor error text.
void CWriteDiscImageStatusPage::ReportWriteFailure() {
    const wxString hint = ProblemHint(true);
    CFeedback_Impl& feedback = Feedback();
    CReportErrorHandle entry = feedback.GetSessionReport();
    entry.MarkFatal();
    const cachingpage::SFailure failure = cachingpage::failure(feedback.HasError());
    if (failure.showGuide) {
        App().ShowProblemGuide();
    }
    wxString text = Text(failure.text.key, failure.text.english);
    if (failure.appendErrorAndHint) {
        text += "\n\n";
        text += wxutil::toWxString(vanto::String::copyOf(feedback.GetLastErrorText().c_str()));
        text += hint;
    }
    Show(text, failure.style);
    m_aborted = false;
    feedback.ResetErrors();
    feedback.ClearDiscChangedFlag();
}

// While running, Exit serves as the Stop button and is the one button left enabled of Exit, Back
// and Next. Afterwards Back and Next are visible, and Next is enabled only if m_succeeded is set.
void CWriteDiscImageStatusPage::SetStopButton(bool running) {
    CMainDlg* const host = GetHost();
    if (host == nullptr) {
        return;
    }
    if (running) {
        host->SetVisibleButtons(wizard::kExit | wizard::kBack);
        host->EnableMenu(false);
        host->EnableButton(wizard::kBack, false);
        host->EnableButton(wizard::kNext, false);
        host->EnableButton(wizard::kExit, true);
        host->SetButtonFlags(wizard::kExit, true);
        SetButtonText(wizard::kExit, Text(u"CWriteStatusDlg.StopButton", u"S&top"));
        host->UpdateButtons();
        return;
    }
    host->SetVisibleButtons(wizard::kBack | wizard::kNext);
    host->EnableMenu(true);
    host->EnableButton(wizard::kBack, true);
    host->EnableButton(wizard::kNext, m_succeeded);
    host->SetButtonFlags(wizard::kExit, false);
    // Empty texts take away the Stop caption set for the run.
    for (const int button : {wizard::kNext, wizard::kBack, wizard::kExit, wizard::kHelp}) {
        SetButtonText(button, wxString());
    }
    host->UpdateButtons();
}

void CWriteDiscImageStatusPage::EndOperation() {
    GetProgressBar()->StopAnimation();
    SetPageTitle(wxString());
    m_writing = false;
    ClearNextStepMenus();
    // Runs after m_writing is cleared, so it replaces the blank title with the one for a finished
    // step.
    UpdateStepTexts();
}
