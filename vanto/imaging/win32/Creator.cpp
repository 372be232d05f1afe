/*
 * Builds the device manager behind the global imaging object and registers it as a file system, so
 * that other code reaches devices through URIs.
 */
#include "vanto/data/FileSystemManager.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/MtpDeviceBackend.h"
#include "vanto/imaging/win32/SharedDeviceBackend.h"

namespace vanto::imaging::win32 {

P<IImaging> createImagingInstance() {
    const P<CImaging> imaging = newObject<CImaging>(getSharedDeviceBackend());
    getFileSystemManager()->addFileSystem(imaging.get());
    return imaging;
}

bool isPortableDeviceSupportAvailable() {
    // Probed once per process and then remembered. An empty device list still counts as available;
    // only an error does not.
    static const bool available = [] {
        try {
            newObject<CMtpDeviceBackend>()->getDeviceIds();
            return true;
        } catch (const CError&) {
            return false;
        }
    }();
    return available;
}

}  // namespace vanto::imaging::win32

namespace vanto {

void TGlobalObjectCreator<imaging::IImaging>::create(P<imaging::IImaging>& out) {
    out = imaging::win32::createImagingInstance();
}

}  // namespace vanto
