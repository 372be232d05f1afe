#include "sync/FolderSync/SyncFileComparer.h"

namespace FolderSync {

std::int32_t CSyncFileComparer::compare(vanto::IFileObject* a, vanto::IFileObject* b) {
    if (!a || !b) {
        return 255;
    }
    const std::int64_t aTime = a->getModifiedTimeMicros();
    const std::int64_t bTime = b->getModifiedTimeMicros();
    if (aTime > bTime) {
        return 1;
    }
    return aTime < bTime ? -1 : 0;
}

}  // namespace FolderSync
