// The run state of the backup manager and the events the pages and the write worker send.
#include "kelvad/backup/BackupManager.h"

#include <algorithm>

#include "kelvad/backup/BackupFilesystemModifier.h"
#include "kelvad/backup/BackupMetaInfo.h"
#include "kelvad/backup/BackupMetaInfoStore.h"
#include "kelvad/backup/URIEnum2ArchiveItemCursor.h"
#include "kelvad/support/SessionReport.h"

#include "kelvad/backup/BackupManagerHost.h"
#include "vorx/Drive.h"
#include "zubarc/ArchivingStream.h"

// Handlers raise follow-up events by calling back in here, so a nested kEventFail or kEventRecord
// has set its final state before the outer handler goes on; that is why handlers do nothing more
// after raising one.
void CBackupManager::HandleEvent(int event) {
    switch (event) {
        case kEventNewProject:
            NewProject();
            break;
        case kEventResetRun:
            ResetRun();
            SetState(kBackupRunReset);
            break;
        case kEventStart:
            OnStart();
            break;
        case kEventPrepareFolderBackup:
            OnPrepareFolderBackup();
            break;
        case kEventPrepareDiscBackup:
            OnPrepareDiscBackup();
            break;
        case kEventPrepareDisc:
            OnPrepareDisc();
            break;
        case kEventWriteFolder:
            OnWriteFolder();
            break;
        case kEventRecord:
            OnRecord();
            break;
        case kEventFail:
            OnFail();
            break;
        default:
            break;
    }
}

// ResetRun leaves m_result, m_aborted and m_skippedAtEnd alone, so they are cleared here. The
// result has to go back to kNone because OnFail fills it in only then. The estimation starts after
// the reset, which would stop it again.
void CBackupManager::OnStart() {
    ResetRun();
    m_result.store(BackupResult::kNone);
    m_aborted.store(false);
    m_skippedAtEnd.clear();
    m_statusDevice = m_host->GetStatusDevice();
    StartSizeEstimation();
    SetState(kBackupStarted);
}

void CBackupManager::OnPrepareFolderBackup() {
    if (!WaitForSizeEstimation()) {
        HandleEvent(kEventFail);
    }
}

void CBackupManager::OnPrepareDiscBackup() {
    m_host->PrepareEngineWriter();
    UpdateParts();
    if (!WaitForSizeEstimation()) {
        HandleEvent(kEventFail);
        return;
    }
    // The state comes first: SetExclusionTexts picks its entries by GetState and would leave the
    // list empty in kBackupStarted.
    SetState(kBackupDiscPrepared);
    SetExclusionTexts();
}

void CBackupManager::OnPrepareDisc() {
    if (GetState() == kBackupStarted) {
        if (!CreateArchiveStreams()) {
            // The reason is stored before the event, since OnFail puts in kAborted or kFailed only
            // while the result is still kNone.
            m_result.store(BackupResult::kPasswordNeeded);
            HandleEvent(kEventFail);
            return;
        }
        BeginReportProcess("write-backup");
    }
    ClearParts();
    if (m_splitSize > 0) {
        m_partSize = std::max<std::int64_t>(m_splitSize, kMiB);
    } else {
        m_partSize = ProfileKiB(u"debug", u"MaxPartSize", 1048576);
    }
    SetState(kBackupWritingDisc);
    if (!PrepareDiscImageProject()) {
        HandleEvent(kEventRecord);
    }
}

// Lets go of the previous disc's objects and asks the host for new ones. The result tells only
// whether anything was left to archive; without a project or creator the steps that need it are
// skipped.
bool CBackupManager::PrepareDiscImageProject() {
    if (m_allArchived) {
        return false;
    }
    m_engineProject = {};
    m_discImageCreator = {};
    m_filesystemModifier = {};
    m_engineProject = m_host->CreateDataProject();
    if (m_engineProject) {
        m_discImageCreator = m_host->CreateDiscImageCreator(*m_engineProject);
    }
    // ResetRun leaves -1 here, so the first disc gets number 0. The budget stays at -1 until
    // SetDestinationDrive sets it.
    ++m_discNumber;
    m_currentPart = -1;
    m_discBudget = -1;
    m_bytesWrittenAtDiscStart = GetBytesWritten();
    m_sourcePositionAtDiscStart = static_cast<std::uint64_t>(ArchivedSourceBytes());
    const auto host = m_discImageCreator
                          ? vorx::query<vorx::IFilesystemModifierHost>(
                                m_discImageCreator.get(), vorx::kIdFilesystemModifierHost)
                          : vorx::Ref<vorx::IFilesystemModifierHost>();
    if (host) {
        const auto modifier =
            vorx::Ref<CBackupFilesystemModifier>::adopt(new CBackupFilesystemModifier(this));
        host->SetFilesystemModifier(modifier.get());
        m_filesystemModifier = vorx::Ref<vorx::IInterface>::share(modifier.get());
    }
    if (m_engineProject) {
        m_host->SetVolumeName(*m_engineProject, GetBackupName());
    }
    return true;
}

void CBackupManager::OnWriteFolder() {
    BeginReportProcess("write-data");
    if (!CreateArchiveStreams()) {
        m_result.store(BackupResult::kPasswordNeeded);
        HandleEvent(kEventFail);
        return;
    }
    // The part size: the chosen split size (at least 1 MiB) while the target folder holds
    // files of that size, else the largest file it holds; a test limit in the profile wins.
    const std::int64_t largest = m_host->GetMaximumFileSize(GetPartFileName(0));
    const std::int64_t split = m_splitSize > 0 ? std::max<std::int64_t>(m_splitSize, kMiB) : -1;
    // With a split of 700 MiB and a limit of 4 GiB the parts get 700 MiB; with a split of 5 GiB
    // they get the folder's 4 GiB. No split and no limit leave -1.
    m_partSize = split > 0 && (largest < 0 || split < largest) ? split : largest;
    const std::int64_t debugSize = ProfileKiB(u"debug", u"MaxPartSize", -1);
    if (debugSize != -1) {
        m_partSize = std::max<std::int64_t>(debugSize, kMiB);
    }
    m_partCapacity = m_partSize;
    UpdateParts();
    if (!WaitForSizeEstimation()) {
        HandleEvent(kEventFail);
        return;
    }
    SetState(kBackupWritingFolder);
    SetExclusionTexts();
    HandleEvent(WriteToFolder() ? kEventRecord : kEventFail);
}

void CBackupManager::OnRecord() {
    // A run that archived no file is no backup: it ends with its reason, never as a success.
    if (m_cursor && m_cursor->cachedFileCount() == 0) {
        m_result.store(BackupResult::kNothingArchived);
        ResetRun();
        EndReportProcess();
        SetState(kBackupFailed);
        return;
    }
    // RecordBackup tells disc from folder by the state and needs m_backupTime, so it runs before
    // the state changes. No ResetRun follows a success, so the run's data stay in place.
    RecordBackup();
    m_result.store(GetSkippedItems().empty() ? BackupResult::kSucceeded
                                             : BackupResult::kWithErrors);
    EndReportProcess();
    SetState(kBackupSucceeded);
}

// A reason stored earlier, such as kPasswordNeeded, is kept. The skipped items are copied before
// ResetRun, because that clears them.
void CBackupManager::OnFail() {
    if (m_result.load() == BackupResult::kNone) {
        m_result.store(m_aborted.load() ? BackupResult::kAborted : BackupResult::kFailed);
    }
    // What the run skipped stays readable for the closing text.
    m_skippedAtEnd = GetSkippedItems();
    ResetRun();
    EndReportProcess();
    SetState(kBackupFailed);
}

void CBackupManager::BeginReportProcess(const char* process) {
    m_reportProcess.Begin(m_host->GetSessionReport(), process);
}

void CBackupManager::EndReportProcess() {
    m_reportProcess.End(m_host->GetSessionReport());
}

// Built anew from the current state each time; in a state other than the two below the list ends
// up empty.
void CBackupManager::SetExclusionTexts() {
    m_exclusions.clear();
    if (GetState() == kBackupWritingFolder) {
        std::u16string folder;
        std::u16string name;
        std::u16string extension;
        SplitTargetPath(folder, name, extension);
        // The part files of the set, and their hidden temporary forms while they are written.
        m_exclusions.push_back({folder, name, extension});
        m_exclusions.push_back({folder, u"." + name, extension + std::u16string(kTemporarySuffix)});
    } else if (GetState() == kBackupDiscPrepared) {
        std::u16string working = m_host->GetEngineWorkingFolder();
        if (!working.empty()) {
            if (working.back() != u'/') {
                working += u'/';
            }
            m_exclusions.push_back({working, {}, {}});
        }
    }
}

void CBackupManager::RecordBackup() {
    CBackupMetaInfoStore* const store = m_host->GetBackupMetaInfoStore();
    // Save writes the whole list over the file, so records that came into the file from elsewhere
    // have to be read in first. When that fails, the backup goes unrecorded and the run's result
    // stays the same.
    if (!store || !store->ReloadIfChanged()) {
        return;
    }
    CBackupMetaInfo record;
    record.SetProjectPath(m_fileName);
    if (GetState() == kBackupWritingDisc) {
        std::u16string folder;
        std::u16string name;
        std::u16string extension;
        SplitTargetPath(folder, name, extension);
        // On a disc the target's name and extension stay, but the folder is the drive's. It ends
        // in exactly one slash: "/media/disc//" becomes "/media/disc/", and an empty path becomes
        // "/".
        folder = m_host->GetCurrentDrivePath();
        while (!folder.empty() && folder.back() == u'/') {
            folder.pop_back();
        }
        folder += u'/';
        // Once m_partNumber has reached 1 the record names the first part: "photos" with the
        // extension ".x" becomes "photos.001.x".
        if (m_partNumber >= 1) {
            name += u".001";
        }
        record.SetBackupPath(folder + name + extension);
        record.SetMedium(u"medium.disc");
    } else {
        record.SetBackupPath(GetPartFileName(0));
        record.UpdateRelativePath();
        record.SetMedium(CBackupMetaInfo::GetMediumOfPath(GetPartFileName(0)));
    }
    record.SetName(GetBackupName());
    record.UpdateRelativePath();
    record.SetBackupTime(m_backupTime);
    store->Add(record);
    store->Save();
}

// Sets no state; the callers do that. The size estimation is stopped before the data are cleared.
// Each lock covers just its own member, and the two are not held together.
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
    {
        const std::lock_guard<std::mutex> lock(m_skipLock);
        m_itemSkips.clear();
    }
    m_exclusions.clear();
}

// Needs the creator made by PrepareDiscImageProject; without it, without a drive or without a
// target interface the budget stays as it was.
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
    m_discBudget = CapDiscBudget(target->GetFreeSpace(100, 0),
                                 m_host->GetProfileInt(u"Debug", u"MaxSizeOnDisc", -1));
    m_partCapacity = m_discBudget;
}

// A limit of 1024 KiB with 5,000,000 bytes free gives 1,048,576; a limit of 0 or -1, or one at or
// above the free space, gives the free space unchanged.
std::int64_t CBackupManager::CapDiscBudget(std::int64_t freeBytes, std::int32_t limitKiB) {
    // The KiB value is turned into bytes in 64 bits: 4 GiB and more fit.
    const std::int64_t limit = static_cast<std::int64_t>(limitKiB) * 1024;
    return limitKiB > 0 && limit < freeBytes ? limit : freeBytes;
}
