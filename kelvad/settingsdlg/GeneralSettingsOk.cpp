// The OK of the general settings: the folder checks and the saving of the options.
#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/settingsdlg/GeneralSettingsModel.h"
#include "kelvad/support/AppServices.h"
#include "kelvad/util/FileHelpers.h"

namespace {

const std::u16string kGeneral = u"General";

// The messages of a folder check, key and English text each.
struct SFolderCheckTexts {
    // Each key is followed by the English text used when the key has no translation. Only pointers
    // are kept, which works because the tables below point at string literals.
    const char16_t* invalidKey;
    const char16_t* invalid;
    const char16_t* notAFolderKey;
    const char16_t* notAFolder;
    const char16_t* readOnlyKey;
    const char16_t* readOnly;
};

// The initialisers follow the field order: invalid, not a folder, read-only. All six have the same
// type, so a swapped pair would still compile.
const SFolderCheckTexts kTempFolderTexts = {
    u"CGeneralSettingsDlg.CheckTempFolder",
    u"Please check the path for temporary files. The path is not a valid folder.",
    u"CGeneralSettingsDlg.TempPathNotAFolder",
    u"The path you specified for temporary files is not a folder.",
    u"CGeneralSettingsDlg.TempFolderReadOnly",
    u"The path you specified for temporary files is read-only."};

const SFolderCheckTexts kProjectFolderTexts = {
    u"CGeneralSettingsDlg.CheckSaveAsFolder",
    u"Please check the default path for project files. The path is not a valid folder.",
    u"CGeneralSettingsDlg.SaveAsPathNotAFolder",
    u"The path you specified for project files is not a folder.",
    u"CGeneralSettingsDlg.ProjectFolderReadOnly",
    u"The path you specified for project files is read-only."};

// Whether files can be made in the folder; otherwise the host shows why.
bool checkFolder(IGeneralSettingsHost& host, const std::u16string& folder,
                 const SFolderCheckTexts& texts) {
    // 1 is the only result that passes. -2 and -4 have messages of their own, and any other code
    // gets the general text about an invalid path.
    switch (testFolderWritable(folder)) {
        case 1:
            return true;
        case -2:
            host.ShowMessageNoCaption(dialogs::localized(texts.notAFolderKey, texts.notAFolder),
                                      kMessageIconError);
            return false;
        case -4:
            host.ShowMessageNoCaption(dialogs::localized(texts.readOnlyKey, texts.readOnly),
                                      kMessageIconError);
            return false;
        default:
            host.ShowMessageNoCaption(dialogs::localized(texts.invalidKey, texts.invalid),
                                      kMessageIconError);
            return false;
    }
}

}  // namespace

// Works in stages, and a later failure does not undo an earlier one. The temporary folder is
// applied before the project folder is checked, so a bad project folder returns false with the new
// temporary folder already in force and no option saved.
bool CGeneralSettingsModel::Ok() {
    if (!checkFolder(m_host, m_controls.tempFolder, kTempFolderTexts)) {
        return false;
    }
    m_host.ApplyTempFolder(m_controls.tempFolder);
    if (m_offers.projectFolder) {
        if (!checkFolder(m_host, m_controls.projectFolder, kProjectFolderTexts)) {
            return false;
        }
        m_host.SetInitialProjectFolder(m_controls.projectFolder);
    }
    // The restart advice is only information: the options are saved by then and the dialog may
    // close.
    if (SaveOptions()) {
        m_host.ShowMessageNoCaption(
            dialogs::localized(u"MainDlg.ExtDriveChanged",
                               u"The application will use the new settings the next "
                               u"time the application is started"),
            kMessageIconInformation);
    }
    return true;
}

// Saves the check boxes and autosave; true when a restart is advised.
bool CGeneralSettingsModel::SaveOptions() {
    const SGeneralSettingsControls& c = m_controls;
    const bool acceleration = m_offers.hardwareAcceleration && c.hardwareAcceleration;
    m_host.SetNewSkinNotification(c.newSkinNotification);
    m_host.SetOpenFileDialogVersion(c.oldFileDialog ? 1 : 2);
    if (m_offers.hardwareAcceleration) {
        if (m_offers.encoderAcceleration) {
            // The entry is negated, so a ticked box stores 0. It has to be written before the next
            // call, which is not told the new state.
            m_host.WriteProfileInt(kGeneral, u"DisableHardwareEncoders", acceleration ? 0 : 1);
            m_host.ApplyHardwareEncoderSetting(true);
        } else {
            m_host.ApplyHardwareAcceleration(acceleration, false);
        }
    }
    m_host.SetEjectAfterWrite(c.ejectAfterWrite);
    m_host.SetTrayCloseOnVerify(c.trayCloseOnVerify);
    m_host.SetNotifyAfterShutdown(c.notifyAfterShutdown);

    bool restart = false;
    // Both sides are compared as on or off, so a stored 2 with a ticked box is no change. Only a
    // real change is written, handed to the engine and followed by the restart advice.
    if ((m_host.GetProfileInt(kGeneral, u"ExtendedDriveSearch", 0) != 0) != c.extendedDriveSearch) {
        m_host.WriteProfileInt(kGeneral, u"ExtendedDriveSearch", c.extendedDriveSearch ? 1 : 0);
        m_host.SetEngineExtendedDriveSearch(c.extendedDriveSearch);
        restart = true;
    }
    // A change here is saved without asking for a restart.
    if ((m_host.GetProfileInt(kGeneral, u"CheckFileAccessRights", 0) != 0) !=
        c.checkFileAccessRights) {
        m_host.WriteProfileInt(kGeneral, u"CheckFileAccessRights", c.checkFileAccessRights ? 1 : 0);
    }
    if (m_host.IsOldDvdModuleUsed() != c.oldDvdModule) {
        m_host.SetOldDvdModuleUsed(c.oldDvdModule);
        restart = true;
    }
    // Controls() lets any number into the field, so the range is enforced once more before saving.
    const int minutes = ClampMinutes(c.autosaveMinutes);
    const bool autosave = AutosaveControlsEnabled();
    // One call stores both values when either differs. With autosave stored as on at 10 minutes,
    // clearing the box calls SetAutoSave(false, 10), so the interval is kept for the next time.
    if (m_offers.autosave &&
        (minutes != m_host.GetAutoSaveInterval() || autosave != m_host.IsAutoSaveEnabled())) {
        m_host.SetAutoSave(autosave, minutes);
    }
    return restart;
}
