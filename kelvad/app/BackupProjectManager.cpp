/*
 * Translates between the application's project-manager interfaces and the backup manager, which
 * does the work behind them. File names and extensions cross as UTF-8 on the application's side
 * and as wide text on the backup's. The adapter keeps no copies: each call asks the backup manager
 * anew, so its answers follow the current project.
 */
#include "kelvad/app/BackupProjectManager.h"

#include "bckprj/TextConversions.h"
#include "kelvad/app/KelvadApp.h"

// Flattens the extensions of all file types into one list, in the order of the types; an extension
// that two types share appears twice.
std::vector<std::string> CBackupProjectManager::GetFileExtensions() {
    std::vector<std::string> extensions;
    for (const SBackupFileType& type : m_manager->GetFileTypes()) {
        for (const std::u16string& extension : type.extensions) {
            extensions.push_back(bckprj::wideToUtf8(extension));
        }
    }
    return extensions;
}

std::string CBackupProjectManager::GetFileName() {
    return bckprj::wideToUtf8(m_manager->GetFileName());
}

void CBackupProjectManager::SetFileName(const std::string& path) {
    m_manager->SetFileName(bckprj::utf8ToWide(path));
}

std::vector<kelvat::SFileType> CBackupProjectManager::GetFileTypes(bool* allFiles) {
    // The dialogs keep their "All Files" entry.
    (void)allFiles;
    std::vector<kelvat::SFileType> types;
    for (const SBackupFileType& type : m_manager->GetFileTypes()) {
        kelvat::SFileType entry;
        entry.description = vanto::String::copyOf(type.description.c_str());
        for (const std::u16string& extension : type.extensions) {
            entry.extensions.push_back(vanto::String::copyOf(extension.c_str()));
        }
        types.push_back(std::move(entry));
    }
    return types;
}

std::vector<IMultiDiscManager::SDiscEstimate> CBackupProjectManager::EstimateDiscsNeeded(
    std::int32_t) {
    std::vector<SDiscEstimate> estimates;
    // Without a disc list there is nothing to divide the estimated size by, and the result is
    // empty.
    if (!m_discs) {
        return estimates;
    }
    CEstimatedDiscList list(*m_discs, m_manager->GetEstimatedSize(nullptr));
    for (int i = 0; i < list.Count(); ++i) {
        estimates.push_back({list.DiscsNeeded(i), list.Name(i, false), list.Name(i, true)});
    }
    return estimates;
}

std::string CBackupProjectManager::GetLocationText() {
    return bckprj::wideToUtf8(m_manager->GetTargetPath());
}

// The cast turns a manager of another class, or none, into null. The pointer is borrowed from the
// registered adapter, so it must not be deleted or kept beyond it.
CBackupManager* backupManagerOf(const CKelvadApp& app) {
    const auto* const adapter = dynamic_cast<const CBackupProjectManager*>(
        app.FindProjectManager(CBackupManager::kProjectType).get());
    return adapter ? &adapter->GetManager() : nullptr;
}
