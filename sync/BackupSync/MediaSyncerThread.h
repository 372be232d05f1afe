#pragma once

#include <cstdint>

#include "sync/BackupSync/IMediaSyncerThread.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Thread.h"

namespace BackupSync {

// The media syncer of a mobile backup on a worker thread. The syncer's file information
// answers for the destination folders from the configuration's records, and its operations
// carry the sizes and times of their sources.
//
// The mutex guards every field. The listener is always called without it (progress and
// onFinished alike), so a listener may call the thread's getters, and a caller's thread that
// asks a getter never waits for a listener. Once a listener answers false, every later
// progress question answers false, and the syncer stops at its next one. Destruction cancels
// and waits for a running worker.
class CMediaSyncerThread : public IMediaSyncerThread,
                           public virtual MediaSync::IMediaSyncerProgressListener,
                           public vanto::CObject {
public:
    explicit CMediaSyncerThread(MediaSync::CSyncConfiguration* configuration);
    ~CMediaSyncerThread() override;

    // IMediaSyncerThread
    vanto::P<vanto::ISignal> getIdleSignal() override;
    bool isRunning() override;
    vanto::P<MediaSync::CSyncConfiguration> getConfiguration() override;
    std::int32_t scan(bool stopOnError, IMediaSyncerThreadListener* listener) override;
    vanto::P<FolderSync::ISyncOperationCursor> getSyncOperations() override;
    std::int32_t executeSyncOperations(bool stopOnError,
                                       IMediaSyncerThreadListener* listener) override;
    std::int32_t getLastResult() override;

    // MediaSync::IMediaSyncerProgressListener: the syncer's progress, passed on.
    bool onOperationStart(std::int32_t index, std::int32_t count, std::int32_t kind,
                          vanto::String sourceText, vanto::String destinationText) override;
    bool onOperationProgress(std::int64_t done, std::int64_t total) override;
    bool onOperationEnd(std::int32_t index, std::int32_t count, std::int32_t result) override;

private:
    enum class Work { Scan, Execute };

    std::int32_t start(Work work, bool stopOnError, IMediaSyncerThreadListener* listener);
    void scanAsyncWorker();
    void executeSyncOperationsAsyncWorker();
    void runWorker(Work work);
    // Asks the listener (outside the mutex) unless the work is cancelled; a false answer
    // cancels.
    template <class Call>
    bool forward(const Call& call);

    std::int32_t m_lastResult = 0;
    vanto::P<MediaSync::IMediaSyncer> m_syncer;
    bool m_stopOnError = false;
    vanto::P<IMediaSyncerThreadListener> m_listener;
    vanto::P<vanto::IMutex> m_mutex;
    vanto::P<vanto::ISignal> m_idleSignal;
    vanto::P<vanto::ISignal> m_cancelSignal;
    vanto::P<vanto::IThread> m_worker;
};

}  // namespace BackupSync
