#pragma once
// Where the wizard takes the mobile-devices file system from, and the mapping of a device
// location onto the volume the same device is mounted as.

#include <functional>

#include "backupsyncerlib/BackupConfiguration.h"
#include "devices/MobileDevicesFileSystem.h"
#include "vanto/core/Ptr.h"

namespace backupsyncerlib {

using DevicesFileSystemFactory =
    std::function<vanto::P<MobileDeviceFileSystemLib::IMobileDevicesFileSystem>()>;

// A new mobile-devices file system: made by the factory when one is set (tests and hosts with
// their own device layer), else one with a media detector of its own (options 7).
vanto::P<MobileDeviceFileSystemLib::IMobileDevicesFileSystem> createDevicesFileSystem();
// Sets the factory (an empty one restores the default).
void setDevicesFileSystemFactory(DevicesFileSystemFactory factory);

// The local folder of a device location when the same device (by serial) is also mounted as a
// volume: the location's place below its storage folder, on the mount point. Null when the
// location is on no known device, the device is not mounted or the folder is not there.
class CMountedDeviceResolver : public vanto::CObject, public IMountedDeviceResolver {
public:
    explicit CMountedDeviceResolver(
        vanto::P<MobileDeviceFileSystemLib::IMobileDevicesFileSystem> devices);
    vanto::P<vanto::IURI> findMountedFolder(const vanto::IURI& deviceLocation) override;

private:
    vanto::P<MobileDeviceFileSystemLib::IMobileDevicesFileSystem> m_devices;
};

// The location climbed through its parent folders up to the folder directly below its root
// (a device's storage, a drive's top folder); the location itself when it is no deeper.
vanto::P<vanto::IURI> topFolderOf(const vanto::IURI& location);

}  // namespace backupsyncerlib
