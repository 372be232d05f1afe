/*
 * Runs the update check on one worker thread and reads or lowers the notice flags in the settings.
 * Start collects the request on the calling thread and hands it to the worker; Stop raises the
 * stop flag the worker watches, then joins. The flag methods go straight to the settings, so they
 * need no check to have run.
 */
#include "kelvad/skinupdate/SkinDownloadUpdateChecker.h"

#include <optional>
#include <utility>

#include "kelvad/skinupdate/SkinUpdateCheck.h"
#include "kelvad/skinupdate/SkinUpdateKinds.h"
#include "kelvad/support/AppServices.h"

CSkinDownloadUpdateChecker::CSkinDownloadUpdateChecker(IAppServices* app)
    : m_app(app != nullptr ? app : getAppServices()) {}

CSkinDownloadUpdateChecker::~CSkinDownloadUpdateChecker() {
    Stop();
}

void CSkinDownloadUpdateChecker::Start() {
    if (m_started || m_app == nullptr) {
        return;
    }
    // Set before the request is collected, so a Start that finds no server uses up the one check
    // too.
    m_started = true;
    std::optional<SSkinUpdateRequest> request = collectSkinUpdateRequest(*m_app);
    if (!request) {
        return;
    }
    // The worker uses this object's m_app and m_stop, so it must be joined before the members go;
    // the destructor does that through Stop.
    m_worker = std::thread(
        [this, request = std::move(*request)] { runSkinUpdateCheck(request, *m_app, m_stop); });
}

void CSkinDownloadUpdateChecker::Stop() {
    m_stop.store(true);
    WaitUntilDone();
}

void CSkinDownloadUpdateChecker::WaitUntilDone() {
    // False when no worker was started or it is already joined, so repeated waits are harmless.
    if (m_worker.joinable()) {
        m_worker.join();
    }
}

bool CSkinDownloadUpdateChecker::HasSkinOrThemeUpdate(const vanto::String& kind) const {
    const SSkinUpdateKind* const found = findSkinUpdateKind(kind.toStdU16String());
    return found != nullptr && m_app != nullptr &&
           m_app->GetProfileInt(found->section, found->flagValue, 0) != 0;
}

void CSkinDownloadUpdateChecker::ClearSkinOrThemeUpdate(const vanto::String& kind) {
    const SSkinUpdateKind* const found = findSkinUpdateKind(kind.toStdU16String());
    if (found != nullptr && m_app != nullptr) {
        m_app->WriteProfileInt(found->section, found->flagValue, 0);
    }
}
