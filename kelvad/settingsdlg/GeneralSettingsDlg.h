#pragma once
// The modal dialog "General Options" of the main program.

#include <memory>

#include <wx/dialog.h>

#include "kelvad/dialogs/BrowseFolder.h"
#include "kelvad/settingsdlg/GeneralSettingsModel.h"

class CPagebar;
class wxCheckBox;
class wxSpinButton;
class wxSpinEvent;
class wxSizer;
class wxStaticBox;
class wxStaticText;
class wxTextCtrl;

// The general settings: the parent folder of the temporary folder and the default folder of
// project files (with their free space), autosave and its interval, burn options,
// compatibility switches and the reset of remembered answers. Everything except the reset and
// the browse dialogs takes effect on OK, after the two folders passed their checks (the model
// decides; the window copies values both ways). Run with ShowModal: wxID_OK after a successful
// OK, wxID_CANCEL otherwise. The host outlives the dialog. GUI thread only.
class CGeneralSettingsDlg : public wxDialog {
public:
    // The folder browser of the temporary folder: the initial folder is selected as the base
    // does, and every selection shows its free space in the status line.
    class CBrowseTempFolder : public CBrowseFolder {
    public:
        void OnInitialized() override;
        void OnSelChanged(const SBrowseItem& item) override;
    };

    // The flags of both folder browsers: file-system folders only, status line, edit box.
    static constexpr std::uint32_t kBrowseFlags = 0x5F;

    CGeneralSettingsDlg(wxWindow* parent, IGeneralSettingsHost& host);

    CGeneralSettingsModel& GetModel() { return m_model; }

    // The handlers of the controls, also what the tests drive.
    void OnTempFolderChanged();
    void OnBrowseTempFolder();
    void OnDefaultTempFolder();
    void OnBrowseProjectFolder();
    void OnDefaultProjectFolder();
    void OnAutosaveClicked();
    void OnMinutesKillFocus();
    void OnReset();
    void OnHelp();
    void OnOK();

private:
    void CreateControls();
    wxSizer* CreateCachingGroup();
    wxSizer* CreateOptionGroups();
    void InitDialog();
    void InitToolTips();
    void UpdateAutosaveControls();
    // Copies the controls into the model.
    void ReadControls();

    IGeneralSettingsHost& m_host;
    CGeneralSettingsModel m_model;
    CPagebar* m_pageBar = nullptr;
    wxStaticBox* m_cachingGroup = nullptr;
    wxStaticText* m_tempFolderLabel = nullptr;
    wxTextCtrl* m_tempFolder = nullptr;
    wxStaticText* m_projectFolderLabel = nullptr;
    wxTextCtrl* m_projectFolder = nullptr;
    wxWindow* m_browseProject = nullptr;
    wxWindow* m_defaultProject = nullptr;
    wxCheckBox* m_extendedDriveSearch = nullptr;
    wxCheckBox* m_checkAccessRights = nullptr;
    wxCheckBox* m_eject = nullptr;
    wxCheckBox* m_trayClose = nullptr;
    wxCheckBox* m_notifyAfterShutdown = nullptr;
    wxCheckBox* m_hardwareAcceleration = nullptr;
    wxCheckBox* m_oldFileDialog = nullptr;
    wxCheckBox* m_oldDvdModule = nullptr;
    wxCheckBox* m_newSkinNotification = nullptr;
    wxCheckBox* m_autosave = nullptr;
    wxTextCtrl* m_minutes = nullptr;
    wxSpinButton* m_minutesSpin = nullptr;
    wxStaticText* m_minutesLabel = nullptr;
};
