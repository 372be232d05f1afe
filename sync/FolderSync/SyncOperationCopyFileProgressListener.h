#pragma once

#include <cstdint>

#include "sync/FolderSync/ISyncOperation.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/data/StreamCopy.h"

namespace FolderSync {

// Passes the byte progress of the file-system manager's copy on to an operation's listener and
// remembers when that listener asked to stop. Lives for one copy.
class CSyncOperationCopyFileProgressListener : public vanto::ICopyFileProgessListener,
                                               public vanto::CObject {
public:
    explicit CSyncOperationCopyFileProgressListener(ISyncOperationProgressListener* listener);

    // True without a listener; else the listener's answer, and a false answer marks the copy
    // as aborted.
    bool onProgress(std::int64_t copied, std::int64_t total) override;

    bool isAborted() const { return m_aborted; }

private:
    vanto::P<ISyncOperationProgressListener> m_listener;
    bool m_aborted = false;
};

}  // namespace FolderSync
