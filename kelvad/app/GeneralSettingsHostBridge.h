#pragma once

#include <cstdint>
#include <string>

#include "kelvad/settingsdlg/GeneralSettingsHost.h"

class CKelvadApp;

// The application object's side of the general settings dialog: its settings and their named
// accessors, the path manager's temporary folder, the engine's drive search, the graphics
// switches, the message box and help. Made for one run of the dialog. GUI thread.
class CKelvadGeneralSettingsHost final : public IGeneralSettingsHost {
public:
    explicit CKelvadGeneralSettingsHost(CKelvadApp& app) : m_app(app) {}

    bool IsFeatureEnabled(std::uint32_t bit) override;
    int GetProfileInt(const std::u16string& section, const std::u16string& entry,
                      int defaultValue) override;
    bool WriteProfileInt(const std::u16string& section, const std::u16string& entry,
                         int value) override;
    std::u16string GetStoredTempFolder() override;
    void ApplyTempFolder(const std::u16string& parent) override;
    std::u16string GetSystemTempFolder() override;
    std::u16string GetInitialProjectFolder() override;
    void SetInitialProjectFolder(const std::u16string& folder) override;
    std::u16string GetDefaultProjectFolder() override;
    // The software renderer library is never part of this program.
    bool IsSoftwareRendererPresent() override { return false; }
    bool IsHardwareAccelerationOffered() override;
    bool IsHardwareAccelerationEnabled() override;
    void CheckGraphicsAdapter(bool quiet) override;
    void ApplyHardwareAcceleration(bool enable, bool quiet) override;
    void ApplyHardwareEncoderSetting(bool force) override;
    void SetEngineExtendedDriveSearch(bool on) override;
    bool IsNewSkinNotificationEnabled() override;
    void SetNewSkinNotification(bool on) override;
    bool IsAutoSaveEnabled() override;
    int GetAutoSaveInterval() override;
    void SetAutoSave(bool enabled, int minutes) override;
    int GetOpenFileDialogVersion() override;
    void SetOpenFileDialogVersion(int version) override;
    bool ShouldEjectAfterWrite() override;
    void SetEjectAfterWrite(bool eject) override;
    bool IsTrayCloseOnVerify() override;
    void SetTrayCloseOnVerify(bool close) override;
    bool IsNotifyAfterShutdown() override;
    void SetNotifyAfterShutdown(bool notify) override;
    bool IsOldDvdModuleUsed() override;
    void SetOldDvdModuleUsed(bool useOld) override;
    int ShowMessageNoCaption(const std::u16string& text, unsigned style) override;
    void ShowHelpTopic(const std::u16string& topic) override;
    void SkinDialog(wxWindow* dialog, wxWindow* excluded) override;

private:
    CKelvadApp& m_app;
};
