// The application's rip settings and track list.
#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/RipSettingsHost.h"

CRipAudioContext& CKelvadApp::GetRipAudioContext() {
    if (!m_ripAudioContext) {
        m_ripAudioContext =
            std::make_unique<CRipAudioContext>(std::make_shared<CAppRipSettingsHost>(*this));
    }
    return *m_ripAudioContext;
}
