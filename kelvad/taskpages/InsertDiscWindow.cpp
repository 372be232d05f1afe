/*
 * Connects a drive list and a tray button to the disc evaluation. OnDriveSelected resets state,
 * medium and type for the chosen drive, composes the instruction text and notes in m_textState
 * which state it was composed for; RebuildInsertTextOnChange later compares against that note. The
 * tray flag is read from the drive by UpdateTrayState and used by TrayCaption and ToggleTray.
 * m_lock is held while the hooks run, so an override that takes it again, as
 * CInsertForErase::OnStateChanged does, relies on it being recursive.
 */
#include "kelvad/taskpages/InsertDiscWindow.h"

#include <mutex>

#include <wx/choice.h>

#include "kelvad/app/DeviceRecord.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/controls/ResizeToFitButton.h"
#include "kelvad/taskpages/InsertPageRules.h"
#include "vorx/Drive.h"
#include "wxutil/WxText.h"

CInsertDiscWindow::CInsertDiscWindow(CKelvadApp& app, std::int32_t kind)
    : CInsertDisc(app, kind), m_app(app) {}

void CInsertDiscWindow::OnDriveSelected(wxChoice* list, CResizeToFitButton* tray) {
    std::lock_guard guard(m_lock);
    // A missing list counts as an empty one: the tray button is disabled and the branch without a
    // drive follows.
    const bool hasEntries = list != nullptr && list->GetCount() > 0;
    if (list != nullptr) {
        list->Enable(hasEntries);
    }
    if (tray != nullptr) {
        tray->Enable(hasEntries);
    }
    OnBeforeDriveChange();
    const int selected = list != nullptr ? list->GetSelection() : wxNOT_FOUND;
    const vorx::Ref<vorx::IDrive> drive =
        selected == wxNOT_FOUND
            ? vorx::Ref<vorx::IDrive>()
            : CKelvadApp::GetDriveOfEntry(*list, static_cast<unsigned>(selected));
    if (!drive) {
        m_drive.reset();
        SetState(kStateRejected);
        m_medium.reset();
        m_discType = -1;
    } else {
        const SDeviceRecord record = readDeviceRecord(drive.get());
        const std::int32_t kind = GetBaseMode();
        if (insertpages::UsesRecorder(kind)) {
            m_app.SetCurrentRecorder(vorx::query<vorx::IRecorder>(drive.get(), vorx::kIdRecorder));
        }
        if (insertpages::SelectsDrive(kind)) {
            m_app.SetSourceDevice(drive);
        }
        // The drive is stored and the old medium and type are cleared before OnStateChanged,
        // because overrides read these members: CInsertForErase takes type -1 as not known yet and
        // restores its stored choice.
        m_drive = drive;
        SetState(kStateBusy);
        m_medium.reset();
        m_discType = -1;
        OnStateChanged(true);
        m_driveIndex = selected;
        m_app.GetSettings().WriteProjectProfileInt(GetSectionName(), vanto::String(u"Host"),
                                                   record.host);
        m_app.GetSettings().WriteProjectProfileInt(GetSectionName(), vanto::String(u"Tid"),
                                                   record.target);
    }
    BuildInsertText();
    m_textState = GetState();
    OnDriveChanged();
}

void CInsertDiscWindow::RebuildInsertTextOnChange() {
    const std::int32_t state = GetState();
    // Going from busy to accepted composes the text once; a second call while still accepted does
    // nothing.
    if (state != m_textState) {
        m_textState = state;
        BuildInsertText();
    }
}

void CInsertDiscWindow::ToggleTray() {
    // The flag is not flipped here: it changes only when UpdateTrayState reads the drive again.
    MoveTray(!m_trayOpen);
    SetRecheck(true);
}

void CInsertDiscWindow::UpdateTrayState() {
    // A drive that cannot report its tray counts as closed, so the caption offers to open it.
    m_trayOpen = HasTrayState() && IsTrayOpen();
}

wxString CInsertDiscWindow::TrayCaption() const {
    wxString caption;
    if (m_trayOpen) {
        wxutil::lookupWxText(caption, vanto::String(u"CInsertPage.CloseTray"),
                             vanto::String(u"Close Tray"));
    } else {
        wxutil::lookupWxText(caption, vanto::String(u"CInsertPage.OpenTray"),
                             vanto::String(u"Open Tray"));
    }
    return caption;
}

void HandAcceptedDriveToApp(CKelvadApp& app, std::int32_t kind,
                            const vorx::Ref<vorx::IDrive>& drive) {
    // The next-disc flag is masked out first, so a kind with it reaches the same target as the
    // kind without it.
    switch (insertpages::DialogAcceptedTarget(kind & ~kInsertNextDiscFlag)) {
        case insertpages::EDialogTarget::sourceDrive:
            app.SetSourceDrive(drive);
            break;
        case insertpages::EDialogTarget::reinsertedMedium:
            app.SetVerifyDrive(drive);
            break;
        case insertpages::EDialogTarget::currentDrive:
            app.SetCurrentDrive(drive);
            break;
    }
}
