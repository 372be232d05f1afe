#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/Object.h"
#include "vanto/data/FileSystem.h"

namespace FolderSync {

// Orders a source file against its destination copy.
class ISyncFileComparer : public virtual vanto::IBase {
public:
    // 1 when a is newer than b, -1 when older, 0 when alike; 255 when either is null.
    virtual std::int32_t compare(vanto::IFileObject* a, vanto::IFileObject* b) = 0;
};

// Compares the modification times, to the microsecond; size and content do not count.
class CSyncFileComparer : public vanto::CObject, public virtual ISyncFileComparer {
public:
    std::int32_t compare(vanto::IFileObject* a, vanto::IFileObject* b) override;
};

}  // namespace FolderSync
