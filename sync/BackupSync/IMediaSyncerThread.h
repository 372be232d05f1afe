#pragma once

#include <cstdint>

#include "sync/FolderSync/ISyncOperation.h"
#include "sync/MediaSync/IMediaSyncer.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"

namespace MediaSync {
class CSyncConfiguration;
}

namespace BackupSync {

// What the thread answers besides the media syncer's own results.
namespace MediaSyncerThreadResult {
enum : std::int32_t {
    NoMediaSyncer = 13,
    NoWorkerThread = 14,
    WorkerAlreadyRunning = 15,
};
}  // namespace MediaSyncerThreadResult

// Hears the forwarded progress of the thread's work, and its end. Called on the worker thread:
// a listener must not touch windows (it posts to them and returns).
class IMediaSyncerThreadListener : public virtual MediaSync::IMediaSyncerProgressListener {
public:
    // The work has finished: 0 after a scan, 1 after an execution.
    virtual void onFinished(std::int32_t work) = 0;
};

// Runs a media syncer's scan and execution on a worker thread, one at a time.
class IMediaSyncerThread : public virtual vanto::IBase {
public:
    // Set while no work runs; a caller may wait on it.
    virtual vanto::P<vanto::ISignal> getIdleSignal() = 0;
    virtual bool isRunning() = 0;
    virtual vanto::P<MediaSync::CSyncConfiguration> getConfiguration() = 0;
    // Starts the scan; 0 when the worker runs, else why nothing started.
    virtual std::int32_t scan(bool stopOnError, IMediaSyncerThreadListener* listener) = 0;
    virtual vanto::P<FolderSync::ISyncOperationCursor> getSyncOperations() = 0;
    // Starts the execution of the scanned operations; 0 when the worker runs.
    virtual std::int32_t executeSyncOperations(bool stopOnError,
                                               IMediaSyncerThreadListener* listener) = 0;
    // The result of the last finished work, or the reason work was refused. Any value but 0
    // refuses all further work: a caller makes a new thread to try again.
    virtual std::int32_t getLastResult() = 0;
};

// A new thread object with a media syncer for the configuration.
vanto::P<IMediaSyncerThread> createMediaSyncerThread(MediaSync::CSyncConfiguration* configuration);

}  // namespace BackupSync
