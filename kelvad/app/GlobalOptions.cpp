// The application object as the global options provider: the multi-disc counters and the
// after-write settings, and the general settings of the file dialogs, skins and graphics.
#include "kelvad/app/KelvadApp.h"

namespace {

constexpr std::uint32_t kFeaturePlaySoundAfterBurn = 28;
constexpr std::uint32_t kFeatureSkinPackagesOwn = 60;
constexpr std::int32_t kDefaultOpenFileDialogVersion = 2;
constexpr std::int32_t kBackupType = 15;

// Built during static initialisation, so the methods using it mustn't be called from a static
// initialiser of another source file.
const vanto::String kGeneral(u"General");

}  // namespace

bool CKelvadApp::IsMultiDiscJob() const {
    // The project type decides first. Only the types not named here look at the disc total, where
    // 1 gives false and 2 gives true.
    switch (m_currentProjectType) {
        case kBackupType:
            return !IsWritingWithoutDisc();
        case 16:
        case 32:
        case 33:
            return true;
        default:
            return m_project.discTotal > 1;
    }
}

vanto::String CKelvadApp::GetNextDiscStatus() {
    return GetDiscNumberStatus(m_project.discNext);
}

bool CKelvadApp::GetShutDownAfterBurn() const {
    // The feature is tested on reading only. SetShutDownAfterBurn stores the wish in any edition,
    // but without the feature the answer stays false.
    return IsFeatureEnabled(kFeatureShutDownAfterBurn) &&
           GetProfileInt(kGeneral, vanto::String(u"ShutDownAfterBurn"), 0) != 0;
}

void CKelvadApp::SetShutDownAfterBurn(bool on) {
    WriteProfileInt(kGeneral, vanto::String(u"ShutDownAfterBurn"), on ? 1 : 0);
}

bool CKelvadApp::GetSoundAfterBurn(vanto::String& file) {
    // The feature is tested first, so an edition without sounds never looks for an audio device.
    // The caller's file is overwritten on this path too.
    if (!IsFeatureEnabled(kFeaturePlaySoundAfterBurn) || !CheckAudioDevice(true)) {
        file = vanto::String(u"");
        return false;
    }
    // The file is handed out even when the sound is switched off, so a dialog can still show the
    // earlier choice.
    file = GetProfileString(kGeneral, vanto::String(u"SoundAfterBurn"), vanto::String(u""));
    return GetProfileInt(kGeneral, vanto::String(u"PlaySoundAfterBurn"), 0) != 0;
}

void CKelvadApp::SetSoundAfterBurn(bool play, const vanto::String& file) {
    WriteProfileInt(kGeneral, vanto::String(u"PlaySoundAfterBurn"), play ? 1 : 0);
    WriteProfileString(kGeneral, vanto::String(u"SoundAfterBurn"), file);
}

std::int32_t CKelvadApp::GetOpenFileDialogVersion() const {
    const std::int32_t version = GetProfileInt(kGeneral, vanto::String(u"OpenFileDialogVersion"),
                                               kDefaultOpenFileDialogVersion);
    // Accepts 0, 1 and 2. A stored -1 or 3 reads as 2, and since the setter stores any number,
    // this is where the range is kept.
    return version < 0 || version > 2 ? kDefaultOpenFileDialogVersion : version;
}

void CKelvadApp::SetOpenFileDialogVersion(std::int32_t version) {
    WriteProfileInt(kGeneral, vanto::String(u"OpenFileDialogVersion"), version);
}

namespace {

// The new-skin notice exists only where skins and skin packages do.
bool hasNewSkinNotification(const CKelvadApp& app) {
    // Skins alone aren't enough. In the set of CFeatureSet::ThisBuild, 54 is on, 57 and 58 are
    // off, and 60 makes the answer true.
    return app.IsFeatureEnabled(Feature::kSkins) && (app.IsFeatureEnabled(Feature::kUserSkins) ||
                                                     app.IsFeatureEnabled(Feature::kUserSkinsOwn) ||
                                                     app.IsFeatureEnabled(kFeatureSkinPackagesOwn));
}

}  // namespace

bool CKelvadApp::GetNewSkinNotification() const {
    // The default of 1 keeps the notice on until the user switches it off.
    return hasNewSkinNotification(*this) &&
           GetProfileInt(kGeneral, vanto::String(u"NewSkinNotification"), 1) != 0;
}

void CKelvadApp::SetNewSkinNotification(bool on) {
    if (hasNewSkinNotification(*this)) {
        WriteProfileInt(kGeneral, vanto::String(u"NewSkinNotification"), on ? 1 : 0);
    }
}

bool CKelvadApp::IsHardwareAccelerationEnabled() const {
    // Nothing stored counts as on. Only exactly 1 does otherwise, the same test as in
    // CheckGraphicsAdapter.
    return GetProfileInt(vanto::String(u"Graphics"), vanto::String(u"HardwareAcceleration"), 1) ==
           1;
}
