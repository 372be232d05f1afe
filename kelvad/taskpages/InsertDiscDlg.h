#pragma once
// The modal insert-disc dialog with OK and Cancel: the cover editor asks with it for the disc
// whose content it imports. It lists the drives, watches the chosen one and enables OK only
// while the inserted medium is accepted; the last accepted medium stays available after the
// run. Made on the caller's stack for one run (ShowModal); GUI thread.

#include <cstdint>

#include "kelvad/taskpages/InsertWindowDialog.h"

class CInsertDiscDlg : public CInsertWindowDialog {
public:
    CInsertDiscDlg(CKelvadApp& app, std::int32_t kind, wxWindow* parent);

    // The medium of the last accepted evaluation (kept after the run), or none.
    vorx::Ref<vorx::IMedium> GetAcceptedMedium() const { return m_acceptedMedium; }

    // The text is expanded by the application; before the window shows it, it is kept for it.
    void SetInstructionText(const vanto::String& text) override;
    void OnStateChanged(bool full) override;

private:
    void OnInitDialog() override;

    wxString m_pendingInstruction;
    vorx::Ref<vorx::IMedium> m_acceptedMedium;
    bool m_initialised = false;
};
