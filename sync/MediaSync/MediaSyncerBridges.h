#pragma once

#include <cstdint>

#include "sync/FolderSync/IFolderSyncScanner.h"
#include "sync/FolderSync/ISyncOperation.h"
#include "sync/MediaSync/IMediaSyncer.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace MediaSync {

// The scanner's results in the syncer's terms; any other value is 0.
std::int32_t mapScanResult(std::int32_t scanResult);
// An operation's run result in the syncer's terms; any other value is 0.
std::int32_t mapRunResult(std::int32_t runResult);

// Tells the syncer's listener about every entry the scanner examines.
class CScanFolderToMediaSyncerProgressBridge
    : public vanto::CObject,
      public FolderSync::IFolderSyncScannerProgressListener {
public:
    explicit CScanFolderToMediaSyncerProgressBridge(IMediaSyncerProgressListener* listener);

    bool onStartScan(vanto::String uriText) override;
    bool onEndScan(vanto::String uriText, std::int32_t result) override;

private:
    vanto::P<IMediaSyncerProgressListener> m_listener;
};

// Tells the syncer's listener how far the running operation has come.
class CSyncOperationToMediaSyncerProgressBridge
    : public vanto::CObject,
      public FolderSync::ISyncOperationProgressListener {
public:
    explicit CSyncOperationToMediaSyncerProgressBridge(IMediaSyncerProgressListener* listener);

    bool onProgress(std::int64_t done, std::int64_t total) override;

private:
    vanto::P<IMediaSyncerProgressListener> m_listener;
};

}  // namespace MediaSync
