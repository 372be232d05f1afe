// What the backup manager reports to the engine's status device, and the profile's limits.
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/BackupManagerHost.h"
#include "kelvad/enginetexts/ErrorProperties.h"
#include "vorx/Objects.h"
#include "vorx/Properties.h"

void CBackupManager::ReportError(int code) {
    // Code 0 is the user's abort; the engine binding shows any other as an internal error.
    vorx::IMessageSink* const device = m_statusDevice.get();
    if (!device) {
        return;
    }
    const auto properties = vorx::Ref<vorx::IProperties>::adopt(device->CreateProperties());
    if (!properties) {
        return;
    }
    const vorx::Ref<vorx::IManager> manager = m_host->GetEngineManager();
    const auto party =
        vorx::Ref<vorx::IString>::adopt(manager ? manager->CreateString(u"CBackupManager", -1)
                                                : vorx::makeWideText(u"CBackupManager", -1));
    properties->Set("PartyID",
                    reinterpret_cast<uintptr_t>(static_cast<vorx::IInterface*>(party.get())),
                    vorx::kPropertyInterface);
    properties->Set("CBackupManager::ErrorCode",
                    static_cast<uintptr_t>(static_cast<std::uint32_t>(code)), vorx::kPropertyInt32);
    device->Report(kArchiveErrorCategory, kArchiveErrorCategory, kArchiveErrorMessage,
                   properties.get());
}

void CBackupManager::ReportFileError(int error, const std::u16string& path) {
    fillErrorPropertiesWin32(m_statusDevice.get(), static_cast<std::uint32_t>(error), path.c_str());
}

std::int64_t CBackupManager::ProfileKiB(const char16_t* section, const char16_t* key,
                                        std::int32_t defaultValue) const {
    // KiB in the profile; the byte value in 64 bits.
    const std::int32_t value = m_host->GetProfileInt(section, key, defaultValue);
    return value < 0 ? value : static_cast<std::int64_t>(value) * 1024;
}
