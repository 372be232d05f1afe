#include "kelvad/taskpages/InsertDiscDlg.h"

#include <mutex>

#include <wx/button.h>
#include <wx/stattext.h>

#include "kelvad/app/KelvadApp.h"
#include "wxutil/WxText.h"

CInsertDiscDlg::CInsertDiscDlg(CKelvadApp& app, std::int32_t kind, wxWindow* parent)
    : CInsertWindowDialog(app, kind, parent, SInsertDialogOptions{}, wxDEFAULT_DIALOG_STYLE) {}

void CInsertDiscDlg::OnInitDialog() {
    // From here on the texts go to the window (the drive's first evaluation composes one).
    m_initialised = true;
    CInsertWindowDialog::OnInitDialog();
    if (!GetInstructionText().isEmpty()) {
        setDialogText(*this, *m_controls.instruction,
                      wxutil::toWxString(App().ExpandString(GetInstructionText())));
    }
    // The caller's text, given before the run, has the last word.
    if (!m_pendingInstruction.empty()) {
        setDialogText(*this, *m_controls.instruction, m_pendingInstruction);
    }
    FinishInit(false);
}

void CInsertDiscDlg::SetInstructionText(const vanto::String& text) {
    const wxString expanded = wxutil::toWxString(App().ExpandString(text));
    if (!m_initialised) {
        m_pendingInstruction = expanded;
    } else if (m_pendingInstruction.empty()) {
        // The caller's own instruction stays; the evaluation's own texts show without one.
        setDialogText(*this, *m_controls.instruction, expanded);
    }
}

void CInsertDiscDlg::OnStateChanged(bool full) {
    std::lock_guard guard(m_lock);
    CInsertDisc::OnStateChanged(full);
    StartAnimation();
    // The caller's own instruction stays as it is.
    if (m_pendingInstruction.empty()) {
        RebuildInsertTextOnChange();
    }
    if (GetState() == kStateAccepted) {
        HandAcceptedDriveToApp(App(), GetMode(), m_drive);
        m_acceptedMedium = m_medium;
        m_controls.ok->Enable(true);
    } else {
        m_controls.ok->Enable(false);
    }
    vanto::String text;
    GetMediumText(text);
    setMediumText(*this, m_controls, wxutil::toWxString(text));
    UpdateTrayState();
}
