// The application's conversion settings of MP3/WMA discs.
#include <memory>

#include "kelvad/app/KelvadApp.h"
#include "kelvad/app/MultiFormatSettingsHost.h"

// Builds the conversion settings on the first call, with a host made from this application, and
// hands out that kept object afterwards.
vorx::IMultiFormatSettings& CKelvadApp::GetMultiFormatSettings() {
    if (!m_multiFormatSettings) {
        m_multiFormatSettings = std::make_unique<CMultiFormatSettingsEx>(
            std::make_shared<CAppMultiFormatSettingsHost>(*this));
    }
    return *m_multiFormatSettings;
}
