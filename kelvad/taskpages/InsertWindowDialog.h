#pragma once
// What the two insert dialogs with a drive list share: the modal dialog made of the common
// insert-dialog controls, the drive list and tray button wired to the evaluation, message 1231
// turned into OnStateChanged, the animation control's operations, the tray caption, and the
// end of the run (the monitor stops and the drive list lets its drives go before the dialog
// ends). GUI thread.

#include <cstdint>

#include <wx/dialog.h>

#include "kelvad/taskpages/InsertDialogParts.h"
#include "kelvad/taskpages/InsertDiscWindow.h"

class CWindowMessageEvent;

class CInsertWindowDialog : public wxDialog, public CInsertDiscWindow {
public:
    CInsertWindowDialog(CKelvadApp& app, std::int32_t kind, wxWindow* parent,
                        const SInsertDialogOptions& options, long style);
    ~CInsertWindowDialog() override;

    const SInsertDialogControls& GetControls() const { return m_controls; }

    void ShowAnimation(bool show) override;
    void StartAnimation() override;
    void StopAnimation() override;
    void SelectDrive() override;
    void UpdateTrayState() override;
    void EndModal(int result) override;

protected:
    // The dialog starts: the drive list is filled, the monitor starts, the common texts are
    // set. Derived dialogs go on with their own texts, then call FinishInit, which composes the
    // instruction text again when asked to, skins the controls and fits the dialog.
    virtual void OnInitDialog();
    void FinishInit(bool buildInsertText);

    SInsertDialogControls m_controls;

private:
    void OnWindowMessage(CWindowMessageEvent& event);
    void Finish();
};
