#pragma once
// CRestoreBackupOverwriteDlg: asks whether an entry that already stands at a restore target
// may be replaced by the file or folder from the backup. It shows the target path (shortened
// in its middle when long), both entries with their icon, size and modification date, and
// offers Yes, No and "Use other location...", with a check box that applies the decision to
// all further files. "Use other location..." asks for a file name with the save dialog and
// ends the question only when one was chosen (cancelling it keeps the question open).
//
// The restore's status page owns one for its whole run and asks each conflict with Ask; the
// apply-to-all flag and the last answer survive between questions. Laid out in the dialog
// units of its template; GUI thread, modal.

#include <cstdint>
#include <string>

#include <wx/dialog.h>

#include "kelvad/backup/dialogs/RestoreLocationRequest.h"
#include "kelvad/backup/dialogs/RestoreOverwriteInfo.h"

class wxButton;
class wxCheckBox;
class wxStaticBitmap;
class wxStaticText;

class CRestoreBackupOverwriteDlg : public wxDialog {
public:
    // What Ask answers.
    static constexpr int kAnswerYes = 6;
    static constexpr int kAnswerNo = 7;
    static constexpr int kAnswerOtherLocation = 1247;
    // Escape or the close box.
    static constexpr int kAnswerClosed = 2;

    // The controls' ids.
    static constexpr int kYesId = 6;
    static constexpr int kNoId = 7;
    static constexpr int kOtherLocationId = 1247;
    static constexpr int kApplyToAllId = 1049;
    static constexpr int kReplaceCaptionId = 1051;
    static constexpr int kExistingInfoId = 1052;
    static constexpr int kWithCaptionId = 1053;
    static constexpr int kItemInfoId = 1054;
    static constexpr int kExistingIconId = 1055;
    static constexpr int kItemIconId = 1056;
    static constexpr int kPathId = 1162;

    explicit CRestoreBackupOverwriteDlg(wxWindow* parent = nullptr);

    // One conflict: the target path, the entry found there and the archive item about to be
    // restored. Shows the question modally and answers kAnswerYes, kAnswerNo,
    // kAnswerOtherLocation (the path is then GetNewPath) or kAnswerClosed.
    int Ask(const std::u16string& path, const restoredialogs::SExistingEntry& existing,
            const zubarc::IArchiveItemInfo& item);

    int GetApplyToAll() const { return m_applyToAll; }
    void SetApplyToAll(int applyToAll) { m_applyToAll = applyToAll; }
    int GetLastAnswer() const { return m_lastAnswer; }
    const std::u16string& GetNewPath() const { return m_newPath; }

    // Replaces the save dialog of "Use other location..." (tests answer it).
    void SetFileChooser(restoredialogs::FileChooser chooser) { m_chooser = std::move(chooser); }

    // Every way out ends with an answer of the table: Escape and the close box, which wx ends
    // with wxID_CANCEL, give kAnswerClosed.
    void EndModal(int code) override;

    wxStaticText* GetReplaceCaption() const { return m_replaceCaption; }
    wxStaticText* GetPathText() const { return m_pathText; }
    wxStaticText* GetExistingInfo() const { return m_existingInfo; }
    wxStaticText* GetWithCaption() const { return m_withCaption; }
    wxStaticText* GetItemInfo() const { return m_itemInfo; }
    wxStaticBitmap* GetExistingIcon() const { return m_existingIcon; }
    wxStaticBitmap* GetItemIcon() const { return m_itemIcon; }
    wxCheckBox* GetApplyToAllBox() const { return m_applyToAllBox; }
    wxButton* GetButton(int id) const;

private:
    void CreateControls();
    void InitDialog();
    void OnAnswer(int answer);
    void OnOtherLocation();

    restoredialogs::FileChooser m_chooser;
    int m_applyToAll = 0;
    int m_lastAnswer = 0;
    std::u16string m_path;
    std::u16string m_newPath;
    bool m_existingIsFolder = false;
    bool m_itemIsFolder = false;
    std::u16string m_existingName;
    std::u16string m_itemName;
    std::u16string m_existingInformation;
    std::u16string m_itemInformation;

    wxStaticText* m_replaceCaption = nullptr;
    wxStaticText* m_pathText = nullptr;
    wxStaticBitmap* m_existingIcon = nullptr;
    wxStaticText* m_existingInfo = nullptr;
    wxStaticText* m_withCaption = nullptr;
    wxStaticBitmap* m_itemIcon = nullptr;
    wxStaticText* m_itemInfo = nullptr;
    wxCheckBox* m_applyToAllBox = nullptr;
    wxButton* m_yes = nullptr;
    wxButton* m_otherLocation = nullptr;
    wxButton* m_no = nullptr;
};
