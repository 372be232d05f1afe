/*
 * Follows the medium in a drive and keeps a state that says whether it suits the task. Start
 * resets that state through Prepare and launches a thread that calls Evaluate at a fixed interval
 * until StopMonitor ends it; volume events only set the recheck flag, by way of the bridge. The
 * m_lock mutex guards the state, the medium and the drive, and methods holding it call others that
 * take it again, so it has to be recursive. Separate locks cover the stop flag and the list of
 * tray threads. Threads are joined without m_lock held, because they may be waiting for it.
 */
#include "kelvad/taskpages/InsertDisc.h"

#include <array>
#include <chrono>
#include <utility>

#include <wx/event.h>
#include <wx/font.h>
#include <wx/settings.h>

#include "kelvad/engine/feedback/WindowMessage.h"
#include "kelvad/taskpages/DiscTypeWordBreak.h"
#include "vanto/core/Exception.h"
#include "vorx/DriveRecords.h"

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(300);

// The section of the drive settings: the write modes keep theirs apart from the read modes.
vanto::String sectionOfMode(std::int32_t mode) {
    // The next-disc flag is masked out first, so a follow-up disc uses the same section as the
    // first disc of its mode.
    switch (mode & ~kInsertNextDiscFlag) {
        case kInsertWriteProject:
        case kInsertErase:
        case kInsertContinueDisc:
        case kInsertReinsertSame:
        case kInsertWriteManaged:
        case kInsertFinalize:
            return vanto::String(u"WriteOptions");
        default:
            return vanto::String(u"ReadOptions");
    }
}

}  // namespace

// -- The bridge --

CInsertDisc::CBridge::CBridge(CInsertDisc& owner, bool watch) : m_owner(owner) {
    if (!watch) {
        return;
    }
    try {
        m_monitor = vanto::newObject<vanto::win32::CVolumeMonitor>();
        m_monitor->addListener(this);
    } catch (const vanto::CException&) {
        // No message loop on this thread: the owner is marked only by explicit requests.
        m_monitor = nullptr;
    }
}

CInsertDisc::CBridge::CBridge(CInsertDisc& owner, vanto::P<vanto::win32::CVolumeMonitor> monitor)
    : m_owner(owner), m_monitor(std::move(monitor)) {
    // A null monitor is allowed and means that no volume events arrive; the destructor makes the
    // same test.
    if (m_monitor) {
        m_monitor->addListener(this);
    }
}

CInsertDisc::CBridge::~CBridge() {
    if (m_monitor) {
        // The monitor may outlive the bridge through another reference, so the bridge must
        // deregister or it would be called after its end.
        m_monitor->removeListener(this);
    }
}

void CInsertDisc::CBridge::onVolumeChanged(const vanto::String&, bool) {
    OnDeviceChange();
}

void CInsertDisc::CBridge::OnDeviceChange() {
    // Only marks the drive for a new check. The volume's name is ignored by the caller above, so a
    // change on any volume sets the mark.
    m_owner.SetRecheck(true);
}

// -- Construction and lifetime --

CInsertDisc::CInsertDisc(CKelvadApp& app, std::int32_t mode)
    : CInsertDisc(makeAppInsertDiscHost(app), mode, true) {}

CInsertDisc::CInsertDisc(std::shared_ptr<IInsertDiscHost> host, std::int32_t mode, bool watch)
    : m_host(std::move(host)), m_section(sectionOfMode(mode)), m_mode(mode) {
    // The first evaluation fills the word-break table with the names of the language now.
    GetDiscTypeWordTable();
    // Created last, because the bridge can register as a listener in its constructor and a
    // notification calls straight back into this object.
    m_bridge = vanto::newObject<CBridge>(*this, watch);
}

CInsertDisc::~CInsertDisc() {
    // Stop must have run; whatever still runs ends here, before any member goes.
    StopMonitor();
    // A std::thread destroyed while still joinable ends the program, so the tray threads have to
    // be joined before their vector goes.
    JoinTrayThreads();
    m_bridge = nullptr;
}

// -- Drive events --

void CInsertDisc::OnMediaArrived(const std::u16string& root) {
    if (IsCurrentDriveRoot(root)) {
        Evaluate();
    }
}

// Removal takes the same path as arrival: the drive is evaluated afresh whatever the kind of
// event.
void CInsertDisc::OnMediaRemoved(const std::u16string& root) {
    OnMediaArrived(root);
}

void CInsertDisc::OnDeviceArrived(const std::u16string&) {}

void CInsertDisc::OnDeviceRemoved(const std::u16string&) {}

// -- Requirements --

void CInsertDisc::SetRequiredContent(std::int32_t content) {
    std::lock_guard guard(m_lock);
    m_requiredContent = content;
}

void CInsertDisc::SetRequiredSize(std::int64_t bytes, std::int32_t a, std::int32_t b) {
    std::lock_guard guard(m_lock);
    m_requiredSize = bytes;
    m_freeSpaceA = a;
    m_freeSpaceB = b;
}

// -- Animation --

void CInsertDisc::RestartAnimation() {
    StopAnimation();
    OnRestartAnimation();
    StartAnimation();
}

void CInsertDisc::OnRestartAnimation() {}

// The pending size check has no case here and gives a null pointer. GetState already replaces it
// with the result of the check, so pass its value and not the raw state.
const char* CInsertDisc::AnimationForState(std::int32_t state) {
    switch (state) {
        case kStateNoMedium:
            return "insert_disc_*";
        case kStateBusy:
            return "busy_*";
        case kStateAccepted:
            return "disc_done_*";
        case kStateRejected:
        case kStateFailed:
            return "disc_failed_*";
        case kStateAcceptedOtherType:
            return "disc_busy_*";
        case kStateFileNotFound:
            return "backup_failed_*";
        default:
            return nullptr;
    }
}

// -- State change --

void CInsertDisc::OnStateChanged(bool full) {
    std::lock_guard guard(m_lock);
    // Has to run before GetState below, which returns the result this call refreshes while a size
    // check is pending.
    CheckPendingFreeSpace();
    m_warningKind = 0;
    m_infoKind = 0;
    const std::int32_t state = GetState();
    const std::int32_t mode = GetBaseMode();
    // Both kinds were set to 0 above, so leaving here also clears what an earlier disc had shown.
    if (!full || (state != kStateAccepted && state != kStateAcceptedOtherType) ||
        (mode != kInsertWriteProject && mode != kInsertWriteManaged)) {
        return;
    }
    const std::int32_t projectType = m_host->GetProjectType();
    // With no known disc type the category is -1, which matches neither of the category tests
    // below.
    const std::int32_t category = m_discType >= 0 ? m_host->GetDiscTypeCategory(m_discType) : -1;
    if (m_discType == 2 && projectType == 0) {
        m_warningKind = 1;
    } else if (m_discType == 2 && projectType == 3) {
        // A copy of a disc with audio tracks onto a CD-RW.
        const vorx::Ref<vorx::IDiscWriter> writer = m_host->GetWriter();
        const vorx::Ref<vorx::IInterface> source =
            writer ? vorx::Ref<vorx::IInterface>::adopt(writer->GetCopySource()) : nullptr;
        const auto sessions =
            vorx::query<vorx::ISessionedDiscImage>(source.get(), vorx::kIdSessionedDiscImage);
        const std::int32_t count = sessions ? sessions->GetSessionCount() : 0;
        // The break further down leaves only the loop over tracks; the test of m_warningKind ends
        // this one. With three sessions and an audio track in the first, the second is not read.
        for (std::int32_t s = 0; s < count && m_warningKind == 0; ++s) {
            const auto session = vorx::Ref<vorx::IDiscImageSession>::adopt(sessions->GetSession(s));
            const auto tracks = vorx::query<vorx::ITrackList>(session.get(), vorx::kIdTrackList);
            const std::int32_t trackCount = tracks ? tracks->GetTrackCount() : 0;
            for (std::int32_t t = 0; t < trackCount; ++t) {
                if (tracks->GetTrackKind(t) == vorx::kTrackAudio) {
                    m_warningKind = 1;
                    break;
                }
            }
        }
    }
    // The project types tested here differ from those that give warning 1, so neither warning
    // replaces the other. Category 0 with project type 14 gives warning 2 and no info; category 1
    // with the same type gives info 1 and no warning.
    if (m_warningKind == 0 && category == 0 && (projectType == 14 || projectType == 26)) {
        m_warningKind = 2;
    }
    if (category == 1 && (projectType == 14 || projectType == 26)) {
        m_infoKind = 1;
    }
}

// -- Checks of the medium --

bool CInsertDisc::CheckMediumContent(vorx::IMedium*) {
    return true;
}

// Measures by pointing the creator at the current medium for a moment. A negative required size
// means that no space is demanded, and without a creator or its target interface nothing can be
// measured; these cases count as accepted.
std::int32_t CInsertDisc::CheckFreeSpace(vorx::IDiscImageCreator* creator) {
    std::lock_guard guard(m_lock);
    if (m_requiredSize < 0 || creator == nullptr) {
        return kStateAccepted;
    }
    const auto target = vorx::query<vorx::IDiscImageTarget>(creator, vorx::kIdDiscImageTarget);
    if (!target) {
        return kStateAccepted;
    }
    const auto previous = vorx::Ref<vorx::IInterface>::adopt(target->GetTarget());
    if (!target->SetTarget(m_medium.get())) {
        // The engine's error is fetched right after the failed call, before another engine call
        // can replace it.
        m_reason = m_host->GetEngineLastError();
        return kStateFailed;
    }
    const std::int64_t free = target->GetFreeSpace(m_freeSpaceA, m_freeSpaceB);
    // Puts the earlier target back before the result is judged, so both outcomes of the comparison
    // leave the creator as it was found.
    target->SetTarget(previous.get());
    // An exact fit is enough: with 2,097,152 bytes required, 2,097,152 free pass and 2,097,151
    // fail.
    if (free < m_requiredSize) {
        m_reason = kReasonNotEnoughSpace;
        return kStateFailed;
    }
    return kStateAccepted;
}

// The reason is written only on rejection, so after acceptance the caller's variable keeps its old
// value. The empty disc is tested first to give it a reason of its own instead of one about file
// systems.
std::int32_t CInsertDisc::CheckDataDisc(vorx::IMedium* medium, std::int32_t& reason) {
    const auto info = vorx::query<vorx::IDiscInfo>(medium, vorx::kIdDiscInfo);
    if (info && info->IsEmpty()) {
        reason = kReasonDiscEmpty;
        return kStateRejected;
    }
    const auto view = vorx::Ref<vorx::IInterface>::adopt(
        medium ? medium->GetFileSystemView(vorx::kInfoFilesystems, vorx::kIdDiscFilesystemInfo)
               : nullptr);
    const auto filesystems =
        vorx::query<vorx::IFileSystemView>(view.get(), vorx::kIdDiscFilesystemInfo);
    if (!filesystems) {
        reason = kReasonNoFileSystemView;
        return kStateRejected;
    }
    const auto status = vorx::Ref<vorx::IFileSystemStatus>::adopt(filesystems->GetStatus());
    if (status && status->IsReadable()) {
        return kStateAccepted;
    }
    reason = kReasonFileSystemsNotReadable;
    return kStateRejected;
}

void CInsertDisc::CheckPendingFreeSpace() {
    std::lock_guard guard(m_lock);
    if (m_state != kStateSizeCheckPending) {
        return;
    }
    const vorx::Ref<vorx::IDiscImageCreator> creator = m_host->GetDiscImageCreator();
    // Only the sub-state changes; m_state stays pending, so each later call measures again and
    // follows a project that has grown or shrunk.
    m_subState = CheckFreeSpace(creator.get());
}

// -- Start and stop --

void CInsertDisc::Prepare() {
    {
        std::lock_guard guard(m_lock);
        // No handler is registered during the reset. Start sets its own only after Prepare has
        // returned, since it would be cleared here.
        m_notify = nullptr;
        m_previousDiscType = m_host->GetPreviousDiscType();
        m_discType = -1;
        m_state = kStateBusy;
        m_driveIndex = -1;
    }
    RestartAnimation();
    SelectDrive();
}

void CInsertDisc::Start(wxEvtHandler* notify) {
    // A second Start without Stop keeps one monitor thread.
    StopMonitor();
    SetRecheck(true);
    Prepare();
    {
        std::lock_guard guard(m_lock);
        m_notify = notify;
    }
    LogEstimatedSize();
    OnStateChanged(true);
    {
        std::lock_guard stop(m_stopLock);
        // A flag still set would end the new thread at its first wait.
        m_stopSet = false;
    }
    // Started last, so the thread finds the reset and the new handler complete.
    m_monitor = std::thread([this] { MonitorThreadProc(); });
}

void CInsertDisc::MonitorThreadProc() {
    for (;;) {
        {
            std::unique_lock stop(m_stopLock);
            // The wait returns true as soon as a stop is requested and false after 300 ms without
            // one, so stopping need not sit out the interval. The first evaluation on this thread
            // comes one interval after its start. The lock is released before Evaluate, which lets
            // a stop be requested during a long check.
            if (m_stopSignal.wait_for(stop, kPollInterval, [this] { return m_stopSet; })) {
                // Auto-reset: the event is consumed by the thread it ended.
                m_stopSet = false;
                return;
            }
        }
        Evaluate();
    }
}

// Does nothing if no thread runs, so repeated calls are allowed. It must not be called from the
// monitor thread, which cannot join itself, nor with m_lock held.
void CInsertDisc::StopMonitor() {
    if (!m_monitor.joinable()) {
        return;
    }
    {
        std::lock_guard stop(m_stopLock);
        m_stopSet = true;
    }
    m_stopSignal.notify_all();
    // Waits outside the object lock: the thread may be inside Evaluate.
    m_monitor.join();
}

void CInsertDisc::Stop() {
    StopAnimation();
    StopMonitor();
    JoinTrayThreads();
    // Taken only after both kinds of thread have ended, so none of them can overwrite the values
    // cleared here.
    std::lock_guard guard(m_lock);
    m_medium.reset();
    m_discType = -1;
    m_state = kStateBusy;
    m_notify = nullptr;
}

// Ends the monitoring but, unlike Stop, keeps the accepted medium and its state. A pending size
// check counts by its sub-state. If the medium is not accepted, the method returns false and the
// monitor goes on running.
bool CInsertDisc::StopIfAccepted() {
    std::int32_t state = 0;
    std::int32_t subState = 0;
    vorx::Ref<vorx::IMedium> medium;
    {
        std::lock_guard guard(m_lock);
        state = m_state;
        subState = m_subState;
        medium = m_medium;
        const std::int32_t effective = state == kStateSizeCheckPending ? subState : state;
        if (effective != kStateAccepted && effective != kStateAcceptedOtherType) {
            return false;
        }
    }
    StopMonitor();
    std::lock_guard guard(m_lock);
    // Between the copy and the join the thread may finish one more evaluation and change these
    // fields. Writing the copies back keeps the result on which the decision was made.
    m_medium = medium;
    m_state = state;
    m_subState = subState;
    return true;
}

// -- Tray --

void CInsertDisc::MoveTray(bool open) {
    {
        std::lock_guard guard(m_lock);
        // Set before the thread starts, so the busy state shows at once and not only when the
        // drive begins to move.
        m_state = kStateBusy;
        OnStateChanged(true);
    }
    std::lock_guard trays(m_trayLock);
    // The tray moves on its own thread so that the caller does not wait. That thread holds m_lock
    // for the whole movement, so other methods needing the lock, such as GetState, block until the
    // drive has finished.
    m_trayThreads.emplace_back([this, open] {
        std::lock_guard guard(m_lock);
        if (!m_drive) {
            return;
        }
        m_drive->LockMedium(false);
        if (open) {
            m_drive->Eject();
        } else {
            m_drive->Load();
        }
    });
}

void CInsertDisc::JoinTrayThreads() {
    std::vector<std::thread> threads;
    {
        std::lock_guard trays(m_trayLock);
        // The list is emptied under its lock and joined without it, so MoveTray can add a thread
        // meanwhile; that one is left for the next call. The caller must not hold m_lock, which
        // the threads need to finish.
        threads.swap(m_trayThreads);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
}

bool CInsertDisc::HasTrayState() {
    std::lock_guard guard(m_lock);
    return m_drive && m_drive->HasTrayState();
}

bool CInsertDisc::IsTrayOpen() {
    std::lock_guard guard(m_lock);
    bool open = false;
    // A drive that is absent or cannot report its tray counts as closed.
    return m_drive && m_drive->GetTrayInfo(&open) && open;
}

// -- State --

void CInsertDisc::SetState(std::int32_t state) {
    std::lock_guard guard(m_lock);
    m_state = state;
    // A pending size check set this way therefore reads as accepted in GetState until
    // CheckPendingFreeSpace has stored a result.
    m_subState = kStateAccepted;
}

void CInsertDisc::SetFullState(std::int32_t state, std::int32_t subState) {
    std::lock_guard guard(m_lock);
    m_state = state;
    m_subState = subState;
}

// Reads both values under one lock, so they belong together, and leaves a pending size check
// visible as such.
void CInsertDisc::GetRawState(std::int32_t& state, std::int32_t& subState) {
    std::lock_guard guard(m_lock);
    state = m_state;
    subState = m_subState;
}

// Callers see the outcome and not the pending check: pending with a failed sub-state returns
// kStateFailed.
std::int32_t CInsertDisc::GetState() {
    std::lock_guard guard(m_lock);
    return m_state == kStateSizeCheckPending ? m_subState : m_state;
}

void CInsertDisc::SetRecheck(bool recheck) {
    std::lock_guard guard(m_lock);
    m_recheck = recheck;
}

bool CInsertDisc::GetRecheck() {
    std::lock_guard guard(m_lock);
    return m_recheck;
}

std::int32_t CInsertDisc::GetReason() {
    std::lock_guard guard(m_lock);
    return m_reason;
}

std::int32_t CInsertDisc::GetDiscType() {
    std::lock_guard guard(m_lock);
    return m_discType;
}

vorx::Ref<vorx::IDrive> CInsertDisc::GetDrive() {
    std::lock_guard guard(m_lock);
    return m_drive;
}

// The caller gets a reference of its own, which still holds the medium after Stop has reset the
// member.
vorx::Ref<vorx::IMedium> CInsertDisc::GetMedium() {
    std::lock_guard guard(m_lock);
    return m_medium;
}

std::int32_t CInsertDisc::GetWarningKind() {
    std::lock_guard guard(m_lock);
    return m_warningKind;
}

std::int32_t CInsertDisc::GetInfoKind() {
    std::lock_guard guard(m_lock);
    return m_infoKind;
}

bool CInsertDisc::IsMonitorRunning() {
    return m_monitor.joinable();
}

// Made on the first call and kept for the object's life. No lock guards it, so calls belong on one
// thread.
const wxFont& CInsertDisc::GetSmallFont() {
    if (!m_smallFont) {
        wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        font.SetPointSize(7);
        m_smallFont = std::make_unique<wxFont>(font);
    }
    return *m_smallFont;
}

// -- The drive --

std::string CInsertDisc::GetDriveText() {
    std::lock_guard guard(m_lock);
    return m_drive ? vorx::readDriveInfo(m_drive.get()).driveText : std::string();
}

bool CInsertDisc::IsCurrentDriveRoot(const std::u16string& root) {
    const std::string wanted = vanto::String::copyOf(root.c_str()).toStdString();
    const std::string node = GetDriveText();
    // Without this test an empty root would equal the empty text of a missing drive and pass as a
    // match.
    if (wanted.empty() || node.empty()) {
        return false;
    }
    if (wanted == node) {
        return true;
    }
    // A mount point of the drive's medium (the root ends in "/").
    for (const vanto::win32::MountEntry& entry : m_host->GetMountTable()) {
        // Both parts must agree: for a drive /dev/sr0 mounted at /media/disc/, the root
        // /media/disc/ matches, while the mount point of another device does not.
        if (entry.source == node && entry.rootPath() == wanted) {
            return true;
        }
    }
    return false;
}

bool CInsertDisc::IsRewritableType(std::int32_t discType) {
    // Type 2 is answered here without asking the host.
    return discType == 2 || m_host->IsDiscTypeRewriteable(discType);
}

void CInsertDisc::LogEstimatedSize() {
    const vorx::Ref<vorx::IDiscImageCreator> creator = m_host->GetDiscImageCreator();
    // Without a creator the report states 0 bytes.
    const std::int64_t size = creator ? creator->GetEstimatedSize() : 0;
    m_host->AddReportLog(
        "Insert disc dialog - estimated data size to write: " + std::to_string(size) + " Bytes");
}
