#pragma once
// The second page of the backup flow: where the backup goes (discs, or part files in a folder
// on a hard disk or USB medium), whether the archive is compressed and protected with a
// password, and how large each part file may become. Every activation reloads the choices from
// the settings (CBackupOptionsSettings); the target kind reaches the backup manager at each
// click on its radio button, the rest when the page is left forward, after the folder was
// checked (made when missing) and an earlier backup of that name was allowed to be replaced.
// The password is asked for twice by the password dialog when the page is left forward and
// goes to the manager only; it is never stored. While the page is shown its subtitle shows the
// manager's running size estimate, refreshed once a second. The next page is the insert-disc
// page for discs and the status page for a folder.
//
// Made once by the flow and kept by the application; a child of the main window's page area.
// GUI thread. Raises nothing; messages go through the application's message box.

#include <cstdint>
#include <functional>
#include <string>

#include <wx/timer.h>

#include "kelvad/mainwnd/MainPage.h"

class CBackupManager;
class CKelvadApp;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxRadioButton;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

namespace kelvat {
struct SFileRequest;
}

// The window ids of the page's controls.
namespace backupoptionids {
inline constexpr int kLocationGroup = 1234;
inline constexpr int kDiscOption = 1231;
inline constexpr int kFolderOption = 1223;
inline constexpr int kPath = 1221;
inline constexpr int kBrowse = 1103;
inline constexpr int kOptionsGroup = 1226;
inline constexpr int kPassword = 1232;
inline constexpr int kCompression = 1233;
inline constexpr int kSplitLabel = 1304;
inline constexpr int kSplitExplain = 1306;
inline constexpr int kSplitSizes = 1305;
inline constexpr int kHint = 1098;
}  // namespace backupoptionids

class CBackupOptionsPage : public CMainPage {
public:
    // Asks for the backup file to save; the path, empty when nothing was chosen.
    using FileChooser = std::function<std::u16string(const kelvat::SFileRequest& request)>;

    explicit CBackupOptionsPage(CKelvadApp& app);
    ~CBackupOptionsPage() override;

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    // Stores the location and the check boxes in both directions; going forward hands the
    // target, compression and password to the manager (false keeps the page).
    bool CanLeavePage(bool forward) override;
    // Stores the split size in both directions; going forward hands it to the manager.
    bool OnLeavePage(bool forward) override;

    void OnDiscOption();
    void OnFolderOption();
    void OnBrowse();
    // The subtitle becomes the application's disc-status text (the size estimate).
    void OnTimer();

    // Replaces the save dialog of Browse (tests answer it with a path).
    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }

    wxRadioButton& GetDiscOption() const { return *m_discOption; }
    wxRadioButton& GetFolderOption() const { return *m_folderOption; }
    wxTextCtrl& GetPathBox() const { return *m_path; }
    wxButton& GetBrowseButton() const { return *m_browse; }
    wxCheckBox& GetPasswordBox() const { return *m_password; }
    wxCheckBox& GetCompressionBox() const { return *m_compression; }
    wxChoice& GetSplitSizeList() const { return *m_splitSizes; }
    wxStaticText& GetHint() const { return *m_hint; }
    bool IsRefreshing() const { return m_timer.IsRunning(); }

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void AddToLayout();
    void FillSplitSizes(std::int32_t storedKib);
    std::int32_t SelectedSplitSize() const;
    // The path check of a folder target; false (after its message) keeps the page.
    bool AcceptFolderTarget(CBackupManager& manager);
    // The password twice; false when the dialog was cancelled.
    bool AskPassword(CBackupManager& manager);
    std::u16string DefaultLocation() const;
    CBackupManager* Manager() const;

    CKelvadApp& m_app;
    FileChooser m_chooser;
    wxTimer m_timer;
    wxString m_discHint;
    wxString m_folderHint;

    wxStaticBox* m_locationGroup = nullptr;
    wxRadioButton* m_discOption = nullptr;
    wxRadioButton* m_folderOption = nullptr;
    wxTextCtrl* m_path = nullptr;
    wxButton* m_browse = nullptr;
    wxStaticBox* m_optionsGroup = nullptr;
    wxCheckBox* m_password = nullptr;
    wxCheckBox* m_compression = nullptr;
    wxStaticText* m_splitLabel = nullptr;
    wxStaticText* m_splitExplain = nullptr;
    wxChoice* m_splitSizes = nullptr;
    wxStaticText* m_hint = nullptr;
};
