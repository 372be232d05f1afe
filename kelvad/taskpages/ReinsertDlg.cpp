/*
 * Asks for another disc in the recorder in use and returns the disc information of the one
 * accepted. Run judges the drive before any window appears and shows the dialog only if that does
 * not settle the question. OnInitDialog then starts the monitor, whose state changes arrive as
 * window messages and end in OnStateChanged, where the accepted medium is kept and the dialog may
 * close itself through OnOK. The dialog's endings pass through EndModal, which stops the timer and
 * the monitor first.
 */
#include "kelvad/taskpages/ReinsertDlg.h"

#include <mutex>

#include <wx/button.h>
#include <wx/settings.h>
#include <wx/stattext.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/taskpages/InsertDiscWindow.h"
#include "kelvad/taskpages/InsertPageRules.h"
#include "wxutil/WxText.h"

namespace {

SInsertDialogOptions reinsertOptions() {
    SInsertDialogOptions options;
    options.heading = true;
    options.driveRow = false;
    options.extraButton = true;
    options.okId = CReinsertDlg::kIdOk;
    return options;
}

wxString localized(const char16_t* key, const char16_t* english) {
    wxString text;
    wxutil::lookupWxText(text, vanto::String(key), vanto::String(english));
    return text;
}

}  // namespace

CReinsertDlg::CReinsertDlg(CKelvadApp& app, std::int32_t kind, wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE),
      CInsertDisc(app, kind),
      m_app(app),
      m_okTimer(this) {
    m_controls = makeInsertDialogControls(*this, reinsertOptions());
    m_controls.heading->SetId(kIdHeading);
    m_controls.extra->SetId(kIdChangeWriteOptions);
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(EVT_WINDOW_MESSAGE, &CReinsertDlg::OnWindowMessage, this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });
    // The button's id is 1082, not wxID_OK, so wxDialog does not close by itself on a click;
    // OnOkButton decides.
    m_controls.ok->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOkButton(); });
    m_controls.extra->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Set before the dialog ends: Run returns none for this result as for a cancel, and only
        // the flag tells the caller which it was.
        m_wantsWriteOptions = true;
        EndModal(kIdChangeWriteOptions);
    });
}

// Stops the timer and the monitor here too, for a dialog that goes away without having passed
// through EndModal.
CReinsertDlg::~CReinsertDlg() {
    m_okTimer.Stop();
    Stop();
}

void CReinsertDlg::SetHeading(const vanto::String& text) {
    m_heading = text;
}

void CReinsertDlg::SetMessage(const vanto::String& text) {
    m_message =
        vanto::String::copyOf(insertpages::ToDialogLineBreaks(text.toStdU16String()).c_str());
}

bool CReinsertDlg::IsAcceptedState() {
    const std::int32_t state = GetState();
    return state == kStateAccepted || state == kStateAcceptedOtherType;
}

vorx::Ref<vorx::IDiscInfo> CReinsertDlg::Run() {
    Prepare();
    Evaluate();
    CheckPendingFreeSpace();
    // Only the plain accepted state can skip the dialog. A medium accepted as another type falls
    // through to ShowModal.
    if (GetState() == kStateAccepted) {
        const vorx::Ref<vorx::IMedium> medium = GetMedium();
        // A rewritable medium with data is overwritten only when the user says so, as OK asks;
        // refused, the dialog asks for another disc.
        if (!insertpages::ReinsertAsksOverwrite(GetMode(), false) || ConfirmOverwrite(false)) {
            return medium ? vorx::query<vorx::IDiscInfo>(medium.get(), vorx::kIdDiscInfo)
                          : vorx::Ref<vorx::IDiscInfo>();
        }
        // The refused disc is still in the drive and still accepted, so without this the dialog
        // would try to close on it at once. OnStateChanged sets the flag again when the state is
        // neither accepted nor busy.
        m_autoClose = false;
    }
    if (ShowModal() != wxID_OK || !m_acceptedMedium) {
        return {};
    }
    return vorx::query<vorx::IDiscInfo>(m_acceptedMedium.get(), vorx::kIdDiscInfo);
}

void CReinsertDlg::OnInitDialog() {
    Start(this);
    wxString message = wxutil::toWxString(m_message);
    // The types text goes in before ExpandString runs, so placeholders inside it are expanded as
    // well.
    message.Replace("%INSERTDISCTYPES%", wxutil::toWxString(m_insertTypes));
    setDialogText(*this, *m_controls.instruction,
                  wxutil::toWxString(m_app.ExpandString(wxutil::fromWxString(message))));
    setDialogText(*this, *m_controls.heading, wxutil::toWxString(m_app.ExpandString(m_heading)));
    // For the next disc of a set the composed types text replaces the message put in above, and
    // the extra button stays visible as the way back to the write options.
    if ((GetMode() & kInsertNextDiscFlag) != 0) {
        BuildInsertText();
        setDialogText(*this, *m_controls.instruction, wxutil::toWxString(m_insertTypes));
        m_controls.extra->SetLabel(localized(u"CReinsertDlg.ChangeWriteOptions...",
                                             u"Go back to change Write Options..."));
    } else {
        m_controls.extra->Hide();
    }
    const wxFont gui = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    m_headingFont = gui.Bold();
    m_headingFont.SetPointSize(insertpages::HeadingFontHeight(gui.GetPointSize()));
    m_controls.heading->SetFont(m_headingFont);
    m_controls.heading->Show(!m_heading.isEmpty());
    SetTitle(wxutil::toWxString(m_app.ExpandString(wxutil::fromWxString(
        localized(u"CPleaseInsertDlg.WindowTitle", u"Please insert a %MEDIUMTYPE%")))));
    m_controls.cancel->SetLabel(localized(u"Global.CancelButton", u"&Cancel"));
    m_controls.ok->SetLabel(localized(u"Global.OkButton", u"&OK"));
    skinInsertDialog(*this, m_controls, m_app);
    fitInsertDialog(*this);
}

// Only stores the text; OnInitDialog and OnStateChanged put it on the label.
void CReinsertDlg::SetInstructionText(const vanto::String& text) {
    std::lock_guard guard(m_lock);
    m_insertTypes = text;
}

void CReinsertDlg::ShowAnimation(bool show) {
    m_controls.animation->Show(show);
}

void CReinsertDlg::StartAnimation() {
    PlayAnimation(*m_controls.animation);
}

void CReinsertDlg::StopAnimation() {
    m_controls.animation->Stop();
}

void CReinsertDlg::SelectDrive() {
    std::lock_guard guard(m_lock);
    m_drive = m_app.GetCurrentRecorder();
    BuildInsertText();
}

void CReinsertDlg::OnStateChanged(bool full) {
    // A unique_lock, because the lock has to be released in the middle while the dialog closes.
    std::unique_lock guard(m_lock);
    CInsertDisc::OnStateChanged(full);
    StartAnimation();
    const std::int32_t state = GetState();
    if ((GetMode() & kInsertNextDiscFlag) != 0 && state != m_textState && IsShown()) {
        // Composed while the drive was busy, the text asked for nothing.
        m_textState = state;
        BuildInsertText();
        setDialogText(*this, *m_controls.instruction, wxutil::toWxString(m_insertTypes));
    }
    if (state == kStateAccepted || state == kStateAcceptedOtherType) {
        HandAcceptedDriveToApp(m_app, GetMode(), m_drive);
        m_acceptedMedium = m_medium;
        m_controls.ok->Enable(true);
        if (m_autoClose) {
            // Ending the dialog stops the monitor, which waits for this lock.
            guard.unlock();
            // Checked again because the lock was free for a moment and the disc may have changed
            // since the state was read.
            if (StopIfAccepted()) {
                m_otherType = GetState() == kStateAcceptedOtherType;
                OnOK();
            }
            // OnOK returns here even when it has ended the dialog, so the lock is taken again for
            // the medium text below.
            guard.lock();
        }
    } else if (state != kStateBusy) {
        // The refused medium has gone (or another is refused): the next accepted one closes.
        m_autoClose = true;
    }
    vanto::String text;
    GetMediumText(text);
    setMediumText(*this, m_controls, wxutil::toWxString(text));
}

void CReinsertDlg::OnOkButton() {
    if (IsAcceptedState()) {
        OnOK();
        return;
    }
    // With no accepted disc the click only disables the button. An accepted medium enables it at
    // once through OnStateChanged, without waiting for the timer.
    m_controls.ok->Enable(false);
    m_okTimer.StartOnce(kOkLockoutMs);
}

void CReinsertDlg::OnTimer() {
    // If the disc is still not accepted after the 15 seconds, OK stays disabled until
    // OnStateChanged sees an accepted one.
    if (IsAcceptedState()) {
        m_controls.ok->Enable(true);
    }
    m_okTimer.Stop();
}

void CReinsertDlg::OnOK() {
    if (insertpages::ReinsertAsksOverwrite(GetMode(), m_otherType) && !ConfirmOverwrite(false)) {
        return;
    }
    EndModal(wxID_OK);
}

void CReinsertDlg::EndModal(int result) {
    m_okTimer.Stop();
    Stop();
    wxDialog::EndModal(result);
}

void CReinsertDlg::OnWindowMessage(CWindowMessageEvent& event) {
    // Other window messages are skipped so that further handlers still get them.
    if (event.getMessage() != kMsgInsertDiscStateChanged) {
        event.Skip();
        return;
    }
    OnStateChanged(event.getWParam() != 0);
}
