// The size estimate of a backup: a thread walks the files the rules select and adds up their
// sizes while the user still chooses options; the run waits for it before it writes.
#include <fcntl.h>

#include <chrono>

#include "bckprj/FileStatus.h"
#include "bckprj/Paths.h"
#include "kelvad/backup/BackupManager.h"
#include "kelvad/backup/BackupManagerHost.h"
#include "kelvad/backup/EstimatedDiscList.h"
#include "kelvad/support/SessionReport.h"
#include "vanto/core/Signal.h"
#include "zubarc/ArchivingStream.h"

namespace {

// Bounds how long the waiting run goes without looking for an abort or doing idle work.
constexpr auto kWaitStep = std::chrono::milliseconds(100);

}  // namespace

// The previous thread is stopped first because assigning to a std::thread that is still joinable
// terminates the program. It also keeps an old walk from adding to the new total.
void CBackupManager::StartSizeEstimation() {
    StopSizeEstimation();
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_estimatedTotal = 0;
        m_estimationFinished = false;
        m_estimationResult = false;
    }
    // The estimate skips what it cannot read without asking; the run asks.
    m_estimationControl = bckprj::makeObject<CBackupURIEnumControl>();
    // Created on the calling thread, so an error raised here reaches the caller and not the
    // worker's handler.
    vanto::P<bckprj::IURIEnum> enumeration =
        m_project->createUriEnum(m_estimationControl.get(), m_abort.get());
    m_estimationThread = std::thread(
        [this, enumeration = std::move(enumeration)]() mutable { EstimateSizes(enumeration); });
}

// The flag is reset after the join; earlier, the worker could miss it and walk on to the end. Must
// not be called with m_lock held, since the worker needs that lock to finish.
void CBackupManager::StopSizeEstimation() {
    m_abort->set();
    if (m_estimationThread.joinable()) {
        m_estimationThread.join();
    }
    m_abort->reset();
}

// Runs on the estimation thread. The lock is taken for each addition and not during file access,
// so readers can watch the total grow.
void CBackupManager::EstimateSizes(vanto::P<bckprj::IURIEnum> enumeration) {
    bool result = true;
    try {
        while (enumeration->next()) {
            if (m_abort->isSet()) {
                result = false;
                break;
            }
            const vanto::P<bckprj::IURI> uri = enumeration->getCurrentUri();
            const std::string path = bckprj::pathFromUri(*uri);
            // The sizes come from the project library's file facts (statx of the entry itself,
            // links not followed); an entry that cannot be read adds nothing.
            bckprj::FilesystemFacts facts;
            if (bckprj::readFilesystemFacts(AT_FDCWD, path.c_str(), path, facts) == 0 &&
                !facts.has(bckprj::FilesystemFacts::kFolder) && facts.size > 0) {
                const std::lock_guard<std::mutex> lock(m_lock);
                m_estimatedTotal += static_cast<std::int64_t>(facts.size);
            }
        }
    } catch (const std::exception&) {
        const std::lock_guard<std::mutex> lock(m_lock);
        // A partial sum after an error would look like an estimate, so it is dropped.
        m_estimatedTotal = 0;
        result = false;
    }
    // The walk can also end without reaching the check in the loop; an abort set by then must not
    // count as a complete estimate.
    if (m_abort->isSet()) {
        result = false;
    }
    {
        // Both values change under one lock, so whoever sees the finished flag also sees the
        // matching result. The flag is set after failures and aborts too, or the waiting run would
        // not wake for good.
        const std::lock_guard<std::mutex> lock(m_lock);
        m_estimationResult = result;
        m_estimationFinished = true;
    }
    m_estimationDone.notify_all();
}

// Returns true just for a complete estimate. If none is finished or running, it is started here.
bool CBackupManager::WaitForSizeEstimation() {
    bool finished = false;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        finished = m_estimationFinished;
    }
    CSessionReport* const report = m_host->GetSessionReport();
    if (report) {
        report->PushElement(report->BeginProcess("wait-for-file-information"));
    }
    bool aborted = false;
    if (!finished) {
        if (!m_estimationThread.joinable()) {
            StartSizeEstimation();
        }
        SetState(kBackupWaitingForEstimate);
        for (;;) {
            {
                // Each step ends early when the estimate ends.
                std::unique_lock<std::mutex> lock(m_lock);
                // The predicate covers a notification sent before the wait began as well as
                // wake-ups without cause.
                if (m_estimationDone.wait_for(lock, kWaitStep,
                                              [this] { return m_estimationFinished; })) {
                    break;
                }
            }
            // m_lock is free again here, so the worker can go on and idle work may ask for the
            // estimate without a deadlock.
            if (m_callback.load()) {
                if (IsAborted()) {
                    m_aborted.store(true);
                    ReportError(0);
                    aborted = true;
                    break;
                }
                OnIdle();
            }
        }
        if (aborted) {
            StopSizeEstimation();
        } else if (m_estimationThread.joinable()) {
            // The finished flag is set by now, so the worker has little more than its notification
            // left.
            m_estimationThread.join();
        }
    }
    if (report) {
        report->EndProcess("wait-for-file-information");
    }
    if (aborted) {
        return false;
    }
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_estimationResult;
}

void CBackupManager::GetSizeEstimate(std::int32_t discType, SBackupSizeEstimate& out) const {
    {
        // Total and flag are read together, so a total still growing is not reported as finished.
        const std::lock_guard<std::mutex> lock(m_lock);
        out.total = m_estimatedTotal;
        out.finished = m_estimationFinished;
    }
    out.archived = ArchivedSourceBytes();
    // A negative disc type is not passed to the host; the capacity is then -1.
    const std::int64_t capacity = discType < 0 ? -1 : m_host->GetMaximumDiscCapacity(discType);
    out.discsNeeded = discsNeeded(capacity, out.total - out.archived);
}

std::int64_t CBackupManager::GetEstimatedSize(bool* finished) const {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (finished) {
        *finished = m_estimationFinished;
    }
    return m_estimatedTotal;
}

std::u16string CBackupManager::GetEstimateText() const {
    SBackupSizeEstimate estimate;
    GetSizeEstimate(m_host->GetCurrentDiscType(), estimate);
    std::u16string text = m_host->Localized(u"CKelvadApp.ToArchive", u"%SIZE% to archive");
    const std::u16string size = m_host->FormatByteSize(estimate.total);
    if (const std::size_t at = text.find(u"%SIZE%"); at != std::u16string::npos) {
        // 6 is the length of "%SIZE%"; a translation without it is shown without a size.
        text.replace(at, 6, size);
    }
    if (!estimate.finished) {
        text = m_host->Localized(u"CKelvadApp.Estimating", u"Estimating...:") + text;
    }
    return text;
}
