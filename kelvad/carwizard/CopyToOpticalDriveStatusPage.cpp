/*
 * Shows the recording of an optical disc on the write status page, leaving the recording itself to
 * the base class. UpdateStepTexts refreshes the page and asks StatusTextNow for the text, which is
 * derived from the base's phase and result flags; the same call locks or unlocks the wizard's
 * menu, so it is more than a query. Activating and leaving the page attach and detach the
 * feedback's message pump.
 */
#include "kelvad/carwizard/CopyToOpticalDriveStatusPage.h"

#include <wx/statbox.h>
#include <wx/stattext.h>

#include <thread>

#include "cwz/Wizard.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/Feedback.h"
#include "kelvad/engine/feedback/ProgressCtrlEx.h"

CCarwizardCopyToOpticalDriveStatusPage::CCarwizardCopyToOpticalDriveStatusPage(
    CKelvadApp& app, status::TickClock clock)
    : TCarwizardHostedPage<CWriteStatusDlg>(app, 1004, std::move(clock)) {}

// The host is entered only when the base accepts the activation.
bool CCarwizardCopyToOpticalDriveStatusPage::OnActivatePage(bool forward) {
    Feedback().SetMessagePump(std::this_thread::get_id(), 300);
    return CWriteStatusDlg::OnActivatePage(forward) && EnterHost(forward);
}

// A refusal by the base returns before the pump is detached, so a page that stays keeps receiving
// its messages.
bool CCarwizardCopyToOpticalDriveStatusPage::OnLeavePage(bool forward) {
    if (!CWriteStatusDlg::OnLeavePage(forward)) {
        return false;
    }
    Feedback().SetMessagePump(std::thread::id(), 300);
    return LeaveHost(forward);
}

void CCarwizardCopyToOpticalDriveStatusPage::onBeforeShow() {
    if (cwz::IWizard* const wizard = getWizard()) {
        wizard->enableMenu(false);
    }
}

wxString CCarwizardCopyToOpticalDriveStatusPage::GetPageTitle() const {
    return Text(u"CCarwizardCopyToOpticalDriveStatusPage.PartOfWindowTitle",
                u"Writing Files and Folders");
}

// Later tests override earlier ones: a running write, verify or erase replaces the preparing text,
// and the result replaces them all. With no phase and no result the text is empty.
wxString CCarwizardCopyToOpticalDriveStatusPage::StatusTextNow() {
    cwz::IWizard* const wizard = getWizard();
    const auto enableMenu = [wizard](bool enable) {
        if (wizard != nullptr) {
            wizard->enableMenu(enable);
        }
    };
    wxString text;
    if (IsPreparing()) {
        enableMenu(false);
        text = Text(u"CCarwizardCopyToOpticalDriveStatusPage.Preparing", u"Preparing...");
    }
    if (IsWriting()) {
        enableMenu(false);
        text = SetWritingText();
    } else if (IsVerifying()) {
        enableMenu(false);
        text = Text(u"CWriteStatusDlg.Processing.Verifying", u"Verifying %CONTENTTYPE%...");
    } else if (IsErasing()) {
        enableMenu(false);
        text = Text(u"CWriteStatusDlg.Processing.Erasing", u"Erasing %MEDIUMTYPE%...");
    }
    const writestatus::SPageState state = State();
    // Both conditions are needed: an idle page whose operation has not ended shows no result and
    // keeps the menu as it was.
    if (state.idle() && m_operationEnded) {
        enableMenu(true);
        // Tells a bad verification from a bad recording. If state.succeeded and state.aborted are
        // false but HasWriteSucceeded() is true with an unverified check pending, the verification
        // message is chosen instead of the general error.
        const bool verificationFailed =
            HasWriteSucceeded() && state.verificationPending && !state.verified;
        if (state.succeeded && state.verified) {
            text = Text(u"CCarwizardCopyToOpticalDriveStatusPage.WriteAndVerifyDoneSuccess",
                        u"Audio files recorded and verified successfully!");
        } else if (state.succeeded) {
            text = Text(u"CCarwizardCopyToOpticalDriveStatusPage.WriteDoneSuccess",
                        u"Audio files recorded successfully!");
        } else if (state.aborted) {
            text = Text(u"CWriteStatusDlg.WriteAbortSuccess", u"Recording aborted successfully.");
        } else if (verificationFailed) {
            text = Text(u"CCarwizardCopyToOpticalDriveStatusPage.VerifyDoneFailure",
                        u"Verification of audio files failed.");
        } else {
            text = Text(u"CCarwizardCopyToOpticalDriveStatusPage.WriteDoneError",
                        u"Audio files not recorded successfully!");
        }
    }
    // The placeholders, such as %MEDIUMTYPE%, are still in the text here; expanding once at the
    // end covers every branch.
    return Expand(text);
}

// The animation is stopped first and restarted last, around the change of texts and layout. The
// phase controls must be hidden before StatusTextNow runs, as hiding them afterwards would undo
// what the writing text has just shown.
void CCarwizardCopyToOpticalDriveStatusPage::UpdateStepTexts() {
    StopAnimation();
    SetPageTitle(GetPageTitle());
    SetProgressDescription();
    UpdateLayout();
    // The writing text shows the phase bar again where the phase has one.
    if (GetPhaseBar() != nullptr) {
        GetPhaseBar()->Hide();
        GetPhaseFrame()->Hide();
    }
    const wxString text = StatusTextNow();
    if (GetStatusLine() != nullptr) {
        GetStatusLine()->SetLabel(text);
    }
    StartAnimation();
}
