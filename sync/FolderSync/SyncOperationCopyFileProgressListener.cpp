#include "sync/FolderSync/SyncOperationCopyFileProgressListener.h"

namespace FolderSync {

CSyncOperationCopyFileProgressListener::CSyncOperationCopyFileProgressListener(
    ISyncOperationProgressListener* listener)
    : m_listener(listener) {}

bool CSyncOperationCopyFileProgressListener::onProgress(std::int64_t copied, std::int64_t total) {
    if (!m_listener) {
        return true;
    }
    const bool goOn = m_listener->onProgress(copied, total);
    if (!goOn) {
        m_aborted = true;
    }
    return goOn;
}

}  // namespace FolderSync
