#pragma once

#include <cstdint>

#include "sync/FolderSync/IFolderSyncScanner.h"
#include "sync/MediaSync/IMediaSyncer.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace MediaSync {

// The media syncer of one sync configuration. It takes no lock: scan and execution run on the
// caller's thread, and so does every listener call.
//
// The result of the last step blocks every later step unless it is 0 or a cancel (8), so a
// syncer made for an invalid configuration stays blocked; the host makes a new one. The
// configuration is changed only in its synced-object records; saving it is the host's.
class CMediaSyncer : public IMediaSyncer, public vanto::CObject {
public:
    // Without a configuration the syncer makes an empty one (which is not valid).
    explicit CMediaSyncer(CSyncConfiguration* configuration);
    ~CMediaSyncer() override;

    // IMediaSyncer
    vanto::P<CSyncConfiguration> getConfiguration() override;
    std::int32_t scan(bool stopOnError, IMediaSyncerProgressListener* listener) override;
    vanto::P<FolderSync::ISyncOperationCursor> getSyncOperations() override;
    // Runs the operations of the last scan once from the start. A failed operation's records
    // are put back and the run goes on unless stopOnError is set; a missing volume, a full
    // destination, a cancel and an error stop it. Whatever stops the run, the records of the
    // operations that did not run are put back too, so the next synchronisation tries them again.
    std::int32_t executeSyncOperations(bool stopOnError,
                                       IMediaSyncerProgressListener* listener) override;
    std::int32_t getLastResult() override;
    void setTransferFileInformation(bool transfer) override;
    void setFileInformationProvider(FolderSync::CSyncFileInformationProvider* provider) override;

    // Plans with a scanner over the configuration's source folder and profiles and records
    // the plan in the configuration.
    virtual std::int32_t scan(bool stopOnError,
                              FolderSync::IFolderSyncScannerProgressListener* listener);
    // An invalid configuration makes the result 1; a valid one leaves it as it is.
    virtual void checkConfiguration();
    // A cancel (8) becomes 0; any other result stays.
    virtual void resetCancelled();

private:
    // The configuration describes the destination as it will be once every planned operation
    // has run.
    void recordScan();
    // The records of the operation as they were before the scan.
    void restoreRecords(FolderSync::ISyncOperation& operation);
    // Runs from the cursor's start; the position of the last operation whose records are
    // settled (run, or put back) is left in settled.
    void runOperations(bool stopOnError, IMediaSyncerProgressListener* listener,
                       FolderSync::ISyncOperationProgressListener* bridge, std::int32_t& settled);

    vanto::P<CSyncConfiguration> m_configuration;
    vanto::P<FolderSync::ISyncOperationCursor> m_operations;
    std::int32_t m_lastResult = MediaSyncResult::Ok;
    bool m_transferFileInformation = false;
    vanto::P<FolderSync::CSyncFileInformationProvider> m_fileInformationProvider;
};

}  // namespace MediaSync
