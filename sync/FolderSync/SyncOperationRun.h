#pragma once

#include <cstdint>

#include "sync/FolderSync/ISyncOperation.h"
#include "vanto/core/IURI.h"

namespace FolderSync {

// What running a sync operation gives.
enum SyncRunResult : std::int32_t {
    kSyncRunDone = 0,
    kSyncRunFailed = 1,
    kSyncRunAborted = 2,
    kSyncRunInvalid = 3,
    kSyncRunNoSpace = 4,
    kSyncRunVolumeMissing = 5,
};

// Carries out one operation of the given kind (nothing, create folder, delete folder, copy,
// delete file) through the process-wide file-system manager and checks its effect on the file
// system afterwards. The listener, which may be null, hears (0, 1) before the work, (1, 1)
// after it and the byte counts of a copy, and stops the operation by answering false.
//
// A copy never harms an existing destination before the new content is complete: every file
// system the manager copies with writes the data under a temporary name in the destination's
// folder and renames it over the destination at the end, so a copy that is stopped or fails
// leaves the earlier file as it was.
//
// sourceSize is a copy's source size as the scan found it, -1 when not known. A copy into a
// local folder that an earlier copy of the run found takes it for its space check instead of
// looking at the source first; the copy itself refuses a source that is gone or is a folder.
std::int32_t runSyncOperation(std::int32_t type, vanto::IURI* source, vanto::IURI* destination,
                              ISyncOperationProgressListener* listener,
                              std::int64_t sourceSize = -1);

}  // namespace FolderSync
