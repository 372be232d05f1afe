/*
 * Connects the general settings dialog to the application: each question or change is passed to
 * the application object, its settings or its engine manager, with strings converted on the way.
 * The object keeps no copy of a setting, so a setter takes effect at once and the next getter
 * reads the application's current answer. Some getters and setters pass a feature's state along or
 * depend on it in the application, so a switch can read as off whatever is stored.
 */
#include "kelvad/app/GeneralSettingsHostBridge.h"

#include <wx/window.h>

#include "kelvad/app/KelvadApp.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/System.h"
#include "wxutil/WxText.h"

namespace {

// Handed to both the getter and the setter of the DVD module choice, which must agree on it.
constexpr std::uint32_t kFeatureOldDvdModule = 62;

vanto::String toString(const std::u16string& text) {
    return vanto::String(text.data(), static_cast<std::int32_t>(text.size()));
}

}  // namespace

bool CKelvadGeneralSettingsHost::IsFeatureEnabled(std::uint32_t bit) {
    return m_app.IsFeatureEnabled(bit);
}

int CKelvadGeneralSettingsHost::GetProfileInt(const std::u16string& section,
                                              const std::u16string& entry, int defaultValue) {
    return m_app.GetProfileInt(toString(section), toString(entry), defaultValue);
}

bool CKelvadGeneralSettingsHost::WriteProfileInt(const std::u16string& section,
                                                 const std::u16string& entry, int value) {
    return m_app.WriteProfileInt(toString(section), toString(entry), value);
}

// An empty stored folder means that none was chosen, and the path manager's default parent takes
// its place. The dialog therefore shows the folder in effect, not a blank.
std::u16string CKelvadGeneralSettingsHost::GetStoredTempFolder() {
    const std::string stored = m_app.GetCachingFolder(true);
    return stored.empty() ? CPathManager::DefaultTempParent()
                          : vanto::String::fromUTF8Bytes(stored).toStdU16String();
}

void CKelvadGeneralSettingsHost::ApplyTempFolder(const std::u16string& parent) {
    m_app.ApplyTempFolder(parent);
}

std::u16string CKelvadGeneralSettingsHost::GetSystemTempFolder() {
    // A system folder that can't be found or turned into a path gives the empty string, so a
    // std::exception raised on the way doesn't reach the dialog.
    try {
        const vanto::P<vanto::IURI> folder = vanto::getSystem()->getTempFolder();
        const vanto::String path = vanto::globalObject<vanto::IPathes>()->uriToPath(*folder, false);
        return path.isNull() ? std::u16string() : path.toStdU16String();
    } catch (const std::exception&) {
        return {};
    }
}

std::u16string CKelvadGeneralSettingsHost::GetInitialProjectFolder() {
    return m_app.GetSettings().GetInitialProjectDirectory().toStdU16String();
}

void CKelvadGeneralSettingsHost::SetInitialProjectFolder(const std::u16string& folder) {
    m_app.GetSettings().SetInitialProjectDirectory(toString(folder));
}

std::u16string CKelvadGeneralSettingsHost::GetDefaultProjectFolder() {
    return CAppSettings::GetDefaultProjectDirectory().toStdU16String();
}

// The same four features as CFeatureSet::HasGraphicsFeature, here by number: 23 or 24 for
// authoring, 22 for the autorun disc, 54 for skins. A change to one list needs the same change in
// the other.
bool CKelvadGeneralSettingsHost::IsHardwareAccelerationOffered() {
    return m_app.IsFeatureEnabled(23) || m_app.IsFeatureEnabled(24) || m_app.IsFeatureEnabled(22) ||
           m_app.IsFeatureEnabled(54);
}

bool CKelvadGeneralSettingsHost::IsHardwareAccelerationEnabled() {
    return m_app.IsHardwareAccelerationEnabled();
}

// Tests the adapter with the stored choice, whereas ApplyHardwareAcceleration takes the choice
// from its caller. Both may end with the stored value set to 0.
void CKelvadGeneralSettingsHost::CheckGraphicsAdapter(bool quiet) {
    m_app.CheckGraphicsAdapter(quiet);
}

void CKelvadGeneralSettingsHost::ApplyHardwareAcceleration(bool enable, bool quiet) {
    m_app.ApplyHardwareAcceleration(enable, quiet);
}

void CKelvadGeneralSettingsHost::ApplyHardwareEncoderSetting(bool force) {
    m_app.ApplyHardwareEncoderSetting(force);
}

void CKelvadGeneralSettingsHost::SetEngineExtendedDriveSearch(bool on) {
    // Without an engine manager there is nothing to switch, and the call does nothing. It doesn't
    // store the choice either.
    if (m_app.GetEngineManager()) {
        m_app.GetEngineManager()->SetExtendedDriveSearch(on);
    }
}

// Also false where the skin features are off; SetNewSkinNotification then writes nothing.
bool CKelvadGeneralSettingsHost::IsNewSkinNotificationEnabled() {
    return m_app.GetNewSkinNotification();
}

void CKelvadGeneralSettingsHost::SetNewSkinNotification(bool on) {
    m_app.SetNewSkinNotification(on);
}

bool CKelvadGeneralSettingsHost::IsAutoSaveEnabled() {
    return m_app.IsAutoSaveEnabled();
}

int CKelvadGeneralSettingsHost::GetAutoSaveInterval() {
    return m_app.GetAutoSaveInterval();
}

void CKelvadGeneralSettingsHost::SetAutoSave(bool enabled, int minutes) {
    m_app.SetAutoSave(enabled, minutes);
}

// Already limited by the application: a stored number outside 0 to 2 arrives here as 2.
int CKelvadGeneralSettingsHost::GetOpenFileDialogVersion() {
    return m_app.GetOpenFileDialogVersion();
}

void CKelvadGeneralSettingsHost::SetOpenFileDialogVersion(int version) {
    m_app.SetOpenFileDialogVersion(version);
}

bool CKelvadGeneralSettingsHost::ShouldEjectAfterWrite() {
    // The setting only: neither the shut-down nor an image target plays a part here.
    return m_app.GetSettings().ShouldEjectAfterWrite(true, false, false);
}

void CKelvadGeneralSettingsHost::SetEjectAfterWrite(bool eject) {
    m_app.GetSettings().SetEjectAfterWrite(eject);
}

bool CKelvadGeneralSettingsHost::IsTrayCloseOnVerify() {
    return m_app.IsTrayCloseOnVerify();
}

// Written straight to the settings, while the getter above asks the application object.
void CKelvadGeneralSettingsHost::SetTrayCloseOnVerify(bool close) {
    m_app.GetSettings().SetTrayCloseOnVerify(close);
}

bool CKelvadGeneralSettingsHost::IsNotifyAfterShutdown() {
    return m_app.GetNotifyAfterShutdown();
}

void CKelvadGeneralSettingsHost::SetNotifyAfterShutdown(bool notify) {
    m_app.GetSettings().SetNotifyAfterShutdown(notify);
}

bool CKelvadGeneralSettingsHost::IsOldDvdModuleUsed() {
    // The feature's state goes along with the question, so the settings can take this edition into
    // account.
    return m_app.GetSettings().UseOldDVDModule(m_app.IsFeatureEnabled(kFeatureOldDvdModule));
}

void CKelvadGeneralSettingsHost::SetOldDvdModuleUsed(bool useOld) {
    m_app.GetSettings().SetUseOldDVDModule(m_app.IsFeatureEnabled(kFeatureOldDvdModule), useOld);
}

int CKelvadGeneralSettingsHost::ShowMessageNoCaption(const std::u16string& text, unsigned style) {
    // Two conversions: UTF-16 to the suite's string, then to wxWidgets' own. The result is the
    // message box's answer, returned unchanged.
    return m_app.ShowMessageNoCaption(wxutil::toWxString(toString(text)), style);
}

void CKelvadGeneralSettingsHost::ShowHelpTopic(const std::u16string& topic) {
    m_app.ShowHelpTopic(topic);
}

void CKelvadGeneralSettingsHost::SkinDialog(wxWindow* dialog, wxWindow* excluded) {
    // The exclusion has to be made before the dialog is skinned, or it would come too late for
    // this pass.
    m_app.ExcludeWindowFromSkin(excluded);
    m_app.SkinWxWindow(dialog);
}
