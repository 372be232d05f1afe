// The mobile-device backup's manager: the page changes that drive the wizard, the states of
// the disc writing, and what the spanning pages and the splitter read.
#include <wx/app.h>

#include "backupsyncerlib/BackupConfiguration.h"
#include "backupsyncerlib/CommonSettingsPanel.h"
#include "kelvad/app/KelvadApp.h"
#include "kelvad/backup/mobile/InsertDiscMobileBackupDlg.h"
#include "kelvad/backup/mobile/ManagedScanDlg.h"
#include "kelvad/backup/mobile/MobileBackupManager.h"
#include "kelvad/backup/mobile/StatusFileReading.h"
#include "kelvad/mainwnd/MainDlg.h"
#include "kelvad/taskpages/ProjectData.h"
#include "sync/FolderSync/ISyncOperation.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/MemoryIOStream.h"
#include "vorx/Drive.h"
#include "vorx/FileSystem.h"
#include "vorx/Manager.h"

namespace kelvat {

namespace {

using mobilebackup::EPage;

// The status file's name on every disc.
constexpr const char16_t* kStatusFileName = u"zubsync.cfg";
// Whether the engine knows a recorder; the manager asks before the flow starts.
bool hasRecorder(CKelvadApp& app) {
    const vorx::Ref<vorx::IManager>& engine = app.GetEngineManager();
    return engine && engine->GetRecorderCount() > 0;
}

}  // namespace

// -- Page changes --

bool CMobileBackupManager::SetCurrentPage(IMainPage* page, bool forward) {
    const EPage entered = KindOf(page);
    auto* const window = dynamic_cast<CMainDlg*>(m_app.GetMainPageHost());
    if (entered == EPage::kSelectMode && !m_app.IsWritingToImage() && !hasRecorder(m_app)) {
        // The main window goes back from a page that refuses to be shown; as the first page of
        // the task it is shown all the same, and the task's Back leads to the start page.
        m_app.ReportNoRecorderFound(1);
        if (window) {
            window->PostPageMessage(2, 0);
        }
        return false;
    }
    if (page == nullptr) {
        if (m_current == EPage::kScan) {
            TakeScanResult();
        }
        m_previous = m_current;
        m_current = EPage::kNone;
        return true;
    }
    if (window && entered != EPage::kNone) {
        m_baseIndex = window->GetCurrentPageIndex() - static_cast<int>(entered);
    }
    const EPage from = m_previous;
    switch (entered) {
        case EPage::kCommonSettings: {
            SetState(kNothingPrepared);
            backupsyncerlib::CCommonSettingsPanel* const panel = GetSettingsPanel();
            if (from == EPage::kInsertDisc) {
                const vanto::P<backupsyncerlib::CBackupConfiguration> read =
                    m_insertPage->TakeConfiguration();
                if (read && read->checkValid()) {
                    m_configuration->copyFrom(read.get());
                }
                if (panel) {
                    panel->resetCategories();
                }
            } else if (from == EPage::kSelectMode) {
                if (panel) {
                    panel->resetCategories();
                }
            } else {
                m_operations.clear();
                if (GetMode() == mobilebackup::kModeUpdate) {
                    m_configuration->restoreSyncedObjects();
                } else {
                    m_configuration->clearSyncedObjects();
                }
            }
            break;
        }
        case EPage::kScan:
            m_scanPage->SetNewBackupMode(GetMode() != mobilebackup::kModeUpdate);
            break;
        case EPage::kInsertDisc:
            SetState(kNothingPrepared);
            break;
        case EPage::kInsertAndOptions:
            if (m_state != kPartsReady) {
                if (m_state != kProjectDataReady) {
                    SetState(kProjectDataReady);
                }
                if (m_state != kPartsReady) {
                    SetState(kPartsReady);
                }
                if (from == EPage::kScan) {
                    m_savedProject = m_app.GetProjectState().engineProject;
                    m_savedCreator = m_app.GetProjectState().imageCreator;
                }
                m_app.SetCurrentDrive({});
                m_app.GetProjectState().engineProject = GetProject();
                m_app.GetProjectState().imageCreator = GetDiscImageCreator();
            }
            break;
        default:
            break;
    }
    m_current = entered;
    m_nextEnabled = true;
    m_backEnabled = true;
    if (entered == EPage::kSelectMode) {
        Reset();
    }
    if (entered != EPage::kCommonSettings) {
        m_nextEnabled = false;
    }
    SendButtonFlags();
    return true;
}

void CMobileBackupManager::RequestNext() {
    // A mode button of the select-mode panel was clicked: the flow goes on by itself.
    if (m_current != EPage::kSelectMode || GetMode() == 0) {
        return;
    }
    if (auto* const window = dynamic_cast<CMainDlg*>(m_app.GetMainPageHost())) {
        window->CallAfter([window] { window->GoNext(); });
    }
}

void CMobileBackupManager::TakeScanResult() {
    m_totalSize = 0;
    m_operations.clear();
    const vanto::P<FolderSync::ISyncOperationCursor> cursor =
        m_scanPage ? m_scanPage->GetOperations() : nullptr;
    if (cursor) {
        cursor->reset();
        const vanto::P<vanto::IURI> sourceFolder = m_configuration->getSourceFolder();
        while (cursor->moveNext()) {
            const vanto::P<FolderSync::ISyncOperation> operation = cursor->getCurrent();
            if (!operation) {
                continue;
            }
            const std::int32_t type = operation->getType();
            const vanto::P<vanto::IURI> source = operation->getSource();
            if (!source || (type != FolderSync::SyncOperationType::Copy &&
                            type != FolderSync::SyncOperationType::Delete)) {
                continue;
            }
            if (type == FolderSync::SyncOperationType::Delete) {
                m_operations.emplace_back(CMobileBackupOperation::kKindDeleted, *source,
                                          vanto::String(u""), 0);
                continue;
            }
            const std::uint64_t size =
                operation->getSize() > 0 ? static_cast<std::uint64_t>(operation->getSize()) : 0;
            m_totalSize += size;
            vanto::String path(u"");
            if (vanto::P<vanto::IURI> target = operation->getDestination()) {
                if (!target->isAbsolutePath() && sourceFolder) {
                    target = target->clone();
                    target->resolve(*sourceFolder);
                }
                path = target->getPath();
            }
            m_operations.emplace_back(CMobileBackupOperation::kKindCopy, *source, path, size);
        }
    }
    std::vector<SMobileBackupSource> sources;
    const vanto::P<vanto::IFileSystemManager>& files = vanto::getFileSystemManager();
    for (const CMobileBackupOperation& operation : m_operations) {
        if (operation.GetKind() != CMobileBackupOperation::kKindCopy) {
            continue;
        }
        SMobileBackupSource source;
        source.file = files ? files->createFileObject(*operation.GetSource()) : nullptr;
        source.path = operation.GetPath().toStdU16String();
        source.size = static_cast<std::int64_t>(operation.GetSize());
        sources.push_back(std::move(source));
    }
    const vanto::String label = vanto::lookupText(
        vanto::String("CKelvadApp.DefaultLabelBackupExternalDevices"), vanto::String("Backup"));
    m_splitter.SetSources(sources, label.toStdU16String(), this);
    if (CanContinueBackup() && m_app.IsContinueRequested()) {
        m_app.ContinueDiscProject(false);
    }
}

// -- States of the disc writing --

void CMobileBackupManager::SetState(std::int32_t state) {
    switch (state) {
        case kNothingPrepared:
            Reset();
            break;
        case kProjectDataReady:
            if (m_projectData) {
                m_projectData->ResetEstimate();
            }
            m_state = kProjectDataReady;
            break;
        case kPreparingParts:
            m_state = kPreparingParts;
            m_splitter.Analyze();
            m_state = kPartsReady;
            break;
        case kPartsReady:
            m_state = kPartsReady;
            if (m_splitter.GetRemainingItemCount() == 0) {
                SetState(kAllWritten);
            }
            if (m_projectData && m_projectData->Recreate()) {
                return;
            }
            SetState(kFinished);
            break;
        case kPartCopied:
            if (CopyNextPart()) {
                m_state = kPartCopied;
            } else {
                SetState(kFinished);
            }
            break;
        case kAllWritten:
            m_app.GetSessionReport().EndProcess("write-data");
            m_state = kAllWritten;
            break;
        case kFinished:
            if (m_projectData) {
                m_projectData->ResetEstimate();
            }
            m_app.GetSessionReport().EndProcess("write-backup");
            m_state = kFinished;
            break;
        default:
            break;
    }
}

bool CMobileBackupManager::CopyNextPart() {
    if (!m_projectData) {
        return false;
    }
    const auto target =
        vorx::query<vorx::IVolume>(m_projectData->GetVolume().get(), vorx::kIdVolume);
    const auto creator = vorx::query<vorx::IDiscImageCreator>(
        m_projectData->GetDiscImageCreator().get(), vorx::kIdDiscImageCreator);
    if (!target) {
        return false;
    }
    return m_splitter.CopyDataPartToVolume(target.get(), creator.get(),
                                           m_projectData->GetSpaceEstimate(), this);
}

// -- What the spanning pages read --

bool CMobileBackupManager::CanContinueBackup() {
    return ContinuesInsertedDisc();
}

bool CMobileBackupManager::ContinuesInsertedDisc() const {
    mobilebackup::SContinueFacts facts;
    facts.mode = GetMode();
    facts.hasInsertPage = static_cast<bool>(m_insertPage);
    facts.freeSpace = m_insertPage ? m_insertPage->GetFreeSpace() : -1;
    facts.itemSmallerThan = [this](std::int64_t size) {
        return m_splitter.HasItemSmallerThan(size);
    };
    facts.totalSize = m_splitter.GetTotalSize();
    return mobilebackup::continueOnInsertedDisc(facts);
}

bool CMobileBackupManager::RequiresEmptyDisc() const {
    return m_app.GetCurrentDiscIndex() > 0 || !ContinuesInsertedDisc();
}

bool CMobileBackupManager::IsUpdateMode() {
    return GetMode() == mobilebackup::kModeUpdate;
}

vanto::String CMobileBackupManager::GetBackupId() {
    if (!m_configuration) {
        return vanto::String(u"");
    }
    const vanto::P<vanto::IURI> folder = m_configuration->getDisplayedSourceFolder();
    return folder ? folder->toString() : vanto::String(u"");
}

std::optional<vanto::String> CMobileBackupManager::ReadDiscBackupId(vorx::IDiscInfo* disc) {
    const vanto::P<backupsyncerlib::CBackupConfiguration> stored =
        mobilebackup::ReadStatusFileFromDisc(disc);
    if (!stored) {
        return std::nullopt;
    }
    const vanto::P<vanto::IURI> folder = stored->getDisplayedSourceFolder();
    return folder ? folder->toString() : vanto::String(u"");
}

std::int64_t CMobileBackupManager::GetEstimatedSize() {
    return m_splitter.GetTotalSize();
}

std::int64_t CMobileBackupManager::GetDataSize() {
    return m_splitter.GetTotalSize() - m_splitter.GetPlacedSize();
}

std::int32_t CMobileBackupManager::GetSpanningProposal(std::int32_t& outGroup,
                                                       std::int32_t& outCount,
                                                       const CategoryFlags& categories) {
    std::uint32_t families = 0;
    for (std::size_t family = 0; family < categories.size(); ++family) {
        if (categories[family]) {
            families |= 1U << family;
        }
    }
    mobilebackup::SDiscChoiceFacts facts;
    facts.hasProjectData = static_cast<bool>(m_projectData);
    facts.totalSize = m_splitter.GetTotalSize();
    facts.fileCount = m_splitter.GetFileCount();
    if (m_projectData) {
        facts.insertedFree = m_projectData->GetSpaceEstimate();
        facts.itemSmallerThanInserted = m_splitter.HasItemSmallerThan(facts.insertedFree);
        const std::int32_t discType = m_projectData->GetDiscType();
        facts.insertedGroup = m_app.GetDiscGroupForSize(discType, facts.insertedFree);
        facts.insertedCount = m_splitter.DiscsNeeded(discType, facts.insertedFree);
    }
    facts.proposedGroup = m_splitter.ChooseCategory(facts.proposedCount, families);
    const mobilebackup::SDiscChoice choice = mobilebackup::chooseDiscType(facts);
    outGroup = choice.discType;
    outCount = choice.discCount;
    return choice.verdict;
}

IWriteStatusInfoProvider::SSizeInfo CMobileBackupManager::GetSizeInfo(std::int32_t) {
    return {m_splitter.GetTotalSize(), m_splitter.GetPlacedSize()};
}

// -- The status file --

std::optional<SMobileBackupStatus> CMobileBackupManager::GetStatus(std::int32_t partNumber,
                                                                   bool lastPart) {
    if (!m_configuration) {
        return std::nullopt;
    }
    m_configuration->setMediaNumber(partNumber);
    m_configuration->setLastMedium(lastPart);
    const auto stream = vanto::newObject<vanto::CMemoryIOStream>();
    if (!m_configuration->saveTo(stream.get(), vanto::String(kStatusFileName))) {
        return std::nullopt;
    }
    const vanto::P<vanto::IMemoryBlock> block = stream->getMemoryBlock();
    SMobileBackupStatus status;
    status.fileName = kStatusFileName;
    status.content.assign(reinterpret_cast<const char*>(block->getData()),
                          static_cast<std::size_t>(block->getSize()));
    return status;
}

}  // namespace kelvat
