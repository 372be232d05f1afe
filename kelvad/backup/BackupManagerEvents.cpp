// The run state of the backup manager and the events the pages and the write worker send.
#include "kelvad/backup/BackupManager.h"

#include "kelvad/backup/BackupManagerHost.h"
#include "vorx/Drive.h"
#include "zubarc/ArchivingStream.h"
#include "zubarc/Compressor.h"
#include "zubarc/Crypto.h"
#include "zubarc/EncryptingStream.h"

void CBackupManager::HandleEvent(int event) {
    switch (event) {
        case kEventNewProject:
            NewProject();
            break;
        case kEventResetRun:
            ResetRun();
            SetState(kBackupRunReset);
            break;
        default:
            break;
    }
}

void CBackupManager::ResetRun() {
    m_backupTime = 0;
    m_sourcePositionAtDiscStart = 0;
    m_bytesWrittenAtDiscStart = 0;
    StopSizeEstimation();
    ClearParts();
    m_discImageCreator = {};
    m_engineProject = {};
    m_filesystemModifier = {};
    DestroyArchiveStreams();
    m_allArchived = false;
    m_numberedNames = false;
    m_moreParts = false;
    m_discNumber = -1;
    m_partNumber = -1;
    m_currentPart = -1;
    m_discBudget = -1;
    m_partCapacity = -1;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_bytesWritten = 0;
    }
    m_enumControl->ClearSkippedItems();
    m_cursorSkippedItems = nullptr;
}

void CBackupManager::SetDestinationDrive(vorx::IDrive* drive) {
    if (!m_discImageCreator || !drive) {
        return;
    }
    const auto target =
        vorx::query<vorx::IDiscImageTarget>(m_discImageCreator.get(), vorx::kIdDiscImageTarget);
    if (!target) {
        return;
    }
    std::int32_t readError = 0;
    const auto medium = vorx::Ref<vorx::IMedium>::adopt(drive->GetMedium(&readError));
    target->SetTarget(medium.get());
    m_discBudget = target->GetFreeSpace(100, 0);
    // A test limit of the room of a disc, in KiB.
    const std::int64_t limit = ProfileKiB(u"Debug", u"MaxSizeOnDisc", -1);
    if (limit > 0 && limit < m_discBudget) {
        m_discBudget = limit;
    }
    m_partCapacity = m_discBudget;
}
