// The groups of the general settings dialog: caching and autosave, burn options and the
// compatibility switches.
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valtext.h>

#include "kelvad/settingsdlg/GeneralSettingsDlg.h"
#include "kelvad/settingsdlg/GeneralSettingsIds.h"
#include "kelvad/settingsdlg/SettingsText.h"

using namespace settingsdlg;

// Builds the group with the two folders and the autosave row, without values; InitDialog fills
// them in. The caller has to add the returned sizer to the window's own, which then owns it. The
// model must have been initialised, as its title and offers are read here.
wxSizer* CGeneralSettingsDlg::CreateCachingGroup() {
    const SGeneralSettingsOffers& offers = m_model.Offers();
    const wxSizerFlags row = wxSizerFlags().Expand().Border(wxALL, FromDIP(4));
    const wxSizerFlags centred = wxSizerFlags().Centre().Border(wxLEFT, FromDIP(6));
    const wxSize button = ConvertDialogToPixels(wxSize(60, 14));
    auto* const caching =
        new wxStaticBoxSizer(wxVERTICAL, this, dialogs::toWx(m_model.CachingGroupTitle()));
    // The static box is the parent of all controls in the group, as wxWidgets advises for controls
    // inside a wxStaticBoxSizer.
    m_cachingGroup = caching->GetStaticBox();
    m_cachingGroup->SetId(kIdCachingGroup);
    wxWindow* const box = m_cachingGroup;
    // This text is only a start value: OnTempFolderChanged replaces it with the one that names the
    // free space.
    m_tempFolderLabel = new wxStaticText(
        box, kIdTempFolderLabel,
        settingsdlg::text(u"CCachingOptionsDlg.TemporaryFiles", u"Folder for Temporary Files:"));
    caching->Add(m_tempFolderLabel, row);
    auto* const tempRow = new wxBoxSizer(wxHORIZONTAL);
    m_tempFolder = new wxTextCtrl(box, kIdTempFolder);
    // Proportion 1 gives the edit all the width that the two buttons leave over.
    tempRow->Add(m_tempFolder, wxSizerFlags(1).Centre());
    // No member is kept for this button. Its click travels up through the static box to the
    // dialog, where the constructor has bound the id.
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
    // Kept in a member, unlike the buttons of the temporary folder, because it is hidden below
    // when project folders are not offered.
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
    // The validator keeps out typed characters other than digits but sets no limit on the number.
    // The limits come later, from MinutesAfterEdit when the edit loses the focus and from
    // ClampMinutes in ReadControls.
    m_minutes =
        new wxTextCtrl(box, kIdMinutes, wxEmptyString, wxDefaultPosition,
                       ConvertDialogToPixels(wxSize(28, 12)), 0, wxTextValidator(wxFILTER_DIGITS));
    autosaveRow->Add(m_minutes, centred);
    // A bare spin button knows nothing of the edit beside it. Two handlers keep them together:
    // wxEVT_SPIN writes the number into the edit, and OnMinutesKillFocus sets the spin button from
    // the text.
    m_minutesSpin = new wxSpinButton(box, kIdMinutesSpin, wxDefaultPosition, wxDefaultSize,
                                     wxSP_VERTICAL | wxSP_ARROW_KEYS);
    autosaveRow->Add(m_minutesSpin, wxSizerFlags().Centre());
    m_minutesLabel =
        new wxStaticText(box, kIdMinutesLabel,
                         settingsdlg::text(u"CGeneralSettingsDlg.AutoSave.Minutes", u"minutes"));
    autosaveRow->Add(m_minutesLabel, centred);
    caching->Add(autosaveRow, row);
    // Controls that are not offered are created all the same and only hidden. InitDialog and
    // ReadControls therefore use the pointers without a null check; creating them only on demand
    // would break both. The casts give the list one common type, which the loop needs.
    for (wxWindow* const window :
         {static_cast<wxWindow*>(m_projectFolderLabel), static_cast<wxWindow*>(m_projectFolder),
          m_browseProject, m_defaultProject}) {
        window->Show(offers.projectFolder);
    }
    // Hidden windows take no space in a sizer, so without autosave the group simply ends after the
    // folders.
    for (wxWindow* const window :
         {static_cast<wxWindow*>(m_autosave), static_cast<wxWindow*>(m_minutes),
          static_cast<wxWindow*>(m_minutesSpin), static_cast<wxWindow*>(m_minutesLabel)}) {
        window->Show(offers.autosave);
    }
    return caching;
}

// Puts the burn options and the compatibility switches side by side; proportion 1 for both shares
// the width between them. As in the caching group, the ticks are set later by InitDialog.
wxSizer* CGeneralSettingsDlg::CreateOptionGroups() {
    const SGeneralSettingsOffers& offers = m_model.Offers();
    const wxSizerFlags row = wxSizerFlags().Expand().Border(wxALL, FromDIP(4));
    auto* const middle = new wxBoxSizer(wxHORIZONTAL);
    auto* const burn = new wxStaticBoxSizer(
        wxVERTICAL, this,
        settingsdlg::text(u"CGeneralSettingsDlg.BurnOptionsGroupTitle", u"Burn options"));
    burn->GetStaticBox()->SetId(kIdBurnGroup);
    // Makes a check box inside the group's static box, adds it as a row and returns it for the
    // member. It holds row by reference, so it must not outlive this function.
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
    // The only burn option that depends on the offers. Hiding it before CreateControls fits the
    // window leaves no gap in the group.
    m_notifyAfterShutdown->Show(offers.notifyAfterShutdown);
    // The border of 4 here and the 4 at the left of the other group add up to a gap of 8, the same
    // as the distance to the window's edges.
    middle->Add(burn, wxSizerFlags(1).Expand().Border(wxRIGHT, FromDIP(4)));
    auto* const compatibility = new wxStaticBoxSizer(
        wxVERTICAL, this,
        settingsdlg::text(u"CGeneralSettingsDlg.CompatibilityGroupTitle", u"Compatibility"));
    compatibility->GetStaticBox()->SetId(kIdCompatibilityGroup);
    // The wording comes from the model, as does the tooltip that InitToolTips sets for this box.
    m_hardwareAcceleration =
        check(compatibility, kIdHardwareAcceleration, dialogs::toWx(m_model.AccelerationText()));
    m_hardwareAcceleration->Show(offers.hardwareAcceleration);
    // Shown in every case, while the other three switches of this group depend on the offers.
    m_oldFileDialog = check(compatibility, kIdOldFileDialog,
                            settingsdlg::text(u"CGraphicsOptionsDlg.EnableOldFileDialog2",
                                              u"Enable old file selection dialog"));
    // The label speaks of disabling the new behaviour, so a tick means the old module, and the
    // value passes to and from oldDvdModule without being inverted.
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
    return middle;
}
