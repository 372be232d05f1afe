#pragma once
// The write page's question for another disc in the recorder it uses: the written disc again
// (to verify or erase it), or the next blank disc of a further copy or of a backup or
// disc-spanning set. It watches the application's current recorder, closes by itself once a
// suitable medium is accepted (after the overwrite question for a rewritable medium with
// data), and for the next disc of a set can send the user back to the write options. A
// premature OK is locked out for 15 seconds. Made on the write page's stack for one question
// (SetMessage, SetHeading, the required size, then Run); GUI thread.

#include <cstdint>

#include <wx/dialog.h>
#include <wx/font.h>
#include <wx/timer.h>

#include "kelvad/taskpages/InsertDialogParts.h"
#include "kelvad/taskpages/InsertDisc.h"

class CKelvadApp;
class CWindowMessageEvent;

class CReinsertDlg : public wxDialog, public CInsertDisc {
public:
    // The dialog's own ids: OK, and the button back to the write options (also the result it
    // ends with).
    static constexpr int kIdOk = 1082;
    static constexpr int kIdChangeWriteOptions = 1187;
    static constexpr int kIdHeading = 1184;
    // How long a premature OK stays disabled.
    static constexpr int kOkLockoutMs = 15000;

    CReinsertDlg(CKelvadApp& app, std::int32_t kind, wxWindow* parent);
    ~CReinsertDlg() override;

    virtual void SetHeading(const vanto::String& text);
    // Every "\n" becomes "\r\n".
    virtual void SetMessage(const vanto::String& text);

    // The disc information of the accepted medium (one reference for the caller), or none when
    // the dialog was cancelled or sent back to the write options. When the right disc is
    // already in the recorder nothing is shown.
    vorx::Ref<vorx::IDiscInfo> Run();
    bool WantsWriteOptions() const { return m_wantsWriteOptions; }
    bool IsOtherMediumType() const { return m_otherType; }

    const SInsertDialogControls& GetControls() const { return m_controls; }
    const wxTimer& GetOkTimer() const { return m_okTimer; }
    const vanto::String& GetMessage() const { return m_message; }

    // The insert-disc types text (what %INSERTDISCTYPES% stands for) is kept.
    void SetInstructionText(const vanto::String& text) override;
    void ShowAnimation(bool show) override;
    void StartAnimation() override;
    void StopAnimation() override;
    void OnStateChanged(bool full) override;
    // The application's current recorder.
    void SelectDrive() override;
    void EndModal(int result) override;

    // Ends with OK unless the overwrite question is answered no.
    void OnOK();

private:
    void OnInitDialog();
    void OnOkButton();
    void OnTimer();
    void OnWindowMessage(CWindowMessageEvent& event);
    bool IsAcceptedState();

    CKelvadApp& m_app;
    SInsertDialogControls m_controls;
    vanto::String m_message;
    vanto::String m_insertTypes;
    vanto::String m_heading;
    wxTimer m_okTimer;
    vorx::Ref<vorx::IMedium> m_acceptedMedium;
    bool m_wantsWriteOptions = false;
    bool m_otherType = false;
    // Whether an accepted medium closes the dialog by itself: not after the user refused to
    // overwrite the medium in the recorder, until that medium has gone.
    bool m_autoClose = true;
    // The state the insert-disc types text was last composed for.
    std::int32_t m_textState = -1;
    wxFont m_headingFont;
};
