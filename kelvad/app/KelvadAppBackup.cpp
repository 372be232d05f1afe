// The application's side of the backup task: its manager under project type 15, the record of
// finished backups and the write flow's folder switch; and the encrypted data disc's manager
// under project type 34.
#include <memory>

#include "kelvad/app/BackupManagerAppHost.h"
#include "kelvad/app/BackupProjectManager.h"
#include "kelvad/app/CryptedDiscManagerAppHost.h"
#include "kelvad/app/CryptedDiscProjectManager.h"
#include "kelvad/app/EstimatedDiscListHost.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/BackupMetaInfoStore.h"

void CKelvadApp::InstallBackupManager() {
    auto manager = std::make_shared<CBackupManager>(std::make_shared<CAppBackupManagerHost>(*this));
    auto adapter = std::make_shared<CBackupProjectManager>(
        std::move(manager), std::make_shared<CAppEstimatedDiscListHost>(*this));
    RegisterDocumentManager(CBackupManager::kProjectType, adapter);
    RegisterProjectManager(CBackupManager::kProjectType, adapter);
    RegisterDiscTypeFilter(CBackupManager::kProjectType, adapter);

    // The encrypted data disc: its disc, once prepared, is the project the application writes.
    auto owner = std::make_shared<std::weak_ptr<CCryptedDiscProjectManager>>();
    auto cryptedManager = std::make_shared<CCryptedDiscManager>(
        std::make_shared<CAppCryptedDiscManagerHost>(*this, [this, owner] {
            if (const auto adapter = owner->lock()) {
                UseProjectAndImageCreatorOf(*adapter);
            }
        }));
    auto crypted = std::make_shared<CCryptedDiscProjectManager>(std::move(cryptedManager));
    *owner = crypted;
    RegisterDocumentManager(CCryptedDiscManager::kProjectType, crypted);
    RegisterProjectManager(CCryptedDiscManager::kProjectType, crypted);
    RegisterDiscTypeFilter(CCryptedDiscManager::kProjectType, crypted);
}

CBackupMetaInfoStore& CKelvadApp::GetBackupMetaInfoStore() {
    if (!m_backupMetaInfoStore) {
        m_backupMetaInfoStore = std::make_unique<CBackupMetaInfoStore>();
    }
    return *m_backupMetaInfoStore;
}

std::u16string CKelvadApp::GetCurrentDevicePath() const {
    if (!m_currentDrive || !m_currentRecord.valid) {
        return {};
    }
    return vanto::String::fromUTF8Bytes(m_currentRecord.path).toStdU16String();
}

void CKelvadApp::PrepareBackupWriter() {
    if (const std::shared_ptr<IProjectManager> manager = GetBackupManager()) {
        UseProjectAndImageCreatorOf(*manager);
    }
}
