#include "kelvad/settingsdlg/GeneralSettingsDlg.h"

#include <utility>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "kelvad/controls/Pagebar.h"
#include "kelvad/controls/SkinLookups.h"
#include "kelvad/settingsdlg/SettingsText.h"

namespace {

// Ids of the dialog's controls.
enum : int {
    kIdPageBar = 1362,
    kIdCachingGroup = 1384,
    kIdTempFolderLabel = 1123,
    kIdTempFolder = 1124,
    kIdBrowseTempFolder = 1477,
    kIdDefaultTempFolder = 1478,
    kIdProjectFolderLabel = 1126,
    kIdProjectFolder = 1128,
    kIdBrowseProjectFolder = 1104,
    kIdDefaultProjectFolder = 1129,
    kIdBurnGroup = 1385,
    kIdExtendedDriveSearch = 1359,
    kIdCheckAccessRights = 1428,
    kIdEject = 1038,
    kIdTrayClose = 1095,
    kIdNotifyAfterShutdown = 1039,
    kIdCompatibilityGroup = 1386,
    kIdHardwareAcceleration = 1324,
    kIdOldFileDialog = 1437,
    kIdOldDvdModule = 1429,
    kIdNewSkinNotification = 1430,
    kIdConfirmGroup = 1387,
    kIdReset = 1182,
    kIdResetDescription = 1388,
    kIdMinutesLabel = 1475,
    kIdAutosave = 1326,
    kIdMinutes = 1125,
    kIdMinutesSpin = 1476,
};

}  // namespace

CGeneralSettingsDlg::CGeneralSettingsDlg(wxWindow* parent, IGeneralSettingsHost& host)
    : wxDialog(parent, wxID_ANY,
               settingsdlg::text(u"CGeneralSettingsDlg.WindowTitle", u"General Options"),
               wxDefaultPosition, wxDefaultSize, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      m_host(host),
      m_model(host, &CBrowseFolder::GetFreeBytes) {
    SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    if (const std::optional<std::uint32_t> background = skinlookup::controlSkinColour(2)) {
        SetBackgroundColour(wxColour(static_cast<unsigned long>(*background)));
    }
    m_model.Init();
    CreateControls();
    InitDialog();
    Bind(
        wxEVT_TEXT, [this](wxCommandEvent&) { OnTempFolderChanged(); }, kIdTempFolder);
    // The buttons, as the message map of the window sends them.
    const std::pair<int, void (CGeneralSettingsDlg::*)()> buttons[] = {
        {kIdBrowseTempFolder, &CGeneralSettingsDlg::OnBrowseTempFolder},
        {kIdDefaultTempFolder, &CGeneralSettingsDlg::OnDefaultTempFolder},
        {kIdBrowseProjectFolder, &CGeneralSettingsDlg::OnBrowseProjectFolder},
        {kIdDefaultProjectFolder, &CGeneralSettingsDlg::OnDefaultProjectFolder},
        {wxID_HELP, &CGeneralSettingsDlg::OnHelp},
        {kIdReset, &CGeneralSettingsDlg::OnReset},
        {wxID_OK, &CGeneralSettingsDlg::OnOK},
    };
    for (const auto& [id, handler] : buttons) {
        Bind(
            wxEVT_BUTTON, [this, handler = handler](wxCommandEvent&) { (this->*handler)(); }, id);
    }
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAutosaveClicked(); }, kIdAutosave);
    m_minutes->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        OnMinutesKillFocus();
        event.Skip();
    });
    m_minutesSpin->Bind(wxEVT_SPIN, [this](wxSpinEvent&) {
        m_minutes->ChangeValue(wxString::Format("%d", m_minutesSpin->GetValue()));
    });
    if (parent == nullptr) {
        CentreOnScreen();
    }
}

void CGeneralSettingsDlg::CreateControls() {
    const SGeneralSettingsOffers& offers = m_model.Offers();
    auto* const top = new wxBoxSizer(wxVERTICAL);
    m_pageBar =
        new CPagebar(this, kIdPageBar, wxDefaultPosition, ConvertDialogToPixels(wxSize(487, 29)));
    top->Add(m_pageBar, wxSizerFlags().Expand());
    const wxSizerFlags row = wxSizerFlags().Expand().Border(wxALL, FromDIP(4));
    const wxSizerFlags group = wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxTOP, FromDIP(8));
    const wxSizerFlags centred = wxSizerFlags().Centre().Border(wxLEFT, FromDIP(6));
    const wxSize button = ConvertDialogToPixels(wxSize(60, 14));

    // Caching and autosave.
    auto* const caching =
        new wxStaticBoxSizer(wxVERTICAL, this, dialogs::toWx(m_model.CachingGroupTitle()));
    m_cachingGroup = caching->GetStaticBox();
    m_cachingGroup->SetId(kIdCachingGroup);
    wxWindow* const box = m_cachingGroup;
    m_tempFolderLabel = new wxStaticText(
        box, kIdTempFolderLabel,
        settingsdlg::text(u"CCachingOptionsDlg.TemporaryFiles", u"Folder for Temporary Files:"));
    caching->Add(m_tempFolderLabel, row);
    auto* const tempRow = new wxBoxSizer(wxHORIZONTAL);
    m_tempFolder = new wxTextCtrl(box, kIdTempFolder);
    tempRow->Add(m_tempFolder, wxSizerFlags(1).Centre());
    tempRow->Add(
        new wxButton(box, kIdBrowseTempFolder, settingsdlg::text(u"Global.Browse", u"Browse..."),
                     wxDefaultPosition, button),
        centred);
    tempRow->Add(
        new wxButton(box, kIdDefaultTempFolder,
                     settingsdlg::text(u"CCachingOptionsDlg.DefaultFolder", u"&Default Folder"),
                     wxDefaultPosition, button),
        centred);
    caching->Add(tempRow, row);
    m_projectFolderLabel =
        new wxStaticText(box, kIdProjectFolderLabel,
                         settingsdlg::text(u"CCachingOptionsDlg.DefaultProjectFolder",
                                           u"Default folder for project files:"));
    caching->Add(m_projectFolderLabel, row);
    auto* const projectRow = new wxBoxSizer(wxHORIZONTAL);
    m_projectFolder = new wxTextCtrl(box, kIdProjectFolder);
    projectRow->Add(m_projectFolder, wxSizerFlags(1).Centre());
    m_browseProject =
        new wxButton(box, kIdBrowseProjectFolder, settingsdlg::text(u"Global.Browse", u"Browse..."),
                     wxDefaultPosition, button);
    projectRow->Add(m_browseProject, centred);
    m_defaultProject =
        new wxButton(box, kIdDefaultProjectFolder,
                     settingsdlg::text(u"CCachingOptionsDlg.DefaultFolder", u"&Default Folder"),
                     wxDefaultPosition, button);
    projectRow->Add(m_defaultProject, centred);
    caching->Add(projectRow, row);
    auto* const autosaveRow = new wxBoxSizer(wxHORIZONTAL);
    m_autosave = new wxCheckBox(
        box, kIdAutosave,
        settingsdlg::text(u"CGeneralSettingsDlg.AutoSave.Description", u"Enable autosave"));
    autosaveRow->Add(m_autosave, wxSizerFlags().Centre());
    m_minutes =
        new wxTextCtrl(box, kIdMinutes, wxEmptyString, wxDefaultPosition,
                       ConvertDialogToPixels(wxSize(28, 12)), 0, wxTextValidator(wxFILTER_DIGITS));
    autosaveRow->Add(m_minutes, centred);
    m_minutesSpin = new wxSpinButton(box, kIdMinutesSpin, wxDefaultPosition, wxDefaultSize,
                                     wxSP_VERTICAL | wxSP_ARROW_KEYS);
    autosaveRow->Add(m_minutesSpin, wxSizerFlags().Centre());
    m_minutesLabel =
        new wxStaticText(box, kIdMinutesLabel,
                         settingsdlg::text(u"CGeneralSettingsDlg.AutoSave.Minutes", u"minutes"));
    autosaveRow->Add(m_minutesLabel, centred);
    caching->Add(autosaveRow, row);
    top->Add(caching, group);
    for (wxWindow* const window :
         {static_cast<wxWindow*>(m_projectFolderLabel), static_cast<wxWindow*>(m_projectFolder),
          m_browseProject, m_defaultProject}) {
        window->Show(offers.projectFolder);
    }
    for (wxWindow* const window :
         {static_cast<wxWindow*>(m_autosave), static_cast<wxWindow*>(m_minutes),
          static_cast<wxWindow*>(m_minutesSpin), static_cast<wxWindow*>(m_minutesLabel)}) {
        window->Show(offers.autosave);
    }

    // Burn options beside the compatibility switches.
    auto* const middle = new wxBoxSizer(wxHORIZONTAL);
    auto* const burn = new wxStaticBoxSizer(
        wxVERTICAL, this,
        settingsdlg::text(u"CGeneralSettingsDlg.BurnOptionsGroupTitle", u"Burn options"));
    burn->GetStaticBox()->SetId(kIdBurnGroup);
    const auto check = [&row](wxStaticBoxSizer* group, int id, const wxString& label) {
        auto* const box = new wxCheckBox(group->GetStaticBox(), id, label);
        group->Add(box, row);
        return box;
    };
    m_extendedDriveSearch = check(burn, kIdExtendedDriveSearch,
                                  settingsdlg::text(u"CDriveOptionsDlg.EnableExtendedDriveSearch",
                                                    u"Enable extended drive enumeration"));
    m_checkAccessRights = check(burn, kIdCheckAccessRights,
                                settingsdlg::text(u"RecordingOptionsDlg.CheckFileAccessRights",
                                                  u"Check file access rights before burning."));
    m_eject = check(burn, kIdEject,
                    settingsdlg::text(u"RecordingOptionsDlg.Eject", u"Eject Disc after burning."));
    m_trayClose = check(burn, kIdTrayClose,
                        settingsdlg::text(u"RecordingOptionsDlg.CloseTrayOnVerify",
                                          u"Automatically close tray before verifying."));
    m_notifyAfterShutdown =
        check(burn, kIdNotifyAfterShutdown,
              settingsdlg::text(u"RecordingOptionsDlg.NotifyAfterAutomaticShutDown",
                                u"Show notification after burning with automatic shut down"));
    m_notifyAfterShutdown->Show(offers.notifyAfterShutdown);
    middle->Add(burn, wxSizerFlags(1).Expand().Border(wxRIGHT, FromDIP(4)));
    auto* const compatibility = new wxStaticBoxSizer(
        wxVERTICAL, this,
        settingsdlg::text(u"CGeneralSettingsDlg.CompatibilityGroupTitle", u"Compatibility"));
    compatibility->GetStaticBox()->SetId(kIdCompatibilityGroup);
    m_hardwareAcceleration =
        check(compatibility, kIdHardwareAcceleration, dialogs::toWx(m_model.AccelerationText()));
    m_hardwareAcceleration->Show(offers.hardwareAcceleration);
    m_oldFileDialog = check(compatibility, kIdOldFileDialog,
                            settingsdlg::text(u"CGraphicsOptionsDlg.EnableOldFileDialog2",
                                              u"Enable old file selection dialog"));
    m_oldDvdModule = check(compatibility, kIdOldDvdModule,
                           settingsdlg::text(u"CGraphicsOptionsDlg.EnableOldDVDModule",
                                             u"Disable new DVD menu creation behavior."));
    m_oldDvdModule->Show(offers.oldDvdModule);
    m_newSkinNotification =
        check(compatibility, kIdNewSkinNotification,
              settingsdlg::text(u"CGeneralSettingsDlg.NewSkinNotificationEnabled",
                                u"Show notification when a new skin is available"));
    m_newSkinNotification->Show(offers.skinNotification);
    middle->Add(compatibility, wxSizerFlags(1).Expand().Border(wxLEFT, FromDIP(4)));
    top->Add(middle, group);

    // Confirm dialogs.
    auto* const confirm = new wxStaticBoxSizer(
        wxHORIZONTAL, this,
        settingsdlg::text(u"CGeneralSettingsDlg.ConfirmDialogTitle", u"Confirm Dialogs"));
    confirm->GetStaticBox()->SetId(kIdConfirmGroup);
    confirm->Add(new wxButton(confirm->GetStaticBox(), kIdReset,
                              settingsdlg::text(u"CGlobal.ResetButton", u"Reset"),
                              wxDefaultPosition, button),
                 wxSizerFlags().Centre().Border(wxALL, FromDIP(4)));
    confirm->Add(new wxStaticText(confirm->GetStaticBox(), kIdResetDescription,
                                  settingsdlg::text(u"CGeneralSettingsDlg.ConfirmDialogDescr",
                                                    u"Reset will re-enable all confirm dialogs")),
                 wxSizerFlags().Centre().Border(wxALL, FromDIP(4)));
    top->Add(confirm, group);

    // Help at the left, OK and Cancel at the right.
    auto* const buttons = new wxBoxSizer(wxHORIZONTAL);
    const wxSize dialogButton = ConvertDialogToPixels(wxSize(50, 14));
    buttons->Add(new wxButton(this, wxID_HELP, settingsdlg::text(u"Global.HelpButton", u"&Help"),
                              wxDefaultPosition, dialogButton));
    buttons->AddStretchSpacer();
    auto* const ok = new wxButton(this, wxID_OK, settingsdlg::text(u"Global.OkButton", u"&OK"),
                                  wxDefaultPosition, dialogButton);
    ok->SetDefault();
    buttons->Add(ok, wxSizerFlags().Border(wxRIGHT, FromDIP(6)));
    buttons->Add(new wxButton(this, wxID_CANCEL,
                              settingsdlg::text(u"Global.CancelButton", u"&Cancel"),
                              wxDefaultPosition, dialogButton));
    top->Add(buttons, wxSizerFlags().Expand().Border(wxALL, FromDIP(8)));
    SetSizerAndFit(top);
}
