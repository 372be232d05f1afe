#pragma once
// The general settings dialog without its window: what the controls show, which of them the
// build offers, the checks and the saving of OK, the reset of remembered answers and the
// free-space texts.

#include <cstdint>
#include <functional>
#include <string>

#include "kelvad/settingsdlg/GeneralSettingsHost.h"

// The values of the dialog's controls.
struct SGeneralSettingsControls {
    std::u16string tempFolder;     // parent folder of the temporary folder
    std::u16string projectFolder;  // default folder of project files
    bool extendedDriveSearch = false;
    bool checkFileAccessRights = false;
    bool ejectAfterWrite = false;
    bool trayCloseOnVerify = false;
    bool notifyAfterShutdown = false;
    bool hardwareAcceleration = false;
    bool oldFileDialog = false;
    bool oldDvdModule = false;
    bool newSkinNotification = false;
    bool autosave = false;
    int autosaveMinutes = 10;  // the spin position
};

// Which controls the build offers.
struct SGeneralSettingsOffers {
    bool autosave = false;             // feature 61
    bool projectFolder = false;        // feature 65
    bool notifyAfterShutdown = false;  // feature 69
    bool oldDvdModule = false;         // feature 62
    bool skinNotification = false;     // feature 54 and one of 57, 58, 60
    // The acceleration check box is shown and saved.
    bool hardwareAcceleration = false;
    // The check box switches the hardware video encoders instead of the DVD menus' drawing.
    bool encoderAcceleration = false;
};

// The model of CGeneralSettingsDlg. Holds a reference to the host, which outlives it. Settings
// change only through Ok and Reset. GUI thread only; nothing raises.
class CGeneralSettingsModel {
public:
    // Bytes free to the user on the folder's volume, negative when not known.
    using FreeBytesQuery = std::function<std::int64_t(const std::u16string& folder)>;

    static constexpr int kMinAutosaveMinutes = 1;
    static constexpr int kMaxAutosaveMinutes = 30;

    CGeneralSettingsModel(IGeneralSettingsHost& host, FreeBytesQuery freeBytes);

    // What the dialog's initialisation does: the offers, the graphics check, the values.
    void Init();

    const SGeneralSettingsOffers& Offers() const { return m_offers; }
    SGeneralSettingsControls& Controls() { return m_controls; }
    const SGeneralSettingsControls& Controls() const { return m_controls; }

    // Texts of the controls that depend on the offers or on the values.
    std::u16string CachingGroupTitle() const;
    std::u16string AccelerationText() const;
    std::u16string AccelerationToolTip() const;
    // Label 1123 for the temporary folder: the free-space form with the folder's free space.
    std::u16string TempFolderLabel(const std::u16string& folder) const;
    // The free space of the folder as "7.500  GB" (the folder browser's value text); empty
    // when it is not known.
    std::u16string FormatFreeSpace(const std::u16string& folder) const;

    // The autosave minutes label and edit are enabled with feature 61 and the box ticked.
    bool AutosaveControlsEnabled() const;
    static int ClampMinutes(int minutes);
    // The spin position after leaving the minutes edit with this text: its number clamped to
    // 1-30; a text without digits keeps the position.
    int MinutesAfterEdit(const std::u16string& text) const;

    // The default buttons.
    void UseDefaultTempFolder();
    void UseDefaultProjectFolder();
    // The folder with trailing separators trimmed and one "/" appended.
    static std::u16string WithOneSeparator(std::u16string folder);

    // Shows the remembered answers of the confirmation dialogs again; acts at once.
    void Reset();
    // Checks the folders and saves; false (the dialog stays open) after a failed check, whose
    // message has been shown.
    bool Ok();

private:
    bool SaveOptions();

    IGeneralSettingsHost& m_host;
    FreeBytesQuery m_freeBytes;
    SGeneralSettingsOffers m_offers;
    SGeneralSettingsControls m_controls;
};
