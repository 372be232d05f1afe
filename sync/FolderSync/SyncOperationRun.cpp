#include "sync/FolderSync/SyncOperation.h"
#include "sync/FolderSync/Trace.h"

namespace FolderSync {

// Placeholder until the execution of operations is built: every operation fails.
std::int32_t CSyncOperation::run(ISyncOperationProgressListener* /*listener*/) {
    trace(vanto::String("CSyncOperation::run -> not available"));
    return 1;
}

}  // namespace FolderSync
