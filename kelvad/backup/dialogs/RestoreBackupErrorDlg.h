#pragma once
// CRestoreBackupErrorDlg: a file or folder of the restore could not be written or made. It
// names the path (shortened in its middle when long), shows the error text and offers Retry,
// Ignore, Ignore All, "Other Location..." and Abort. "Other Location..." asks for a file name
// with the save dialog for a file and for a folder with the folder browser for a folder; the
// question ends only when one was chosen, and is not offered for an error without a location.
// The dialog only reports which choice ended it; the status page turns that into its answer.
// Laid out in the dialog units of its template.
//
// Made on the caller's stack for one error; GUI thread, modal.

#include <string>

#include <wx/dialog.h>

#include "kelvad/backup/dialogs/ErrorAnswerButtons.h"
#include "kelvad/backup/dialogs/RestoreLocationRequest.h"

class wxButton;
class wxStaticText;

class CRestoreBackupErrorDlg : public wxDialog {
public:
    // What DoModal answers.
    static constexpr int kResultAbort = 3;
    static constexpr int kResultRetry = 4;
    static constexpr int kResultIgnore = 5;
    static constexpr int kResultIgnoreAll = 5100;
    static constexpr int kResultOtherLocation = 1247;
    // Escape or the close box.
    static constexpr int kResultClosed = 2;

    // The controls' ids.
    static constexpr int kAbortId = backupdialogs::kAbortId;
    static constexpr int kRetryId = backupdialogs::kRetryId;
    static constexpr int kIgnoreId = backupdialogs::kIgnoreId;
    static constexpr int kIgnoreAllId = backupdialogs::kIgnoreAllId;
    static constexpr int kOtherLocationId = 1247;
    static constexpr int kFileLabelId = 1249;
    static constexpr int kFileTextId = 1122;
    static constexpr int kMessageId = 1121;

    explicit CRestoreBackupErrorDlg(wxWindow* parent);

    // Before DoModal.
    void SetFileText(const std::u16string& text) { m_fileLine = text; }
    void SetMessage(const std::u16string& message) { m_message = message; }
    // The failed path and whether it is a file; an empty path hides "Other Location...".
    void SetLocation(const std::u16string& path, bool isFile) {
        m_location = path;
        m_isFile = isFile;
    }
    // After DoModal answered kResultOtherLocation: the path chosen.
    const std::u16string& GetLocation() const { return m_location; }

    // One of the results above.
    int DoModal();
    void EndModal(int code) override;

    void SetFileChooser(restoredialogs::FileChooser chooser) { m_chooser = std::move(chooser); }

    wxStaticText* GetFileLabel() const { return m_fileLabel; }
    wxStaticText* GetFileText() const { return m_fileText; }
    wxStaticText* GetMessageText() const { return m_messageText; }
    wxButton* GetButton(int id) const;

private:
    void CreateControls();
    void InitDialog();
    void OnOtherLocation();

    restoredialogs::FileChooser m_chooser;
    std::u16string m_message;
    std::u16string m_fileLine;
    std::u16string m_location;
    bool m_isFile = true;

    wxStaticText* m_fileLabel = nullptr;
    wxStaticText* m_fileText = nullptr;
    wxStaticText* m_messageText = nullptr;
    wxButton* m_retry = nullptr;
    wxButton* m_ignore = nullptr;
    wxButton* m_ignoreAll = nullptr;
    wxButton* m_otherLocation = nullptr;
    wxButton* m_abort = nullptr;
};
