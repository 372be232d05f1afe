#pragma once
// The window side of the insert-disc evaluation that every insert dialog and page shares: the
// drive list whose entries hold the engine drives, the tray button with its caption, and the
// hooks around a change of drive. Choosing a drive makes it the application's selected drive
// (and its recorder the current recorder for the kinds that write), restarts the evaluation
// and stores the drive's host and target for the next fill of the list. The concrete windows
// own the controls; this class only borrows them. GUI thread.

#include <cstdint>

#include "kelvad/taskpages/InsertDisc.h"

class CKelvadApp;
class CResizeToFitButton;
class wxChoice;
class wxString;

// Control ids of the insert windows (the same id is the same role in every window).
namespace insertids {
inline constexpr int kAnimation = 1097;
inline constexpr int kBoldNote = 1098;
inline constexpr int kMediumText = 1023;
inline constexpr int kInstruction = 1121;
inline constexpr int kDriveList = 1131;
inline constexpr int kTrayButton = 1133;
inline constexpr int kDriveLabel = 1338;
inline constexpr int kMediaInfo = 1479;
inline constexpr int kAnalysisTree = 1446;
inline constexpr int kSourceDriveLabel = 1159;
inline constexpr int kOnTheFly = 1017;
inline constexpr int kQuickErase = 1137;
}  // namespace insertids

// Tells the application about the drive whose medium a dialog accepted, by the task kind: the
// source drive, the reinserted medium's drive (kept as the verify device) or the current drive.
void HandAcceptedDriveToApp(CKelvadApp& app, std::int32_t kind,
                            const vorx::Ref<vorx::IDrive>& drive);

class CInsertDiscWindow : public CInsertDisc {
public:
    CInsertDiscWindow(CKelvadApp& app, std::int32_t kind);

    // Takes the drive of the list's selected entry (none: no drive, state Rejected) and
    // evaluates it from the start; the list and the tray button are enabled only when the list
    // has entries.
    void OnDriveSelected(wxChoice* list, CResizeToFitButton* tray);
    // Called at the end of OnDriveSelected.
    virtual void OnDriveChanged() {}
    // Called before the list's selection is read.
    virtual void OnBeforeDriveChange() {}
    // Reads whether the tray of the drive is open; the windows also set the button's caption.
    virtual void UpdateTrayState();

    // The tray button's caption for the current tray-open flag.
    wxString TrayCaption() const;

protected:
    CKelvadApp& App() const { return m_app; }
    // Composes the instruction text again when the evaluation's state is not the one it was
    // last composed for: composed while the drive was busy, it asks for nothing.
    void RebuildInsertTextOnChange();
    // The tray button was pressed: the tray moves the other way, and the medium is looked at
    // again once it has moved (no device event need tell).
    void ToggleTray();

private:
    CKelvadApp& m_app;
    bool m_trayOpen = false;
    std::int32_t m_textState = -1;
};
