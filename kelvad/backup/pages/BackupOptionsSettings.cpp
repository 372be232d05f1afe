#include "kelvad/backup/pages/BackupOptionsSettings.h"

#include "kelvad/app/AppSettings.h"
#include "kelvad/backup/pages/BackupOptionsModel.h"

namespace {

const vanto::String kSection(u"BackupOptions");
const vanto::String kLocationType(u"BackupLocationType");
const vanto::String kCustomLocation(u"CustomLocation");
const vanto::String kCompression(u"Compression");
const vanto::String kPassword(u"Password");
const vanto::String kSplitSize(u"SplitSize");

vanto::String str(const std::u16string& text) {
    return vanto::String::copyOf(text.c_str());
}

}  // namespace

bool CBackupOptionsSettings::IsFolderTarget() const {
    return m_settings.GetProjectProfileInt(kSection, kLocationType, 0) != 0;
}

void CBackupOptionsSettings::SetFolderTarget(bool folder) {
    m_settings.WriteProjectProfileInt(kSection, kLocationType, folder ? 1 : 0);
}

std::u16string CBackupOptionsSettings::GetCustomLocation(const std::u16string& fallback) const {
    return m_settings.GetProjectProfileString(kSection, kCustomLocation, str(fallback))
        .toStdU16String();
}

void CBackupOptionsSettings::SetCustomLocation(const std::u16string& location) {
    m_settings.WriteProjectProfileString(kSection, kCustomLocation, str(location));
}

bool CBackupOptionsSettings::GetCompression() const {
    return m_settings.GetProjectProfileInt(kSection, kCompression, 1) != 0;
}

void CBackupOptionsSettings::SetCompression(bool on) {
    m_settings.WriteProjectProfileInt(kSection, kCompression, on ? 1 : 0);
}

bool CBackupOptionsSettings::GetUsePassword() const {
    return m_settings.GetProjectProfileInt(kSection, kPassword, 0) != 0;
}

void CBackupOptionsSettings::SetUsePassword(bool on) {
    m_settings.WriteProjectProfileInt(kSection, kPassword, on ? 1 : 0);
}

std::int32_t CBackupOptionsSettings::GetSplitSize() const {
    return m_settings.GetProjectProfileInt(kSection, kSplitSize,
                                           backupoptions::kAutomaticSplitSize);
}

void CBackupOptionsSettings::SetSplitSize(std::int32_t kib) {
    m_settings.WriteProjectProfileInt(kSection, kSplitSize, kib);
}
