#include "kelvad/app/CryptedDiscManagerAppHost.h"

#include <future>

#include "bckprj/TextConversions.h"
#include "kelvad/app/BackupManagerAppHost.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/engine/EngineServices.h"
#include "vanto/core/StringLocalizer.h"
#include "vorx/EntryPoints.h"
#include "vorx/Objects.h"

namespace {

vanto::String text(const std::u16string& value) {
    return vanto::String::copyOf(value.c_str());
}

// The language when the language start has not run (or is over).
constexpr const char16_t* kFallbackLanguage = u"en-US";

}  // namespace

// What the backup's host answers alike.
std::int32_t CAppCryptedDiscManagerHost::GetProfileInt(const std::u16string& section,
                                                       const std::u16string& key,
                                                       std::int32_t defaultValue) {
    return m_app.GetProfileInt(text(section), text(key), defaultValue);
}

vorx::Ref<vorx::IManager> CAppCryptedDiscManagerHost::GetEngineManager() {
    return m_app.GetEngineManager();
}

vorx::Ref<vorx::IMessageSink> CAppCryptedDiscManagerHost::GetStatusDevice() {
    return CAppBackupManagerHost(m_app).GetStatusDevice();
}

vorx::Ref<vorx::IProject> CAppCryptedDiscManagerHost::CreateDataProject() {
    return CAppBackupManagerHost(m_app).CreateDataProject();
}

vorx::Ref<vorx::IInterface> CAppCryptedDiscManagerHost::CreateDiscImageCreator(
    vorx::IProject& project) {
    return CAppBackupManagerHost(m_app).CreateDiscImageCreator(project);
}

void CAppCryptedDiscManagerHost::SetVolumeName(vorx::IProject& project,
                                               const std::u16string& name) {
    CAppBackupManagerHost(m_app).SetVolumeName(project, name);
}

std::int64_t CAppCryptedDiscManagerHost::GetMaximumDiscCapacity(std::int32_t discType) {
    return m_app.GetMaximumDiscCapacity(discType, -1);
}

CSessionReport* CAppCryptedDiscManagerHost::GetSessionReport() {
    return &m_app.GetSessionReport();
}

std::u16string CAppCryptedDiscManagerHost::Localized(const std::u16string& key,
                                                     const std::u16string& english) {
    return vanto::lookupText(text(key), text(english)).toStdU16String();
}

// The encrypted disc's own.
vorx::Ref<vorx::IInterface> CAppCryptedDiscManagerHost::GetProjectVolume() {
    return m_app.GetProjectVolume();
}

vorx::Ref<vorx::IInterface> CAppCryptedDiscManagerHost::GetCurrentDiscImageCreator() {
    const vorx::Ref<vorx::IDiscImageCreator> creator = m_app.GetDiscImageCreator();
    return vorx::query<vorx::IInterface>(creator.get(), vorx::kIdInterface);
}

void CAppCryptedDiscManagerHost::ApplyWriteOptions() {
    // The disc the manager prepared is what is written, onto a disc or into an image file; the
    // writer forgets an image it built of an earlier project.
    m_writeManagersDisc();
    m_app.PrepareDataWrite();
}

std::int64_t CAppCryptedDiscManagerHost::GetMaximumFileSize() {
    // The image file as a whole is what lands in a folder: the archive inside it is not cut.
    if (m_app.IsWritingToImage()) {
        return -1;
    }
    return CAppBackupManagerHost(m_app).GetMaximumFileSize(m_app.GetCurrentDevicePath());
}

bool CAppCryptedDiscManagerHost::IsDiscTypeRewriteable(std::int32_t discType) {
    return ::IsDiscTypeRewriteable(discType);
}

std::u16string CAppCryptedDiscManagerHost::GetAppFolder() {
    return bckprj::utf8ToWide(m_app.GetAppFolder());
}

std::u16string CAppCryptedDiscManagerHost::GetViewerSkinFolder() {
    // The folder of the viewer module's skins.
    return m_app.GetFolder(18, 4).toStdU16String();
}

std::u16string CAppCryptedDiscManagerHost::GetCurrentLanguage() {
    try {
        return bckprj::utf8ToWide(m_app.GetLanguageTag());
    } catch (const std::future_error&) {
        return kFallbackLanguage;
    }
}

std::u16string CAppCryptedDiscManagerHost::GetTemporaryFolder() {
    return m_app.GetTempFolder().toStdU16String();
}
