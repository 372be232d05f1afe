/*
 * Loads the control values from the host, derives the texts and states that depend on them, and
 * resets remembered answers, all without a window. Init has to run first: it settles the offers,
 * and the value loads, the texts and the autosave state then read them. After that the control
 * values are the working copy, open to change through Controls(). The default buttons touch that
 * copy only, while Reset writes to the host at once and leaves the copy alone.
 */
#include "kelvad/settingsdlg/GeneralSettingsModel.h"

#include <algorithm>
#include <string>
#include <utility>

#include "kelvad/dialogs/DialogTexts.h"
#include "kelvad/support/AppServices.h"

namespace {

constexpr std::uint32_t kFeatureSkins = 54;
constexpr std::uint32_t kFeatureAutosave = 61;
constexpr std::uint32_t kFeatureOldDvdModule = 62;
constexpr std::uint32_t kFeatureHandleBurnIso = 63;
constexpr std::uint32_t kFeatureProjectFolder = 65;
constexpr std::uint32_t kFeatureNotifyAfterShutdown = 69;
constexpr std::uint32_t kFeatureEncoderAcceleration = 85;

// The lists whose delete confirmations remember their answer.
constexpr int kConfirmDeleteLists[] = {1012, 1125, 106};

const std::u16string kGeneral = u"General";

}  // namespace

CGeneralSettingsModel::CGeneralSettingsModel(IGeneralSettingsHost& host, FreeBytesQuery freeBytes)
    : m_host(host), m_freeBytes(std::move(freeBytes)) {}

void CGeneralSettingsModel::Init() {
    m_offers.hardwareAcceleration = m_host.IsHardwareAccelerationOffered();
    // Without the software renderer the acceleration box either changes its meaning or goes. With
    // feature 85 it stands for the video encoders, but is still shown only if the host offered
    // acceleration above; without feature 85 the offer is withdrawn.
    if (!m_host.IsSoftwareRendererPresent()) {
        if (m_host.IsFeatureEnabled(kFeatureEncoderAcceleration)) {
            m_offers.encoderAcceleration = true;
        } else {
            m_offers.hardwareAcceleration = false;
        }
    }
    // This runs before the values are read below, so that IsHardwareAccelerationEnabled answers
    // from the re-checked setting. The encoder form reads a different entry and needs no check.
    if (m_offers.hardwareAcceleration && !m_offers.encoderAcceleration) {
        m_host.CheckGraphicsAdapter(true);
    }
    m_offers.autosave = m_host.IsFeatureEnabled(kFeatureAutosave);
    m_offers.projectFolder = m_host.IsFeatureEnabled(kFeatureProjectFolder);
    m_offers.notifyAfterShutdown = m_host.IsFeatureEnabled(kFeatureNotifyAfterShutdown);
    m_offers.oldDvdModule = m_host.IsFeatureEnabled(kFeatureOldDvdModule);
    m_offers.skinNotification =
        m_host.IsFeatureEnabled(kFeatureSkins) &&
        (m_host.IsFeatureEnabled(57) || m_host.IsFeatureEnabled(58) || m_host.IsFeatureEnabled(60));

    SGeneralSettingsControls& c = m_controls;
    c.newSkinNotification = m_host.IsNewSkinNotificationEnabled();
    c.autosaveMinutes = ClampMinutes(m_host.GetAutoSaveInterval());
    c.autosave = m_host.IsAutoSaveEnabled();
    c.tempFolder = WithOneSeparator(m_host.GetStoredTempFolder());
    // Where the folder is not offered the value stays empty, and Ok neither checks nor stores it.
    if (m_offers.projectFolder) {
        c.projectFolder = WithOneSeparator(m_host.GetInitialProjectFolder());
    }
    c.oldFileDialog = m_host.GetOpenFileDialogVersion() == 1;
    c.oldDvdModule = m_host.IsOldDvdModuleUsed();
    // The encoder entry is stored negated: 0 or a missing entry ticks the box, any other number
    // clears it.
    c.hardwareAcceleration =
        m_offers.encoderAcceleration
            ? m_host.GetProfileInt(kGeneral, u"DisableHardwareEncoders", 0) == 0
            : m_host.IsHardwareAccelerationEnabled();
    c.trayCloseOnVerify = m_host.IsTrayCloseOnVerify();
    c.ejectAfterWrite = m_host.ShouldEjectAfterWrite();
    c.notifyAfterShutdown = m_host.IsNotifyAfterShutdown();
    c.extendedDriveSearch = m_host.GetProfileInt(kGeneral, u"ExtendedDriveSearch", 0) != 0;
    c.checkFileAccessRights = m_host.GetProfileInt(kGeneral, u"CheckFileAccessRights", 0) != 0;
}

std::u16string CGeneralSettingsModel::CachingGroupTitle() const {
    return m_offers.autosave
               ? dialogs::localized(u"CGeneralSettingsDlg.CachingAutosaveGroupTitle",
                                    u"Caching and autosave")
               : dialogs::localized(u"CGeneralSettingsDlg.CachingGroupTitle", u"Caching");
}

std::u16string CGeneralSettingsModel::AccelerationText() const {
    return m_offers.encoderAcceleration
               ? dialogs::localized(u"CGraphicsOptionsDlg.EnableEncoderHardwareAcceleration",
                                    u"Enable Hardware Acceleration for video encoding")
               : dialogs::localized(u"CGraphicsOptionsDlg.EnableHardwareAcceleration",
                                    u"Enable Hardware Acceleration");
}

std::u16string CGeneralSettingsModel::AccelerationToolTip() const {
    return m_offers.encoderAcceleration
               ? dialogs::localized(
                     u"CGraphicsOptionsDlg.EncoderHardwareAccelerationDesc",
                     u"If this option is enabled, your graphics hardware is used to create "
                     u"video DVDs or BluRays.")
               : dialogs::localized(
                     u"CGraphicsOptionsDlg.HardwareAccelerationDesc",
                     u"If this option is enabled, your graphics hardware is used to draw the "
                     u"DVD menus.");
}

// SaveOptions stores this same answer as the autosave flag, so a ticked box counts only with the
// offer.
bool CGeneralSettingsModel::AutosaveControlsEnabled() const {
    return m_offers.autosave && m_controls.autosave;
}

int CGeneralSettingsModel::ClampMinutes(int minutes) {
    return std::clamp(minutes, kMinAutosaveMinutes, kMaxAutosaveMinutes);
}

// Takes the first run of digits after leading spaces: " 12x" gives 12, "0" gives 1 and "45" gives
// 30. An empty text, "x5" or "-5" keeps the current position, itself clamped.
int CGeneralSettingsModel::MinutesAfterEdit(const std::u16string& edit) const {
    const std::size_t start = edit.find_first_not_of(u' ');
    if (start == std::u16string::npos || edit[start] < u'0' || edit[start] > u'9') {
        return ClampMinutes(m_controls.autosaveMinutes);
    }
    int value = 0;
    for (std::size_t i = start; i < edit.size() && edit[i] >= u'0' && edit[i] <= u'9'; ++i) {
        // The cap keeps a long row of digits from overflowing: no step exceeds 1000 * 10 + 9. It
        // lies far above the maximum, so the clamped result is the same.
        value = std::min(value * 10 + (edit[i] - u'0'), 1000);
    }
    return ClampMinutes(value);
}

// "/tmp", "/tmp//" and "/tmp\" all become "/tmp/". The root loses its separator and gets it back;
// an empty folder also ends up as "/".
std::u16string CGeneralSettingsModel::WithOneSeparator(std::u16string folder) {
    while (!folder.empty() && (folder.back() == u'/' || folder.back() == u'\\')) {
        folder.pop_back();
    }
    return folder + u'/';
}

// The folder is taken as it comes, relying on the host's rule that folders handed out end with
// "/".
void CGeneralSettingsModel::UseDefaultTempFolder() {
    m_controls.tempFolder = m_host.GetSystemTempFolder();
}

void CGeneralSettingsModel::UseDefaultProjectFolder() {
    m_controls.projectFolder = m_host.GetDefaultProjectFolder();
}

void CGeneralSettingsModel::Reset() {
    for (const int list : kConfirmDeleteLists) {
        const std::string number = std::to_string(list);
        // Decimal digits are plain ASCII, so widening them one by one is enough: 1012 gives
        // "NeverAskDelete_1012".
        const std::u16string entry =
            u"NeverAskDelete_" + std::u16string(number.begin(), number.end());
        // Only answers that were remembered are written back; the entries further down are set to
        // 0 whatever they hold.
        if (m_host.GetProfileInt(kGeneral, entry, 0) != 0) {
            m_host.WriteProfileInt(kGeneral, entry, 0);
        }
    }
    for (const char16_t* entry : {u"NoAudioDeviceStart", u"NoAudioDevice", u"Resolution"}) {
        m_host.WriteProfileInt(kGeneral, entry, 0);
    }
    m_host.WriteProfileInt(u"Filter", u"ExtendedFilters", 0);
    if (m_host.IsFeatureEnabled(kFeatureHandleBurnIso)) {
        m_host.WriteProfileInt(kGeneral, u"HandleBurnIso", 0);
    }
    m_host.ShowMessageNoCaption(dialogs::localized(u"CGeneralSettingsDlg.ResetConfirm",
                                                   u"all confirm-dialogs will be shown again now."),
                                kMessageIconInformation);
}
