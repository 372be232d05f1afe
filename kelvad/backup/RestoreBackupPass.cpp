// The restore pass: the checked items of the restore list are read front to back, part by part,
// and written to their targets. Each file is written beside its target and takes its place
// only when its data is complete and checked, so a failed, skipped or stopped item leaves the
// file that stood there as it was; folders get their modes and times after their content.
// Every failure on a target is reported to the engine's message sink and then decided by the
// callback: abort, retry, ignore or another location.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "kelvad/backup/RestoreBackupCallback.h"
#include "kelvad/backup/RestoreBackupManager.h"
#include "kelvad/backup/RestoreBackupManagerHost.h"
#include "kelvad/backup/RestoreTargetFolders.h"
#include "kelvad/backup/RestoreTargetPath.h"
#include "kelvad/enginetexts/ErrorProperties.h"
#include "kelvad/support/TextHelpers.h"
#include "vanto/win32/Win32Error.h"
#include "zubarc/ArchiveReader.h"
#include "zubarc/Error.h"
#include "zubarc/FileStreams.h"

namespace {

constexpr std::size_t kBufferSize = 1048576;

// The end of a pass raised inside it: 1 finished, 2 aborted by the user, 3 failed.
struct SPassEnd {
    int result;
};

constexpr int kDone = 0;
constexpr int kSkip = 1;
constexpr int kFailed = 2;
constexpr int kAborted = 3;

constexpr int kModeWrite = 1;
// The item's data is gathered in memory and its file made by the writer's thread.
constexpr int kModeGather = 2;
constexpr int kModeSkip = 4;

constexpr int kItemInOtherPart = 0;
constexpr int kNoItemLeft = 1;
constexpr int kItemNotWanted = 2;
constexpr int kItemWanted = 3;

bool isChecked(const CArchiveItem* item) {
    return item->GetCheckState() != 0;
}

// The sort order of the restore: checked items first, then by part, data block and offset.
bool comesBefore(const CArchiveItem* a, const CArchiveItem* b) {
    if (isChecked(a) != isChecked(b)) {
        return isChecked(a);
    }
    const SArchiveLocation& x = a->GetLocation();
    const SArchiveLocation& y = b->GetLocation();
    if (x.part != y.part) {
        return x.part < y.part;
    }
    const auto xBlock = static_cast<std::int64_t>(x.block);
    const auto yBlock = static_cast<std::int64_t>(y.block);
    if (xBlock != yBlock) {
        return xBlock < yBlock;
    }
    return static_cast<std::int64_t>(x.offset) < static_cast<std::int64_t>(y.offset);
}

// The last segment of a path, or nothing when it is no name a folder could take.
std::string leafName(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    const std::size_t slash = path.rfind('/');
    std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    if (leaf == "." || leaf == ".." || leaf.find('\0') != std::string::npos) {
        return {};
    }
    return leaf;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {};
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

struct SReadAheadPause {
    const std::unique_ptr<zubarc::CArchiveReader>& reader;
    ~SReadAheadPause() {
        if (reader) {
            reader->pauseReadAhead();
        }
    }
};

double fraction(std::int64_t done, std::int64_t total) {
    if (total <= 0) {
        return 1.0;
    }
    return std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0);
}

}  // namespace

void CRestoreBackupManager::PrepareRestore() {
    std::stable_sort(m_restoreList.begin(), m_restoreList.end(), comesBefore);
    m_listPosition = -1;
    m_beginItemPending = true;
    m_partReaderOpen = false;
    m_continuePending = false;
    m_buffer.resize(kBufferSize);
    m_pendingFolders.clear();
    CloseTargetFolder();
    m_totalDone = 0;
    if (!m_restoreList.empty() && isChecked(m_restoreList.front())) {
        const int part = m_restoreList.front()->GetLocation().part;
        if (m_requiredPart == kPartOpen && m_openPartNumber == part) {
            // The part the first item lies in is open already.
            m_requiredPart = part;
            m_partReader.reset();
        } else if (part != m_requiredPart) {
            RequirePart(part);
        } else {
            m_partReader.reset();
        }
    }
}

int CRestoreBackupManager::Restore() {
    // Between two calls the page may open the next part or close the backup: the part's
    // decompression stops reading it until the pass reads on.
    const SReadAheadPause pause{m_partReader};
    try {
        if (m_state != kStateRestore) {
            throw CRestoreBackupError(internal_error);
        }
        // The target folder and the folder for network paths, as the pass compares them.
        m_targetFolderPath = wstringToUtf8(m_targetFolder);
        m_networkFolder = wstringToUtf8(
            m_host ? m_host->Localized(u"CRestoreBackupManager.FolderForFilesFromNetwork",
                                       u"Backup from Network Locations")
                   : std::u16string(u"Backup from Network Locations"));
        if (!m_partReaderOpen) {
            if (m_restoreList.empty() || !isChecked(m_restoreList.front())) {
                // Nothing is ticked: nothing to do.
                throw SPassEnd{1};
            }
            OpenPartReader();
            if (!SelectNextItem()) {
                return EndOfSelection();
            }
        }
        m_partDone = 0;
        for (;;) {
            if (m_beginItemPending) {
                BeginItem();
            }
            if (!CopyItemData()) {
                // The item's data goes on in the next part, which the page asks for.
                DrainWriter(true);
                RequirePart(m_requiredPart + 1);
                m_continuePending = true;
                return 0;
            }
            FinishItem();
            if (!SelectNextItem()) {
                return EndOfSelection();
            }
        }
    } catch (const SPassEnd& end) {
        return EndPass(end.result);
    } catch (const CRestoreBackupError& error) {
        // The archive holds no item where the index places one, or a part is no longer a
        // backup file: the restore cannot go on.
        ReportError(error.GetCode());
        return EndPass(3);
    } catch (const zubarc::CError& error) {
        ReportArchiveError(error, m_partPath);
        return EndPass(3);
    }
}

void CRestoreBackupManager::CloseTargetFolder() {
    m_folderHandle.reset();
    m_lastFolderMade.clear();
}

void CRestoreBackupManager::DecideWriterFailures(std::vector<SRestoreFileJob> failures) {
    for (SRestoreFileJob& job : failures) {
        for (int error = job.error; error != 0;) {
            ReportFileError(error, job.target);
            if (!m_callback) {
                throw SPassEnd{3};
            }
            std::u16string newPath;
            const int answer =
                m_callback->HandleError(job.item.get(), utf8ToWstring(job.target), newPath, true);
            if (answer == IRestoreBackupCallback::kErrorIgnore) {
                break;
            }
            if (answer == IRestoreBackupCallback::kErrorAbort) {
                throw SPassEnd{2};
            }
            if (answer == IRestoreBackupCallback::kErrorOtherLocation && !newPath.empty()) {
                job.target = wstringToUtf8(newPath);
                job.folder.reset();
                std::string failed;
                error = makeRestoreFolders(folderOf(job.target), {}, failed);
                if (error != 0) {
                    continue;
                }
            } else if (answer != IRestoreBackupCallback::kErrorRetry) {
                throw SPassEnd{3};
            }
            error = makeRestoreFile(job);
        }
    }
}

void CRestoreBackupManager::DrainWriter(bool decide) {
    if (!m_writer) {
        return;
    }
    std::vector<SRestoreFileJob> failures = m_writer->Drain();
    if (decide) {
        DecideWriterFailures(std::move(failures));
        return;
    }
    for (const SRestoreFileJob& job : failures) {
        ReportFileError(job.error, job.target);
    }
}

int CRestoreBackupManager::EndOfSelection() {
    if (m_itemState == kItemInOtherPart) {
        DrainWriter(true);
        return 0;
    }
    // Every checked item is restored: the folders get their times now that their content is
    // in place.
    DrainWriter(true);
    CloseTargetFolder();
    if (!FinishFolders(true)) {
        return EndPass(2);
    }
    m_state = kStateFinished;
    return 1;
}

int CRestoreBackupManager::EndPass(int result) {
    m_targetFile.Discard();
    // The files complete before the end are made all the same.
    DrainWriter(false);
    CloseTargetFolder();
    AbandonCurrentItem();
    m_beginItemPending = true;
    m_partReaderOpen = false;
    m_continuePending = false;
    FinishFolders(false);
    if (result == 1) {
        m_state = kStateFinished;
        return 1;
    }
    if (result == 2) {
        ReportError(user_abort);
    }
    m_state = kStateFailed;
    return result;
}

void CRestoreBackupManager::EndRestorePass() {
    m_targetFile.Discard();
    DrainWriter(false);
    CloseTargetFolder();
    FinishFolders(false);
    m_partReaderOpen = false;
    m_continuePending = false;
    m_beginItemPending = true;
}

void CRestoreBackupManager::OpenPartReader() {
    m_partReader.reset();
    m_continuePending = false;
    OpenArchive();
    // The part stream is new: its part is begun here, as there is no earlier part to read
    // through first (an encrypted one already knows the number of the part it opens).
    m_archiveStream->beginPart(-1);
    // The part's runs are decompressed on a thread of their own while the pass writes.
    m_partReader = std::make_unique<zubarc::CArchiveReader>(m_archiveStream, false, true,
                                                            m_requiredPart, true);
    m_partReader->setExpectedArchiveId(m_archiveId);
    m_partReaderOpen = true;
}

bool CRestoreBackupManager::SelectNextItem() {
    const std::size_t next = static_cast<std::size_t>(m_listPosition + 1);
    if (next >= m_restoreList.size() || !isChecked(m_restoreList[next])) {
        m_requiredPart = kNoPart;
        m_itemState = kNoItemLeft;
        m_partReaderOpen = false;
        return false;
    }
    const SArchiveLocation& location = m_restoreList[next]->GetLocation();
    if (location.part != m_requiredPart) {
        RequirePart(location.part);
        m_itemState = kItemInOtherPart;
        m_partReaderOpen = false;
        return false;
    }
    const auto block = static_cast<std::int64_t>(location.block);
    const auto offset = static_cast<std::int64_t>(location.offset);
    if (!m_partReader->hasItem() || m_partReader->getRunOffset() < block) {
        // The item's block lies ahead: the reader goes there directly.
        m_partReader->seekToItem(block, offset);
    } else {
        if (!m_partReader->nextItem()) {
            throw CRestoreBackupError(item_not_found);
        }
        if (m_partReader->getRunOffset() == block && m_partReader->getStreamOffset() < offset) {
            // An item that is not restored lies between: it is read past.
            m_itemState = kItemNotWanted;
            return true;
        }
        if (m_partReader->getRunOffset() != block || m_partReader->getStreamOffset() != offset) {
            throw CRestoreBackupError(item_not_found);
        }
    }
    m_listPosition = static_cast<int>(next);
    m_itemState = kItemWanted;
    return true;
}

void CRestoreBackupManager::BeginItem() {
    if (m_writer) {
        DecideWriterFailures(m_writer->TakeFailures());
    }
    m_gathering = false;
    m_partReader->beginPart(-1);
    m_currentItem = std::make_unique<zubarc::CArchiveItemInfo>(*m_partReader->getItem());
    if (m_itemState == kItemNotWanted) {
        m_itemMode = kModeSkip;
        m_itemSize = 0;
    } else {
        m_itemMode = kModeWrite;
        const std::uint64_t size = m_currentItem->getSize();
        m_itemSize = size == static_cast<std::uint64_t>(-1) ? 0 : static_cast<std::int64_t>(size);
    }
    m_itemDone = 0;
    if (m_itemMode == kModeWrite) {
        int result = kDone;
        switch (m_currentItem->getKind()) {
            case zubarc::kItemFile:
                result = CreateTargetFile();
                break;
            case zubarc::kItemFolder:
                result = CreateTargetFolder();
                // A folder has no data.
                if (result == kDone) {
                    result = kSkip;
                }
                break;
            default:
                result = kSkip;
                break;
        }
        if (result == kFailed) {
            throw SPassEnd{3};
        }
        if (result == kAborted) {
            throw SPassEnd{2};
        }
        if (result == kSkip) {
            m_itemMode = kModeSkip;
        } else if (m_gathering) {
            m_itemMode = kModeGather;
        }
    }
    m_beginItemPending = false;
}

bool CRestoreBackupManager::CopyItemData() {
    zubarc::CArchiveReader& reader = *m_partReader;
    if (m_continuePending) {
        // The next part is open now: the item's data goes on there.
        m_continuePending = false;
        reader.beginPart(-1);
    }
    while (!reader.isAtEnd()) {
        if (m_itemMode == kModeGather) {
            const std::int32_t got =
                reader.read(m_buffer.data(), static_cast<std::int32_t>(m_buffer.size()));
            if (got <= 0) {
                break;
            }
            m_job.data.insert(m_job.data.end(), m_buffer.data(), m_buffer.data() + got);
            if (m_callback && m_callback->IsAborted()) {
                throw SPassEnd{2};
            }
            m_itemDone += got;
            m_partDone += got;
            m_totalDone += got;
        } else if (m_itemMode == kModeWrite) {
            const std::int32_t got =
                reader.read(m_buffer.data(), static_cast<std::int32_t>(m_buffer.size()));
            if (got <= 0) {
                // The end of the item's data in this part.
                break;
            }
            bool skipped = false;
            switch (WriteData(m_buffer.data(), static_cast<std::size_t>(got))) {
                case kAborted:
                    throw SPassEnd{2};
                case kFailed:
                    throw SPassEnd{3};
                case kSkip:
                    m_targetFile.Discard();
                    m_itemMode = kModeSkip;
                    m_itemDone = m_itemSize;
                    skipped = true;
                    break;
                default:
                    break;
            }
            if (m_callback && m_callback->IsAborted()) {
                throw SPassEnd{2};
            }
            if (!skipped) {
                m_itemDone += got;
            }
            m_partDone += got;
            m_totalDone += got;
        } else {
            // Data read past is read all the same: its checks still hold, and the archive's
            // decompression has no way around it.
            const std::int64_t skipped =
                reader.read(m_buffer.data(), static_cast<std::int32_t>(m_buffer.size()));
            m_partDone += skipped;
            m_totalDone += skipped;
            if (m_callback && m_callback->IsAborted()) {
                throw SPassEnd{2};
            }
            if (skipped <= 0) {
                break;
            }
        }
        if (m_callback) {
            // The part's share read so far, of the part file that is being read now.
            m_partSize = m_partStream ? m_partStream->getSize() : 0;
            const std::int64_t partPosition = m_partStream ? m_partStream->getPosition() : 0;
            m_callback->OnProgress(m_requiredPart, fraction(m_itemDone, m_itemSize),
                                   fraction(partPosition, m_partSize),
                                   fraction(m_totalDone, m_totalSize));
        }
    }
    if (reader.isEndOfStream()) {
        return true;
    }
    // The data goes on in the next part. An item that is only read past is left there: the
    // next checked item is found from its own place. Gathered data that goes on there is
    // written as a file is.
    if (m_itemMode == kModeGather) {
        SwitchToWriting();
    }
    return m_itemMode == kModeSkip;
}

void CRestoreBackupManager::FinishItem() {
    if (m_itemMode == kModeGather) {
        if (m_job.data.size() != static_cast<std::size_t>(m_itemSize)) {
            throw zubarc::CError(zubarc::kCorrupt, "The item's data does not have its size.");
        }
        if (!m_writer) {
            m_writer = std::make_unique<CRestoreFileWriter>();
        }
        m_writer->Submit(std::move(m_job));
        m_job = SRestoreFileJob{};
        m_gathering = false;
    }
    if (m_targetFile.IsOpen()) {
        // What was written must be the whole item.
        if (m_currentItem->getSize() != static_cast<std::uint64_t>(-1) &&
            m_targetFile.GetWritten() != m_itemSize) {
            throw zubarc::CError(zubarc::kCorrupt, "The item's data does not have its size.");
        }
        const timespec times[2] = {restoreTimespec(m_targetMetadata.lastAccessTime),
                                   restoreTimespec(m_targetMetadata.lastWriteTime)};
        for (;;) {
            const int error = m_targetFile.Commit(restoreFileMode(m_targetMetadata), times);
            if (error == 0) {
                break;
            }
            ReportFileError(error, m_targetPath);
            if (!m_callback) {
                throw SPassEnd{3};
            }
            std::u16string newPath;
            const int answer = m_callback->HandleError(m_currentItem.get(),
                                                       utf8ToWstring(m_targetPath), newPath, true);
            if (answer == IRestoreBackupCallback::kErrorRetry) {
                continue;
            }
            if (answer == IRestoreBackupCallback::kErrorAbort) {
                throw SPassEnd{2};
            }
            if (answer == IRestoreBackupCallback::kErrorIgnore) {
                m_targetFile.Discard();
                break;
            }
            throw SPassEnd{3};
        }
    }
    m_beginItemPending = true;
    if (m_callback) {
        m_callback->OnItemFinished(*m_currentItem, false);
    }
    m_currentItem.reset();
}

void CRestoreBackupManager::SwitchToWriting() {
    m_gathering = false;
    for (;;) {
        const int error = m_targetFile.Open(m_targetPath, m_targetMetadata.link,
                                            restoreFileMode(m_targetMetadata));
        if (error == 0) {
            break;
        }
        ReportFileError(error, m_targetPath);
        bool otherLocation = false;
        const int decision = DecideTargetError(true, true, otherLocation);
        if (decision == kAborted) {
            throw SPassEnd{2};
        }
        if (decision == kSkip) {
            m_itemMode = kModeSkip;
            m_job = SRestoreFileJob{};
            return;
        }
        if (decision >= 0) {
            throw SPassEnd{3};
        }
        if (otherLocation && PrepareTargetFolder() != kDone) {
            throw SPassEnd{3};
        }
    }
    m_itemMode = kModeWrite;
    const int written = WriteData(m_job.data.data(), m_job.data.size());
    m_job = SRestoreFileJob{};
    if (written == kAborted) {
        throw SPassEnd{2};
    }
    if (written == kFailed) {
        throw SPassEnd{3};
    }
    if (written == kSkip) {
        m_targetFile.Discard();
        m_itemMode = kModeSkip;
    }
}

int CRestoreBackupManager::WriteData(const std::uint8_t* data, std::size_t length) {
    for (;;) {
        const int error = m_targetFile.Write(data, length);
        if (error == 0) {
            return kDone;
        }
        ReportFileError(error, m_targetPath);
        if (!m_callback) {
            return kFailed;
        }
        std::u16string newPath;
        switch (m_callback->HandleError(m_currentItem.get(), utf8ToWstring(m_targetPath), newPath,
                                        true)) {
            case IRestoreBackupCallback::kErrorRetry:
                continue;
            case IRestoreBackupCallback::kErrorAbort:
                return kAborted;
            case IRestoreBackupCallback::kErrorIgnore:
                return kSkip;
            default:
                // Another location cannot take data that is half written.
                return kFailed;
        }
    }
}

int CRestoreBackupManager::DecideTargetError(bool isFile, bool repeatOtherwise,
                                             bool& otherLocation) {
    otherLocation = false;
    if (!m_callback) {
        return kFailed;
    }
    std::u16string newPath;
    const int answer =
        m_callback->HandleError(m_currentItem.get(), utf8ToWstring(m_targetPath), newPath, isFile);
    switch (answer) {
        case IRestoreBackupCallback::kErrorAbort:
            return kAborted;
        case IRestoreBackupCallback::kErrorIgnore:
            return kSkip;
        case IRestoreBackupCallback::kErrorRetry:
            return -1;
        case IRestoreBackupCallback::kErrorOtherLocation:
            if (!newPath.empty()) {
                std::string path = wstringToUtf8(newPath);
                if (!isFile) {
                    // A folder was chosen: the item keeps its name in it.
                    const std::string leaf = leafName(m_targetPath);
                    if (leaf.empty()) {
                        return kFailed;
                    }
                    if (path.back() != '/') {
                        path += '/';
                    }
                    path += leaf;
                }
                m_targetPath = path;
                otherLocation = true;
                return -1;
            }
            return repeatOtherwise ? -1 : kFailed;
        default:
            return repeatOtherwise ? -1 : kFailed;
    }
}

int CRestoreBackupManager::ComputeTargetPath() {
    const std::string name = m_currentItem->getName();
    if (name.empty()) {
        ReportArchiveError(zubarc::CError(2, ""), {});
        return kFailed;
    }
    std::string path;
    bool placed = false;
    while (!placed) {
        if (restoreTargetPath(name, m_targetFolderPath, m_networkFolder, path) ==
            RestoreTargetStatus::kOk) {
            m_targetPath = path;
            break;
        }
        // A name that climbs out of its place, or one that has no original location here.
        ReportError(invalid_file_path);
        std::string named;
        classifyRestoreName(name, named);
        m_targetPath = named;
        const int decision = DecideTargetError(false, false, placed);
        if (decision >= 0) {
            return decision;
        }
    }
    if (m_callback) {
        const std::u16string shown = utf8ToWstring(m_targetPath);
        std::u16string asked = shown;
        const int answer = m_callback->CheckOverwrite(*m_currentItem, asked);
        if (answer == IRestoreBackupCallback::kOverwriteSkip) {
            return kSkip;
        }
        if (answer == IRestoreBackupCallback::kOverwriteAbort) {
            return kAborted;
        }
        if (asked != shown) {
            m_targetPath = wstringToUtf8(asked);
        }
    }
    if (const int prepared = PrepareTargetFolder(); prepared != kDone) {
        return prepared;
    }
    for (;;) {
        try {
            m_targetMetadata = readRestoreMetadata(*m_currentItem);
            return kDone;
        } catch (const zubarc::CError& error) {
            ReportArchiveError(error, m_partPath);
            bool ignored = false;
            const int decision = DecideTargetError(false, false, ignored);
            if (decision >= 0) {
                return decision;
            }
        }
    }
}

int CRestoreBackupManager::PrepareTargetFolder() {
    for (;;) {
        const std::string parent = folderOf(m_targetPath);
        if (parent.empty()) {
            ReportError(invalid_file_path);
        } else {
            if (parent == m_lastFolderMade && m_folderHandle) {
                return kDone;
            }
            CloseTargetFolder();
            // Below the chosen folder the tree is the restore's own.
            const std::string& folder = m_targetFolderPath;
            const bool below = !folder.empty() && m_targetPath.starts_with(folder);
            std::string failed = parent;
            int error = makeRestoreFolders(parent, below ? folder : std::string(), failed);
            if (error == 0) {
                // The files of the folder are made in the folder that was checked, whatever
                // its path names later.
                const int handle = ::open(
                    parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (below ? O_NOFOLLOW : 0));
                if (handle >= 0) {
                    m_folderHandle = std::make_shared<CRestoreFolderHandle>(handle);
                    m_lastFolderMade = parent;
                    return kDone;
                }
                error = errno;
                failed = parent;
            }
            ReportFileError(error, failed);
        }
        bool otherLocation = false;
        const int decision = DecideTargetError(false, false, otherLocation);
        if (decision >= 0) {
            return decision;
        }
    }
}

int CRestoreBackupManager::CreateTargetFolder() {
    if (const int computed = ComputeTargetPath(); computed != kDone) {
        return computed;
    }
    for (;;) {
        bool created = false;
        const int error = makeRestoreFolder(m_targetPath, created);
        if (created) {
            // What the folder handle was taken from may have changed (a link replaced).
            CloseTargetFolder();
        }
        if (error == 0) {
            SPendingFolder folder{m_targetPath,
                                  created,
                                  restoreFolderMode(m_targetMetadata),
                                  {restoreTimespec(m_targetMetadata.lastAccessTime),
                                   restoreTimespec(m_targetMetadata.lastWriteTime)}};
            m_pendingFolders.push_back(std::move(folder));
            return kDone;
        }
        ReportFileError(error, m_targetPath);
        bool otherLocation = false;
        const int decision = DecideTargetError(false, true, otherLocation);
        if (decision >= 0) {
            return decision;
        }
        if (otherLocation) {
            if (const int prepared = PrepareTargetFolder(); prepared != kDone) {
                return prepared;
            }
        }
    }
}

int CRestoreBackupManager::CreateTargetFile() {
    if (const int computed = ComputeTargetPath(); computed != kDone) {
        return computed;
    }
    const bool inFolder = m_folderHandle && folderOf(m_targetPath) == m_lastFolderMade;
    const std::uint64_t size = m_currentItem->getSize();
    if (inFolder && !m_targetMetadata.link && size != static_cast<std::uint64_t>(-1) &&
        size <= kBufferSize) {
        // A small file is made as a whole by the writer's thread while the pass reads on (a
        // link is made at once: the items after it find it in its place).
        m_job = SRestoreFileJob{};
        m_job.item = std::make_unique<zubarc::CArchiveItemInfo>(*m_currentItem);
        m_job.target = m_targetPath;
        m_job.folder = m_folderHandle;
        m_job.link = m_targetMetadata.link;
        m_job.mode = restoreFileMode(m_targetMetadata);
        m_job.times[0] = restoreTimespec(m_targetMetadata.lastAccessTime);
        m_job.times[1] = restoreTimespec(m_targetMetadata.lastWriteTime);
        m_job.data.reserve(static_cast<std::size_t>(size));
        m_gathering = true;
        return kDone;
    }
    for (;;) {
        const int error = m_targetFile.Open(m_targetPath, m_targetMetadata.link,
                                            restoreFileMode(m_targetMetadata),
                                            inFolder ? m_folderHandle->Get() : -1);
        if (error == 0) {
            return kDone;
        }
        ReportFileError(error, m_targetPath);
        bool otherLocation = false;
        const int decision = DecideTargetError(true, true, otherLocation);
        if (decision >= 0) {
            return decision;
        }
        if (otherLocation) {
            if (const int prepared = PrepareTargetFolder(); prepared != kDone) {
                return prepared;
            }
        }
    }
}

bool CRestoreBackupManager::FinishFolders(bool ask) {
    // The deepest first: a folder's times are set after those of the folders inside it.
    while (!m_pendingFolders.empty()) {
        const SPendingFolder& folder = m_pendingFolders.back();
        const int error =
            finishRestoreFolder(folder.path, folder.created, folder.mode, folder.times);
        if (error != 0 && ask) {
            ReportFileError(error, folder.path);
            if (m_callback) {
                std::u16string newPath;
                const int answer =
                    m_callback->HandleError(nullptr, utf8ToWstring(folder.path), newPath, false);
                if (answer == IRestoreBackupCallback::kErrorRetry) {
                    continue;
                }
                if (answer == IRestoreBackupCallback::kErrorAbort) {
                    m_pendingFolders.pop_back();
                    FinishFolders(false);
                    return false;
                }
            }
        }
        m_pendingFolders.pop_back();
    }
    return true;
}

void CRestoreBackupManager::ReportFileError(int error, const std::string& path) {
    fillErrorPropertiesWin32(m_messageSink.get(), vanto::win32::win32ErrorOfErrno(error),
                             utf8ToWstring(path).c_str());
}
