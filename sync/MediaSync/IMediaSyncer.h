#pragma once

#include <cstdint>

#include "sync/FolderSync/ISyncOperation.h"
#include "sync/FolderSync/SyncFileInformationProvider.h"
#include "vanto/core/IBase.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace MediaSync {

class CSyncConfiguration;

// What a step of the media syncer gives. The names are the last parts of the scan dialog's
// text keys.
namespace MediaSyncResult {
enum : std::int32_t {
    Ok = 0,
    WrongOrInvalidConfiguration = 1,
    NoSyncScanner = 2,
    NoFileComparer = 3,
    NoFileInformationProvider = 4,
    SourceNotExists = 5,
    NoSyncOperationCursor = 6,
    FileOperationError = 7,
    UserAbort = 8,
    Unknown = 9,
    MissingVolume = 10,
    NotEnoughSpace = 11,
};
}  // namespace MediaSyncResult

// The kind the listener hears for a file or folder that the scan is about to examine, beside
// the operation kinds.
inline constexpr std::int32_t kScanEntryKind = 5;

// Hears a media synchronisation go; every false answer asks it to stop.
class IMediaSyncerProgressListener : public virtual vanto::IBase {
public:
    // An operation is about to run (index counted from 0 among count), or the scan is about to
    // examine an entry (index and count -1, kind kScanEntryKind, the entry's URI text).
    virtual bool onOperationStart(std::int32_t index, std::int32_t count, std::int32_t kind,
                                  vanto::String sourceText, vanto::String destinationText) = 0;
    // How far the running operation has come, as it reports it.
    virtual bool onOperationProgress(std::int64_t done, std::int64_t total) = 0;
    // The operation has run with this result (0 for success), or an examined entry has ended
    // (index and count -1).
    virtual bool onOperationEnd(std::int32_t index, std::int32_t count, std::int32_t result) = 0;
};

// One media synchronisation described by a sync configuration: plans it, records in the
// configuration what it will put in place, runs it and puts back the records of what did not
// happen.
class IMediaSyncer : public virtual vanto::IBase {
public:
    virtual vanto::P<CSyncConfiguration> getConfiguration() = 0;
    // Plans the operations; the listener hears every examined entry. A MediaSyncResult.
    virtual std::int32_t scan(bool stopOnError, IMediaSyncerProgressListener* listener) = 0;
    // The operations of the last scan; null before it.
    virtual vanto::P<FolderSync::ISyncOperationCursor> getSyncOperations() = 0;
    // Runs the operations of the last scan, scanning first when there was none.
    virtual std::int32_t executeSyncOperations(bool stopOnError,
                                               IMediaSyncerProgressListener* listener) = 0;
    virtual std::int32_t getLastResult() = 0;
    // The operations carry the size and times of their sources.
    virtual void setTransferFileInformation(bool transfer) = 0;
    // The provider the scanner asks; null leaves it the scanner's standard one.
    virtual void setFileInformationProvider(FolderSync::CSyncFileInformationProvider* provider) = 0;
};

}  // namespace MediaSync
