#pragma once
// The third page of the restore flow, after the selection tree and before the status page:
// where the backup is restored (the items' original location or a custom folder) and, through
// the overwrite options dialog, when existing files are overwritten. Every activation reloads
// the choices from the settings (CRestoreOptionsSettings); leaving the page in either
// direction stores the location and hands the target folder to the restore (the custom folder,
// or none for the original location). A backup whose items have no original location here
// (made on another system, or with relative names) offers the custom folder only. The
// overwrite choices are stored when the dialog ends with OK; the status page reads them.
//
// Made once by the flow and kept by the application; a child of the main window's page area.
// GUI thread. Raises nothing.

#include <cstdint>
#include <functional>
#include <memory>

#include "kelvad/mainwnd/MainPage.h"

class CKelvadApp;
class IRestoreOptionsTarget;
class wxButton;
class wxRadioButton;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// The window ids of the page's controls.
namespace restoreoptionids {
inline constexpr int kLocationGroup = 1238;
inline constexpr int kOriginalOption = 1224;
inline constexpr int kCustomOption = 1223;
inline constexpr int kFolder = 1221;
inline constexpr int kBrowse = 1103;
inline constexpr int kOverwriteGroup = 1226;
inline constexpr int kOverwriteDescription = 1129;
inline constexpr int kChange = 1201;
inline constexpr int kHint = 1098;
}  // namespace restoreoptionids

class CRestoreBackupOptionsPage : public CMainPage {
public:
    // The restore the page works on; null while there is none.
    using TargetSource = std::function<IRestoreOptionsTarget*()>;
    explicit CRestoreBackupOptionsPage(CKelvadApp& app, TargetSource target);
    ~CRestoreBackupOptionsPage() override;

    bool CreatePage(wxWindow* parent) override;
    bool OnActivatePage(bool forward) override;
    // Stores the location and hands the target folder to the restore; always true.
    bool OnLeavePage(bool forward) override;

    void OnOriginalLocation();
    void OnCustomLocation();
    void OnBrowse();
    void OnChangeOverwriteOptions();
    // Refills the overwrite description from the settings.
    void UpdateOverwriteDescription();
    // The user's documents folder; empty when there is none.
    static std::u16string GetDefaultCustomLocation();

    wxRadioButton& GetOriginalOption() const { return *m_originalOption; }
    wxRadioButton& GetCustomOption() const { return *m_customOption; }
    wxTextCtrl& GetFolderBox() const { return *m_folder; }
    wxButton& GetBrowseButton() const { return *m_browse; }
    wxStaticText& GetOverwriteDescription() const { return *m_description; }
    wxButton& GetChangeButton() const { return *m_change; }
    wxStaticText& GetHint() const { return *m_hint; }

protected:
    void OnInitDialog() override;

private:
    void CreateControls();
    void AddToLayout();
    void EnableFolder(bool enable);
    // The radio state as the stored index.
    std::int32_t SelectedLocation() const;
    void UpdateHint();

    CKelvadApp& m_app;
    TargetSource m_target;
    // The stored location selection while the page is shown; -1 before the first activation.
    std::int32_t m_locationSelection = -1;
    bool m_originalOffered = true;

    wxStaticBox* m_locationGroup = nullptr;
    wxRadioButton* m_originalOption = nullptr;
    wxRadioButton* m_customOption = nullptr;
    wxTextCtrl* m_folder = nullptr;
    wxButton* m_browse = nullptr;
    wxStaticBox* m_overwriteGroup = nullptr;
    wxStaticText* m_description = nullptr;
    wxButton* m_change = nullptr;
    wxStaticText* m_hint = nullptr;
};

// The page as the restore flow's factory makes it, over the application's restore manager.
std::unique_ptr<IMainPage> makeRestoreBackupOptionsPage(CKelvadApp& app);
