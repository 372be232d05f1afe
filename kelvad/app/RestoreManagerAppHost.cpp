/*
 * Answers the restore manager's requests for the engine manager, the session report and localized
 * text from the application object.
 */
#include "kelvad/app/RestoreManagerAppHost.h"

#include "kelvad/app/KelvadApp.h"
#include "vanto/core/StringLocalizer.h"

vorx::Ref<vorx::IManager> CAppRestoreBackupManagerHost::GetEngineManager() {
    return m_app.GetEngineManager();
}

CSessionReport* CAppRestoreBackupManagerHost::GetSessionReport() {
    // The address of the application's own object, so it is not null and is not the caller's to
    // delete.
    return &m_app.GetSessionReport();
}

std::u16string CAppRestoreBackupManagerHost::Localized(const std::u16string& key,
                                                       const std::u16string& english) {
    return vanto::lookupText(vanto::String::copyOf(key.c_str()),
                             vanto::String::copyOf(english.c_str()))
        .toStdU16String();
}
