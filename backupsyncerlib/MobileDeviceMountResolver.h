#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backupsyncerlib/BackupConfiguration.h"
#include "devices/MobileDevicesFileSystem.h"
#include "vanto/core/Object.h"

namespace backupsyncerlib {

// Finds where a portable device is also mounted as a volume through the mobile-devices file
// system: the device's serial number, then the mounted volume that file system knows under
// the same serial (its preferred root when that is local, else any volume mount of the
// computer with that serial). The location's path below the device root is taken below the
// mount point, kept inside it, and answered when that folder exists.
class CMobileDeviceMountResolver : public vanto::CObject, public IMountedDeviceResolver {
public:
    // The mount points (absolute paths) to look through; by default the computer's volumes.
    using MountPoints = std::function<std::vector<std::string>()>;

    explicit CMobileDeviceMountResolver(
        const vanto::P<MobileDeviceFileSystemLib::IMobileDevicesFileSystem>& devices,
        MountPoints mountPoints = systemMountPoints());

    vanto::P<vanto::IURI> findMountedFolder(const vanto::IURI& deviceLocation) override;

    // The mount points of the computer's volumes.
    static MountPoints systemMountPoints();

private:
    vanto::P<MobileDeviceFileSystemLib::IMobileDevicesFileSystem> m_devices;
    MountPoints m_mountPoints;
};

}  // namespace backupsyncerlib
