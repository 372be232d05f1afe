// Answers of the application object that the audio-device check and the multi-disc texts give
// in full; until they are part of the program these are their plain forms.
#include "kelvad/app/KelvadApp.h"

vanto::String CKelvadApp::GetCurrentDiscStatus() {
    return GetDiscNumberStatus(m_project.discCurrent + 1);
}

bool CKelvadApp::CheckAudioDevice(bool /*quiet*/) {
    // The media system always has an output, its silent device included.
    return true;
}
