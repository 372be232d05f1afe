// The application's rip settings and track list.
#include <memory>

#include "kelvad/app/DeviceRecord.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/RipSettingsHost.h"

namespace {

// Whether both discs have the same tracks at the same places.
bool sameTrackLayout(vorx::IAudioDisc& first, vorx::IAudioDisc& second) {
    const std::int32_t count = first.GetTrackCount();
    if (count != second.GetTrackCount() ||
        first.GetFirstTrackKind() != second.GetFirstTrackKind()) {
        return false;
    }
    for (std::int32_t index = 0; index < count; ++index) {
        const auto a = vorx::Ref<vorx::IAudioDiscTrack>::adopt(first.GetTrackAt(index));
        const auto b = vorx::Ref<vorx::IAudioDiscTrack>::adopt(second.GetTrackAt(index));
        if (!a || !b || a->GetNumber() != b->GetNumber() || a->GetStart() != b->GetStart() ||
            a->GetLength() != b->GetLength()) {
            return false;
        }
    }
    return true;
}

}  // namespace

CRipAudioContext& CKelvadApp::GetRipAudioContext() {
    if (!m_ripAudioContext) {
        m_ripAudioContext =
            std::make_unique<CRipAudioContext>(std::make_shared<CAppRipSettingsHost>(*this));
    }
    return *m_ripAudioContext;
}

vorx::Ref<vorx::IAudioDisc> CKelvadApp::GetCurrentDisc() {
    // The insert page of an audio CD makes its drive the source drive.
    const vorx::Ref<vorx::IDrive> drive = GetSourceDrive() ? GetSourceDrive() : GetCurrentDrive();
    std::int32_t readError = 0;
    const auto medium = drive ? vorx::Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError))
                              : vorx::Ref<vorx::IMedium>();
    const auto disc =
        medium ? vorx::query<vorx::IDisc>(medium.get(), vorx::kIdDisc) : vorx::Ref<vorx::IDisc>();
    const auto audio = disc ? vorx::Ref<vorx::IAudioDisc>::adopt(static_cast<vorx::IAudioDisc*>(
                                  disc->GetInfoObject(vorx::kInfoAudio, vorx::kIdAudioDisc)))
                            : vorx::Ref<vorx::IAudioDisc>();
    // The engine makes new objects at every reading: the disc read before stands for the
    // medium while the same drive holds a disc with the same tracks.
    if (audio && m_currentAudioDisc && isSameDrive(m_currentAudioDiscDrive.get(), drive.get()) &&
        sameTrackLayout(*audio, *m_currentAudioDisc)) {
        return m_currentAudioDisc;
    }
    m_currentAudioDisc = audio;
    m_currentAudioDiscDrive = audio ? drive : vorx::Ref<vorx::IDrive>();
    return m_currentAudioDisc;
}
