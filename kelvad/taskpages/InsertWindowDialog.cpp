/*
 * Runs a modal insert dialog around the evaluation inherited from CInsertDiscWindow. The
 * constructor creates the controls and binds the events; the init event then fills the drive list,
 * starts the run and selects a drive. State messages and tray or list events feed the evaluation
 * until EndModal or the destructor ends the run.
 */
#include "kelvad/taskpages/InsertWindowDialog.h"

#include <wx/choice.h>

#include "kelvad/animation/Animation.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/ResizeToFitButton.h"
#include "kelvad/engine/feedback/WindowMessage.h"

CInsertWindowDialog::CInsertWindowDialog(CKelvadApp& app, std::int32_t kind, wxWindow* parent,
                                         const SInsertDialogOptions& options, long style)
    : wxDialog(parent, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, style),
      CInsertDiscWindow(app, kind) {
    // The controls come first, because the bindings below use the tray button and the drive list.
    m_controls = makeInsertDialogControls(*this, options);
    // The call is virtual and made when the event arrives, so a derived dialog's OnInitDialog runs
    // although the binding is made here.
    Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent&) { OnInitDialog(); });
    Bind(EVT_WINDOW_MESSAGE, &CInsertWindowDialog::OnWindowMessage, this);
    m_controls.tray->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ToggleTray(); });
    m_controls.drives->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        OnDriveSelected(m_controls.drives, m_controls.tray);
    });
}

CInsertWindowDialog::~CInsertWindowDialog() {
    Finish();
}

void CInsertWindowDialog::OnInitDialog() {
    // The list must be filled before SelectDrive reads its selection.
    App().FillDriveList(*m_controls.drives, GetMode());
    Start(this);
    SelectDrive();
    setInsertDialogTexts(*this, m_controls, App());
}

void CInsertWindowDialog::FinishInit(bool buildInsertText) {
    if (buildInsertText) {
        BuildInsertText();
    }
    skinInsertDialog(*this, m_controls, App());
    fitInsertDialog(*this);
}

void CInsertWindowDialog::ShowAnimation(bool show) {
    m_controls.animation->Show(show);
}

void CInsertWindowDialog::StartAnimation() {
    PlayAnimation(*m_controls.animation);
}

void CInsertWindowDialog::StopAnimation() {
    m_controls.animation->Stop();
}

void CInsertWindowDialog::SelectDrive() {
    OnDriveSelected(m_controls.drives, m_controls.tray);
}

void CInsertWindowDialog::UpdateTrayState() {
    CInsertDiscWindow::UpdateTrayState();
    setTrayCaption(*this, m_controls, TrayCaption());
}

void CInsertWindowDialog::OnWindowMessage(CWindowMessageEvent& event) {
    if (event.getMessage() != kMsgInsertDiscStateChanged) {
        event.Skip();
        return;
    }
    OnStateChanged(event.getWParam() != 0);
}

void CInsertWindowDialog::EndModal(int result) {
    // The run ends while the dialog is still modal, before the caller gets control back.
    Finish();
    wxDialog::EndModal(result);
}

// Runs twice for a dialog closed through EndModal, the second time from the destructor, so each
// step here must bear repeating. The drive list still exists then, since wxDialog destroys its
// children later.
void CInsertWindowDialog::Finish() {
    Stop();
    CKelvadApp::ClearDriveCombo(*m_controls.drives);
}
