/*
 * Lets one restore manager serve both the part search and the opening of a source. The adapter
 * keeps no state of its own, so a path set through one interface is at once in force for the
 * other.
 */
#include "kelvad/backup/restore/RestorePartSource.h"

#include "kelvad/backup/RestoreBackupManager.h"

std::int32_t CRestorePartSource::GetRequiredPart() {
    return m_manager.GetRequiredPart();
}

std::u16string CRestorePartSource::GetPartPath() {
    return m_manager.GetPartPath();
}

std::int32_t CRestorePartSource::GetKnownPartCount() {
    return m_manager.GetKnownPartCount();
}

std::int32_t CRestorePartSource::PartIndexOfName(const std::u16string& name) {
    std::u16string folder;
    std::u16string baseName;
    std::u16string extension;
    int partIndex = -1;
    // Only the index is used; the split needs the other three as outputs. The call is static, so
    // the answer depends on the name and not on the open backup.
    CRestoreBackupManager::SplitPartPath(name, folder, baseName, extension, partIndex);
    return partIndex;
}

bool CRestorePartSource::IsWantedPart(const std::u16string& path, std::int32_t& reason) {
    // Presetting the reason gives the caller a defined value even if the check doesn't set one.
    int why = CRestoreBackupManager::invalid_file;
    const bool wanted = m_manager.IsWantedPart(path, why);
    reason = why;
    return wanted;
}

void CRestorePartSource::SetSourcePath(const std::u16string& path) {
    m_manager.SetSourcePath(path);
}

std::u16string CRestorePartSource::GetSourcePath() {
    return m_manager.GetSourcePath();
}

bool CRestorePartSource::Open() {
    return m_manager.Open();
}

bool CRestorePartSource::IsEncrypted() {
    return m_manager.IsEncrypted();
}

int CRestorePartSource::SetPassword(const std::u16string& password) {
    return m_manager.SetPassword(password);
}

bool CRestorePartSource::SetStep(int step) {
    return m_manager.SetStep(step);
}
