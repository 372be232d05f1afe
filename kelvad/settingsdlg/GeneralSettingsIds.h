/*
 * Names the control ids shared by the dialog's code. The GUI tests look the same controls up by
 * bare number, such as 1124 for the temporary folder edit or 1326 for the autosave box, so a value
 * changed here has to be changed there too.
 */
#pragma once
// The ids of the general settings dialog's controls.

namespace settingsdlg {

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

}  // namespace settingsdlg
