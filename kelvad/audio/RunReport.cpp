/*
 * Passes log lines, errors and exceptions to the application's session report, dropping them when
 * there is none.
 */
#include "kelvad/audio/RunReport.h"

#include "kelvad/support/AppServices.h"
#include "kelvad/support/SessionReport.h"

namespace {

// Looked up anew for each entry, so no pointer outlives the report between calls.
CSessionReport* report() {
    IAppServices* services = getAppServices();
    return services ? services->GetSessionReport() : nullptr;
}

}  // namespace

void reportAudioLog(const std::u16string& text) {
    if (CSessionReport* target = report()) {
        target->AddLog(text);
    }
}

void reportAudioError(const std::u16string& text) {
    if (CSessionReport* target = report()) {
        target->AddErrorW(text);
    }
}

void reportAudioException(const vanto::CException& error) {
    if (CSessionReport* target = report()) {
        target->AddVantoException(error);
    }
}
