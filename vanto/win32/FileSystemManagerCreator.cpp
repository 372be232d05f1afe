#include "vanto/data/FileSystemManager.h"
#include "vanto/win32/FileSystem.h"

namespace vanto {

// The process-wide file-system manager starts with the local file system registered.
void TGlobalObjectCreator<IFileSystemManager>::create(P<IFileSystemManager>& out) {
    const P<CFileSystemManager> manager = newObject<CFileSystemManager>();
    manager->addFileSystem(newObject<win32::CFileSystem>().get());
    out = manager;
}

}  // namespace vanto
