/*
 * Returns the process-wide holder of the file system manager by reference.
 */
#include "vanto/data/FileSystemManager.h"

namespace vanto {

P<IFileSystemManager>& getFileSystemManager() {
    return globalObject<IFileSystemManager>();
}

}  // namespace vanto
