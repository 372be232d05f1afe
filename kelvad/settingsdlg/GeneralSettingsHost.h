#pragma once
// What the general settings dialog asks of the application object.

#include <cstdint>
#include <string>

class wxWindow;

// The application's side of the general settings: its feature bits, its settings with their
// named accessors, the temporary and project folders, the graphics and engine switches, its
// message box and help. Folders are UTF-16 POSIX paths; folders handed out end with "/".
// Section and entry names compare without regard to case. The application implements it; tests
// use a fake. GUI thread only.
class IGeneralSettingsHost {
public:
    virtual ~IGeneralSettingsHost() = default;

    // Whether the build's feature bit is on.
    virtual bool IsFeatureEnabled(std::uint32_t bit) = 0;
    virtual int GetProfileInt(const std::u16string& section, const std::u16string& entry,
                              int defaultValue) = 0;
    virtual bool WriteProfileInt(const std::u16string& section, const std::u16string& entry,
                                 int value) = 0;

    // The stored parent of the temporary folder (its default when none is stored).
    virtual std::u16string GetStoredTempFolder() = 0;
    // The path manager adopts the parent at once; the engine and the temporary files follow.
    virtual void ApplyTempFolder(const std::u16string& parent) = 0;
    // The system's temporary folder, the target of the temporary folder's default button.
    virtual std::u16string GetSystemTempFolder() = 0;
    virtual std::u16string GetInitialProjectFolder() = 0;
    virtual void SetInitialProjectFolder(const std::u16string& folder) = 0;
    // The user's desktop folder.
    virtual std::u16string GetDefaultProjectFolder() = 0;

    // Whether the software renderer library lies beside the program.
    virtual bool IsSoftwareRendererPresent() = 0;
    virtual bool IsHardwareAccelerationOffered() = 0;
    virtual bool IsHardwareAccelerationEnabled() = 0;
    // Re-checks the stored acceleration setting against the graphics hardware.
    virtual void CheckGraphicsAdapter(bool quiet) = 0;
    virtual void ApplyHardwareAcceleration(bool enable, bool quiet) = 0;
    virtual void ApplyHardwareEncoderSetting(bool force) = 0;
    // Hands the extended drive search flag to the disc-writing engine.
    virtual void SetEngineExtendedDriveSearch(bool on) = 0;

    virtual bool IsNewSkinNotificationEnabled() = 0;
    // Writes only where the build offers the notification.
    virtual void SetNewSkinNotification(bool on) = 0;
    virtual bool IsAutoSaveEnabled() = 0;
    // Minutes, 1-30.
    virtual int GetAutoSaveInterval() = 0;
    virtual void SetAutoSave(bool enabled, int minutes) = 0;
    // 1 selects the classic file dialog, 2 the program's own.
    virtual int GetOpenFileDialogVersion() = 0;
    virtual void SetOpenFileDialogVersion(int version) = 0;
    virtual bool ShouldEjectAfterWrite() = 0;
    virtual void SetEjectAfterWrite(bool eject) = 0;
    virtual bool IsTrayCloseOnVerify() = 0;
    virtual void SetTrayCloseOnVerify(bool close) = 0;
    virtual bool IsNotifyAfterShutdown() = 0;
    virtual void SetNotifyAfterShutdown(bool notify) = 0;
    virtual bool IsOldDvdModuleUsed() = 0;
    virtual void SetOldDvdModuleUsed(bool useOld) = 0;

    // The application's message box without caption (Win32 style bits); answers the button.
    virtual int ShowMessageNoCaption(const std::u16string& text, unsigned style) = 0;
    // Opens a help topic ("#150000").
    virtual void ShowHelpTopic(const std::u16string& topic) = 0;
    // Applies the control skin to the dialog's children, leaving out the excluded window.
    virtual void SkinDialog(wxWindow* dialog, wxWindow* excluded) = 0;
};
