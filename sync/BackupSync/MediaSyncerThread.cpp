/*
 * Runs a media syncer's scan or execution on a worker thread and passes progress and completion to
 * the caller's listener. start checks the state and launches the worker under the mutex; runWorker
 * does the work without it, then publishes the result. Progress comes back through the relay to
 * forward, which also turns a cancel, or a listener's false, into a stop. A set m_worker marks
 * work as running, and a non-zero m_lastResult refuses all later work.
 */
#include "sync/BackupSync/MediaSyncerThread.h"

#include "sync/BackupSync/BackupSyncLog.h"
#include "sync/BackupSync/MediaFileInformationProvider.h"
#include "sync/MediaSync/MediaSyncer.h"
#include "sync/MediaSync/SyncConfiguration.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/Signal.h"
#include "vanto/core/String.h"

namespace BackupSync {

using vanto::CScopedLock;
using vanto::P;
using vanto::String;

namespace {

// Hands the syncer's progress to the thread object without holding a reference to it, so
// that the last reference a caller drops destroys the thread object (which cancels and waits
// for the worker) rather than leaving it alive to the worker's end.
class CProgressRelay : public vanto::CObject, public MediaSync::IMediaSyncerProgressListener {
public:
    // The target is not owned. It outlives the relay's use because the thread object's destructor
    // joins the worker that makes these calls.
    explicit CProgressRelay(MediaSync::IMediaSyncerProgressListener& target) : m_target(target) {}

    bool onOperationStart(std::int32_t index, std::int32_t count, std::int32_t kind,
                          String sourceText, String destinationText) override {
        return m_target.onOperationStart(index, count, kind, sourceText, destinationText);
    }
    bool onOperationProgress(std::int64_t done, std::int64_t total) override {
        return m_target.onOperationProgress(done, total);
    }
    bool onOperationEnd(std::int32_t index, std::int32_t count, std::int32_t result) override {
        return m_target.onOperationEnd(index, count, result);
    }

private:
    MediaSync::IMediaSyncerProgressListener& m_target;
};

}  // namespace

CMediaSyncerThread::CMediaSyncerThread(MediaSync::CSyncConfiguration* configuration) {
    log(String("Create CMediaSyncerThread1"));
    const P<MediaSync::CMediaSyncer> syncer =
        vanto::newObject<MediaSync::CMediaSyncer>(configuration);
    m_syncer = syncer;
    m_mutex = vanto::createMutex();
    m_idleSignal = vanto::createSignal();
    // Set from the start, since no work runs yet and a caller may already wait on it.
    m_idleSignal->set();
    m_cancelSignal = vanto::createSignal();
    m_cancelSignal->reset();
    if (!m_syncer) {
        m_lastResult = MediaSyncerThreadResult::NoMediaSyncer;
        return;
    }
    m_syncer->setTransferFileInformation(true);
    m_syncer->setFileInformationProvider(
        vanto::newObject<CMediaFileInformationProvider>(syncer->getConfiguration().get()).get());
    // An error the syncer already reports after construction becomes this object's result, so
    // start refuses all work from the beginning.
    m_lastResult = m_syncer->getLastResult();
}

CMediaSyncerThread::~CMediaSyncerThread() {
    // Set before the join: the next progress report then answers false, and the wait need not last
    // for the whole remaining work.
    m_cancelSignal->set();
    P<vanto::IThread> worker;
    {
        CScopedLock lock(m_mutex);
        // Copied under the lock but joined outside it. runWorker needs the same mutex to finish,
        // so joining with it held would deadlock.
        worker = m_worker;
    }
    if (worker) {
        worker->join(0);
    }
}

P<vanto::ISignal> CMediaSyncerThread::getIdleSignal() {
    return m_idleSignal;
}

bool CMediaSyncerThread::isRunning() {
    CScopedLock lock(m_mutex);
    return m_worker != nullptr;
}

P<MediaSync::CSyncConfiguration> CMediaSyncerThread::getConfiguration() {
    CScopedLock lock(m_mutex);
    return m_syncer ? m_syncer->getConfiguration() : nullptr;
}

P<FolderSync::ISyncOperationCursor> CMediaSyncerThread::getSyncOperations() {
    CScopedLock lock(m_mutex);
    return m_syncer ? m_syncer->getSyncOperations() : nullptr;
}

std::int32_t CMediaSyncerThread::getLastResult() {
    CScopedLock lock(m_mutex);
    return m_lastResult;
}

std::int32_t CMediaSyncerThread::scan(bool stopOnError, IMediaSyncerThreadListener* listener) {
    return start(Work::Scan, stopOnError, listener);
}

std::int32_t CMediaSyncerThread::executeSyncOperations(bool stopOnError,
                                                       IMediaSyncerThreadListener* listener) {
    return start(Work::Execute, stopOnError, listener);
}

std::int32_t CMediaSyncerThread::start(Work work, bool stopOnError,
                                       IMediaSyncerThreadListener* listener) {
    const char* const name = work == Work::Scan ? "CMediaSyncerThread::scan"
                                                : "CMediaSyncerThread::executeSyncOperations";
    CScopedLock lock(m_mutex);
    // A refusal is stored as well as returned. A second call during a scan makes getLastResult
    // answer 15 until the scan ends and stores its own result.
    if (!m_syncer) {
        m_lastResult = MediaSyncerThreadResult::NoMediaSyncer;
    } else if (m_worker) {
        m_lastResult = MediaSyncerThreadResult::WorkerAlreadyRunning;
    }
    // Also catches a result left by earlier work: after a scan that ended with an error, no
    // execution starts.
    if (m_lastResult != 0) {
        log(String(name) + " -> Error: " + String::fromInt(m_lastResult));
        return m_lastResult;
    }
    log(String(name));
    // A cancel from the previous work stays set until here; left in place, it would stop the new
    // work at its first progress report.
    m_cancelSignal->reset();
    m_idleSignal->reset();
    // Stored before the thread exists, because the worker reads both. The mutex is held until
    // start returns, so even a worker that starts at once cannot read them early or clear m_worker
    // before it is assigned.
    m_stopOnError = stopOnError;
    m_listener = listener;
    // The worker does not hold this object: destruction cancels it and waits for its end.
    m_worker = vanto::getThreadManager()->createThread(vanto::bindMethodCallback(
        this,
        work == Work::Scan ? &CMediaSyncerThread::scanAsyncWorker
                           : &CMediaSyncerThread::executeSyncOperationsAsyncWorker,
        false));
    // Undoes the preparation: the listener is released and the idle signal set again, so that
    // nobody waits for work that never began. The stored 14 refuses later calls.
    if (!m_worker) {
        m_lastResult = MediaSyncerThreadResult::NoWorkerThread;
        m_listener = nullptr;
        m_idleSignal->set();
    }
    return m_lastResult;
}

void CMediaSyncerThread::scanAsyncWorker() {
    runWorker(Work::Scan);
}

void CMediaSyncerThread::executeSyncOperationsAsyncWorker() {
    runWorker(Work::Execute);
}

void CMediaSyncerThread::runWorker(Work work) {
    const String name =
        String(work == Work::Scan ? "CMediaSyncerThread::scanAsyncWorker"
                                  : "CMediaSyncerThread::executeSyncOperationsAsyncWorker");
    log(name + " start");
    bool stopOnError = false;
    P<MediaSync::IMediaSyncer> syncer;
    {
        // Takes what the work needs in one locked step, so that the mutex is free while the syncer
        // runs and callers can still ask isRunning or getLastResult.
        CScopedLock lock(m_mutex);
        stopOnError = m_stopOnError;
        syncer = m_syncer;
    }
    // A cancel during this pause is noticed only at the first progress report.
    vanto::getThreadManager()->sleep(50);
    const P<CProgressRelay> relay = vanto::newObject<CProgressRelay>(*this);
    const std::int32_t result = work == Work::Scan
                                    ? syncer->scan(stopOnError, relay.get())
                                    : syncer->executeSyncOperations(stopOnError, relay.get());
    log(name + " end");
    P<IMediaSyncerThreadListener> listener;
    P<vanto::IThread> worker;
    {
        CScopedLock lock(m_mutex);
        // Result, worker and idle signal change under one lock, so a caller woken by the signal
        // reads the final result and finds isRunning false. It may wake before onFinished has been
        // called.
        m_lastResult = result;
        listener = std::move(m_listener);
        m_listener = nullptr;
        // Dropped outside the lock: a thread object holds itself until its entry returns.
        worker = std::move(m_worker);
        m_worker = nullptr;
        m_idleSignal->set();
    }
    // Uses local variables only: with m_worker empty the destructor no longer waits for this
    // thread, so the object may already be gone. As the lock is released and the work counted as
    // ended, a listener may start the next work from onFinished if the result was 0.
    if (listener) {
        listener->onFinished(work == Work::Scan ? 0 : 1);
    }
}

// The common path of the three progress callbacks, run on the worker thread: true lets the work go
// on, false asks the syncer to stop. The listener is fetched under the lock and called outside it,
// so a slow one does not block other callers of this object. Without a listener the work goes on
// until cancelled.
template <class Call>
bool CMediaSyncerThread::forward(const Call& call) {
    P<IMediaSyncerThreadListener> listener;
    {
        CScopedLock lock(m_mutex);
        // Once cancelled, no further report reaches the listener.
        if (m_cancelSignal->isSet()) {
            return false;
        }
        listener = m_listener;
    }
    if (listener && !call(*listener)) {
        // Remembers the refusal, so that later reports answer false as well without asking the
        // listener again.
        m_cancelSignal->set();
    }
    // Read afresh instead of returning true, because the destructor may have set the signal while
    // the listener was being called.
    return !m_cancelSignal->isSet();
}

bool CMediaSyncerThread::onOperationStart(std::int32_t index, std::int32_t count, std::int32_t kind,
                                          String sourceText, String destinationText) {
    // Capturing by reference is enough, as forward makes the call before it returns.
    return forward([&](MediaSync::IMediaSyncerProgressListener& listener) {
        return listener.onOperationStart(index, count, kind, sourceText, destinationText);
    });
}

bool CMediaSyncerThread::onOperationProgress(std::int64_t done, std::int64_t total) {
    return forward([&](MediaSync::IMediaSyncerProgressListener& listener) {
        return listener.onOperationProgress(done, total);
    });
}

bool CMediaSyncerThread::onOperationEnd(std::int32_t index, std::int32_t count,
                                        std::int32_t result) {
    return forward([&](MediaSync::IMediaSyncerProgressListener& listener) {
        return listener.onOperationEnd(index, count, result);
    });
}

P<IMediaSyncerThread> createMediaSyncerThread(MediaSync::CSyncConfiguration* configuration) {
    // An object comes back even when its syncer reports an error; the caller learns of it from
    // getLastResult or from the first refused start.
    return vanto::newObject<CMediaSyncerThread>(configuration);
}

}  // namespace BackupSync
