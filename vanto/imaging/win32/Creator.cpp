#include "vanto/data/FileSystemManager.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/MtpDeviceBackend.h"

namespace vanto::imaging::win32 {

// The process-wide manager over the system's MTP devices; it serves "wpd" URIs in the
// file-system manager from then on.
P<IImaging> createImagingInstance() {
    const P<CImaging> imaging = newObject<CImaging>(newObject<CMtpDeviceBackend>());
    getFileSystemManager()->addFileSystem(imaging.get());
    return imaging;
}

}  // namespace vanto::imaging::win32

namespace vanto {

void TGlobalObjectCreator<imaging::IImaging>::create(P<imaging::IImaging>& out) {
    out = imaging::win32::createImagingInstance();
}

}  // namespace vanto
