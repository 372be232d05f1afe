#pragma once
// CBackupErrorDlg: the error of one file or folder while a backup (or an encrypted disc) is
// built. It shows the path, shortened in its middle when it is long, and the error text, and
// offers Retry, Ignore, Ignore All, Abort and Show Location. The dialog only reports which
// button ended it; the status page turns that into its answer to the manager.
//
// Show Location asks the desktop's file manager to show the location selected in its folder
// (its folder opens when no file manager answers) and leaves the dialog open; it may be
// pressed any number of times. Laid out in the dialog units of its template.
//
// Made on the caller's stack for one error; GUI thread, modal.

#include <string>

#include <wx/dialog.h>

#include "kelvad/backup/dialogs/ErrorAnswerButtons.h"

class wxButton;
class wxStaticText;

class CBackupErrorDlg : public wxDialog {
public:
    // What DoModal answers.
    static constexpr int kResultAbort = 3;
    static constexpr int kResultRetry = 4;
    static constexpr int kResultIgnore = 5;
    static constexpr int kResultIgnoreAll = 5000;
    // Escape or the close box.
    static constexpr int kResultClosed = 2;

    // The buttons' ids.
    static constexpr int kAbortId = backupdialogs::kAbortId;
    static constexpr int kRetryId = backupdialogs::kRetryId;
    static constexpr int kIgnoreId = backupdialogs::kIgnoreId;
    static constexpr int kShowLocationId = 6;
    static constexpr int kIgnoreAllId = backupdialogs::kIgnoreAllId;

    CBackupErrorDlg(wxWindow* parent, const std::u16string& windowTitle);

    // Before DoModal.
    void SetFileName(const std::u16string& fileName) { m_fileName = fileName; }
    void SetMessage(const std::u16string& message) { m_message = message; }
    void SetLocation(const std::u16string& location) { m_location = location; }
    // False hides Ignore and Ignore All.
    void SetIgnoreAllowed(bool allowed) { m_ignoreAllowed = allowed; }

    // One of the results above.
    int DoModal();
    // Every way out ends with a result of the table: Escape and the close box, which wx ends
    // with wxID_CANCEL, give kResultClosed.
    void EndModal(int code) override;

    // The path as the dialog shows it: trailing separators removed (the root stays "/").
    static std::u16string DisplayPath(std::u16string path);

    wxStaticText* GetFileNameText() const { return m_fileNameText; }
    wxStaticText* GetMessageText() const { return m_messageText; }
    wxStaticText* GetFileNameLabel() const { return m_fileNameLabel; }
    wxButton* GetButton(int id) const;

private:
    void CreateControls();
    void InitDialog();
    void OnShowLocation();

    std::u16string m_windowTitle;
    std::u16string m_fileName;
    std::u16string m_message;
    std::u16string m_location;
    bool m_ignoreAllowed = true;
    wxButton* m_retry = nullptr;
    wxButton* m_ignore = nullptr;
    wxButton* m_ignoreAll = nullptr;
    wxButton* m_abort = nullptr;
    wxButton* m_showLocation = nullptr;
    wxStaticText* m_fileNameLabel = nullptr;
    wxStaticText* m_fileNameText = nullptr;
    wxStaticText* m_messageText = nullptr;
};
