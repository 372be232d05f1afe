/*
 * Supplies the defaults of copyFile and rename, which raise CMethodNotImplementedError; the
 * file-system manager takes that error as a sign to try another way.
 */
#include "vanto/data/FileSystem.h"

#include "vanto/core/Exception.h"

namespace vanto {

void IFileSystem::copyFile(const IURI& source, const IURI& destination, bool overwrite,
                           ICopyFileProgessListener* listener) {
    throw CMethodNotImplementedError(String("IFileSystem::copyFile"), this);
}

void IFileSystem::rename(const IURI& source, const IURI& destination) {
    throw CMethodNotImplementedError(String("IFileSystem::rename"), this);
}

}  // namespace vanto
