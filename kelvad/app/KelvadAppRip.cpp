// The application's rip settings and track list.
#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/RipSettingsHost.h"

// The context is built on the first call and kept in the application, so every later call returns
// the same object and the settings host is created along with it.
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
    // GetMedium hands over a reference, which adopt takes without counting it again. A missing
    // drive, medium or disc gives an empty reference that the next step passes on, so the caller
    // gets an empty result.
    const auto medium = drive ? vorx::Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError))
                              : vorx::Ref<vorx::IMedium>();
    const auto disc =
        medium ? vorx::query<vorx::IDisc>(medium.get(), vorx::kIdDisc) : vorx::Ref<vorx::IDisc>();
    return disc ? vorx::Ref<vorx::IAudioDisc>::adopt(static_cast<vorx::IAudioDisc*>(
                      disc->GetInfoObject(vorx::kInfoAudio, vorx::kIdAudioDisc)))
                : vorx::Ref<vorx::IAudioDisc>();
}
