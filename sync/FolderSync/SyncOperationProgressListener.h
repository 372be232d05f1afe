#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"

namespace FolderSync {

// Hears how far one sync operation has come: (0, 1) before its work, (1, 1) after it, and the
// copied and total byte counts while a copy runs. Answering false asks the operation to stop.
class ISyncOperationProgressListener : public virtual vanto::IBase {
public:
    virtual bool onProgress(std::int64_t done, std::int64_t total) = 0;
};

}  // namespace FolderSync
