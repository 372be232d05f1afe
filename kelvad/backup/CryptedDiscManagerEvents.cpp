// The encrypted disc manager's run: its events, the archive writer chain, the engine project
// of each disc and the collection of the disc's files.
#include <algorithm>
#include <chrono>

#include "bckprj/TextConversions.h"
#include "kelvad/backup/ArchiveChainSettings.h"
#include "kelvad/backup/ArchivingStream2WeakReadStream.h"
#include "kelvad/backup/BackupFilesystemModifier.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/CryptedDiscManager.h"
#include "kelvad/backup/CryptedDiscManagerHost.h"
#include "kelvad/backup/CryptedDiscViewerUriEnum.h"
#include "kelvad/backup/FileWeakReadStream.h"
#include "kelvad/backup/PartFileStream.h"
#include "kelvad/backup/UriEnum2ArchiveItemCursor.h"
#include "kelvad/backup/VolumeUriEnum.h"
#include "kelvad/support/SessionReport.h"
#include "miniCrypt/MiniCrypt.h"
#include "vorx/Drive.h"
#include "zubarc/ArchivingStream.h"
#include "zubarc/Compressor.h"
#include "zubarc/Crypto.h"
#include "zubarc/EncryptingStream.h"
#include "zubarc/ReadAheadStream.h"

namespace {

constexpr std::int64_t kEpochDifference = 11644473600;

// Keeps the clock's fractions of a second, counted in 100-ns ticks; the offset from 1601 to 1970
// is in seconds and is scaled to ticks before it is added.
std::uint64_t fileTimeNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    return static_cast<std::uint64_t>(ticks + kEpochDifference * 10000000);
}

// The folder rule of the image: "/" separators, a leading and a trailing "/".
std::u16string imageFolder(std::u16string folder) {
    // Backslashes go first, so the tests below need to look for "/" only. ".data" becomes
    // "/.data/"; an empty folder becomes "/" and gets no second slash, because the inserted one is
    // also its last character.
    std::ranges::replace(folder, u'\\', u'/');
    if (folder.empty() || folder.front() != u'/') {
        folder.insert(folder.begin(), u'/');
    }
    if (folder.back() != u'/') {
        folder += u'/';
    }
    return folder;
}

}  // namespace

void CCryptedDiscManager::HandleEvent(int event) {
    switch (event) {
        case kCryptedEventNewProject:
            // Stores state 0 itself, through ResetProject, so no state is set here.
            NewProject();
            break;
        case kCryptedEventFilesChosen:
            m_state.store(kCryptedFilesChosen);
            break;
        case kCryptedEventPasswordShown:
            m_state.store(kCryptedPasswordShown);
            break;
        case kCryptedEventStartRun:
            // The password is left in place by this reset, so one entered on the page before is
            // still there when event 2 builds the chain.
            ResetRun();
            m_state.store(kCryptedRunStarted);
            break;
        case kCryptedEventPrepareDisc:
            if (m_allWritten) {
                // The archive is complete: a further disc of the run is not needed.
                HandleEvent(kCryptedEventSucceeded);
                break;
            }
            // State 8 holds only until the first disc is prepared. Later discs arrive in another
            // state and keep the chain, so the archive continues where the last part stopped.
            if (GetState() == kCryptedRunStarted) {
                CreateArchiveStreams();
                BeginReportProcess("write-crypteddisc");
            } else if (m_top && m_partsBegun == m_partsBegunAtStreams) {
                // Prepared again before the archive file was read: its streams are collected
                // again for the new project.
                m_chainReady = true;
            }
            // UpdateParts only appends, so the streams of the disc before must go first, or the
            // new disc would list them as well.
            ClearStreams();
            m_state.store(kCryptedDiscPrepared);
            PrepareDiscImageProject();
            break;
        case kCryptedEventPrepareStreams:
            m_host->ApplyWriteOptions();
            // Collects nothing if the streams of this disc were already collected, so the call may
            // be repeated.
            UpdateParts();
            m_state.store(kCryptedStreamsPrepared);
            break;
        case kCryptedEventSucceeded:
            EndReportProcess();
            // Clears m_allWritten too, so a new run does not count as complete at once; the state
            // stored below is what still tells of the success.
            ResetRun();
            m_state.store(kCryptedSucceeded);
            break;
        case kCryptedEventFailed:
            ResetRun();
            EndReportProcess();
            m_state.store(kCryptedFailed);
            break;
        default:
            // Event 3 (a write without a disc that is no image) and unknown events.
            break;
    }
}

void CCryptedDiscManager::OnWriteEnded() {
    // Events 5 and 6 both move the state on, so a second call after the run has ended does
    // nothing.
    if (GetState() != kCryptedStreamsPrepared) {
        return;
    }
    // There is a third outcome without an event: the archive is unfinished but m_chainReady is
    // set. The run then stays in state 4 and waits for event 2 with the next disc.
    if (m_allWritten) {
        HandleEvent(kCryptedEventSucceeded);
    } else if (!m_chainReady) {
        // The archive file neither ended nor made room for a further disc: the write failed
        // or was stopped.
        HandleEvent(kCryptedEventFailed);
    }
}

void CCryptedDiscManager::ResetProject() {
    SetFileName({});
    WipePassword();
    m_state.store(kCryptedNoRun);
    m_sizeSource = {};
    ResetRun();
}

void CCryptedDiscManager::ResetRun() {
    m_creationTime = 0;
    // Before the chain goes: the archive file's stream was built on this manager and reads from
    // the chain through it.
    ClearStreams();
    m_discImageCreator = {};
    m_engineProject = {};
    DestroyArchiveStreams();
    m_allWritten = false;
    // -1 stands for none yet in the counters and for no known limit in the sizes. UpdateParts and
    // BeginNextPart test for exactly this value.
    m_partsBegun = -1;
    m_partsRequested = -1;
    m_partsBegunAtStreams = -1;
    m_discCapacity = -1;
    m_imageSizeLimit = -1;
    const std::lock_guard<std::mutex> lock(m_lock);
    m_bytesWritten = 0;
}

void CCryptedDiscManager::DestroyArchiveStreams() {
    // Points into one of the read-ahead streams below and owns nothing. With it null,
    // BeginNextPart, RestartPart and CanRestartParts refuse.
    m_top = nullptr;
    m_partLimits.clear();
    // Each stream goes before the one it reads, so that no thread reads a stream that is gone.
    m_encryptedAhead.reset();
    m_encryption.Reset();
    m_archiveAhead.reset();
    m_archiving.reset();
    // The archiving stream was given plain pointers to the compressors and the cursor, so they go
    // only after it.
    m_dataCompressor.reset();
    m_indexCompressor.reset();
    m_cursor.reset();
}

bool CCryptedDiscManager::CreateArchiveStreams() {
    // Fixed before anything asks for a name, so that the volume and the archive file are named
    // after the same moment.
    m_creationTime = fileTimeNow();
    DestroyArchiveStreams();
    // Stored, not compressed: the xor compressors keep the size of the data.
    m_dataCompressor = std::make_unique<zubarc::CXorCompressor>();
    m_indexCompressor = std::make_unique<zubarc::CXorCompressor>();
    const vorx::Ref<vorx::IInterface> volume = m_host->GetProjectVolume();
    const vorx::Ref<vorx::IMessageSink> status = m_host->GetStatusDevice();
    const auto items =
        vanto::P<IUriItemsEnumerator>(new CVolumeUriEnum(volume.get()), vanto::adopt);
    m_cursor = std::make_unique<CUriEnum2ArchiveItemCursor>(status.get(), items);
    // The cursor asks the manager, not the page, so a page set or cleared by SetCallback in the
    // middle of a run takes effect with the next question.
    m_cursor->setCallback(this);
    m_cursor->rewind();
    m_archiving = std::make_unique<zubarc::CArchivingStream>(m_cursor.get(), m_dataCompressor.get(),
                                                             m_indexCompressor.get(),
                                                             archivechain::writerSettings());
    m_archiveAhead = std::make_unique<zubarc::CReadAheadStream>(m_archiving.get());
    // m_top is the end of the chain that parts are begun on and read from. Without a password that
    // is the archive's read-ahead stream; with one, the data passes on through the encryption and
    // a second read-ahead stream, which takes its place below.
    m_top = m_archiveAhead.get();
    if (!m_password.empty()) {
        m_encryptedAhead = std::make_unique<zubarc::CReadAheadStream>(
            m_encryption.Build(m_archiveAhead.get(), m_password));
        m_top = m_encryptedAhead.get();
        // The key entry holds what the archive needs; the password itself goes now.
        WipePassword();
    }
    m_chainReady = true;
    return true;
}

void CCryptedDiscManager::PrepareDiscImageProject() {
    m_engineProject = {};
    m_discImageCreator = {};
    // If no project can be created, the creator stays empty as well, and the steps below that need
    // either one are left out.
    m_engineProject = m_host->CreateDataProject();
    if (m_engineProject) {
        m_discImageCreator = m_host->CreateDiscImageCreator(*m_engineProject);
    }
    // Opens UpdateParts for the new disc. m_partsBegun is left alone, as it counts the parts of
    // the whole run.
    m_partsRequested = -1;
    // The room on the new disc is unknown until SetDestinationDrive is called, which needs the
    // creator made above.
    m_discCapacity = -1;
    const auto modifierHost = m_discImageCreator
                                  ? vorx::query<vorx::IFilesystemModifierHost>(
                                        m_discImageCreator.get(), vorx::kIdFilesystemModifierHost)
                                  : vorx::Ref<vorx::IFilesystemModifierHost>();
    m_filesystemModifier = {};
    if (modifierHost) {
        const auto modifier =
            vorx::Ref<CBackupFilesystemModifier>::adopt(new CBackupFilesystemModifier(this));
        modifierHost->SetFilesystemModifier(modifier.get());
        m_filesystemModifier = vorx::Ref<vorx::IInterface>::share(modifier.get());
    }
    if (m_engineProject) {
        // CreateArchiveStreams has already fixed the creation time, so the discs of one run share
        // a volume name.
        m_host->SetVolumeName(*m_engineProject, GetDefaultName());
    }
}

void CCryptedDiscManager::SetDestinationDrive(vorx::IDrive* drive) {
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
    // The free room is capped by a profile setting, with -1 as its default. BeginNextPart reads
    // m_discCapacity for each part, while AddImageStream hands m_imageSizeLimit to the archive's
    // stream, so the drive has to be set before event 4 to count there.
    m_discCapacity = CBackupManager::CapDiscBudget(
        target->GetFreeSpace(100, 0), m_host->GetProfileInt(u"Debug", u"MaxSizeOnDisc", -1));
    m_imageSizeLimit = m_discCapacity;
}

void CCryptedDiscManager::UpdateParts() {
    // AddImageStream clears m_chainReady, so a second call for the same disc adds nothing. A part
    // already asked for also blocks it, because the engine is then using the list.
    if (!m_chainReady || m_partsRequested != -1) {
        return;
    }
    m_groupTotals[0] = 0;
    m_groupTotals[1] = 0;
    AddViewerStreams();
    AddImageStream();
}

void CCryptedDiscManager::AddViewerStreams() {
    CCryptedDiscViewerUriEnum::SSettings settings{m_host->GetAppFolder(),
                                                  {},
                                                  m_host->GetCurrentLanguage(),
                                                  m_host->GetTemporaryFolder(),
                                                  GetImageFileName(false)};
    // The viewer's skin folder is asked only when the viewer is installed with its skins.
    if (CCryptedDiscViewerUriEnum({settings.appFolder, {}, {}, {}, {}}).isViewerInstalled()) {
        settings.skinFolder = m_host->GetViewerSkinFolder();
    }
    CCryptedDiscViewerUriEnum viewer(std::move(settings));
    while (viewer.moveNext()) {
        const auto stream = vorx::Ref<CFileWeakReadStream>::adopt(
            new CFileWeakReadStream(viewer.getSourcePath().toStdString()));
        SStream entry;
        entry.stream = vorx::Ref<vorx::IWeakReadStream>::share(stream.get());
        entry.name = viewer.getTargetName().toStdU16String();
        entry.folder = imageFolder(viewer.getTargetFolder().toStdU16String());
        entry.size = stream->GetLength();
        entry.group = 0;
        m_groupTotals[0] += entry.size;
        // Only the append needs the lock; building the stream and asking its length stay outside,
        // so the getters are not held up by them.
        const std::lock_guard<std::mutex> lock(m_streamLock);
        m_streams.push_back(std::move(entry));
    }
}

void CCryptedDiscManager::AddImageStream() {
    m_chainReady = false;
    // Lets event 2 tell whether the archive file was begun. On a first disc both counts are -1,
    // and if they still match, the streams are collected again; after BeginNextPart they are 0 and
    // -1, and only OnPartEnded sets m_chainReady.
    m_partsBegunAtStreams = m_partsBegun;
    const vorx::Ref<vorx::IMessageSink> status = m_host->GetStatusDevice();
    // The estimate without the reserve, not the archive's exact length.
    const std::int64_t dataSize = GetDataSize(false);
    const auto archive =
        vorx::Ref<CArchivingStream2WeakReadStream>::adopt(new CArchivingStream2WeakReadStream(
            this, status.get(), static_cast<std::uint64_t>(dataSize), m_imageSizeLimit));
    // The marker first, then the archive's part.
    const auto file =
        vorx::Ref<CPartFileStream>::adopt(new CPartFileStream(archive.get(), kArchiveMagic));
    SStream entry;
    entry.stream = vorx::Ref<vorx::IWeakReadStream>::share(file.get());
    entry.name = GetImageFileName(false);
    entry.folder = imageFolder(std::u16string(kDataFolder));
    // Used for the progress weights only: an estimate of 1,000,000 gives 1,000,009 with the
    // marker.
    entry.size = dataSize + static_cast<std::int64_t>(kArchiveMagic.size());
    entry.group = 1;
    m_groupTotals[1] += entry.size;
    const std::lock_guard<std::mutex> lock(m_streamLock);
    m_streams.push_back(std::move(entry));
}

void CCryptedDiscManager::BeginReportProcess(const char* process) {
    m_reportProcess.Begin(m_host->GetSessionReport(), process);
}

void CCryptedDiscManager::EndReportProcess() {
    m_reportProcess.End(m_host->GetSessionReport());
}
