#pragma once
// Where the wizard takes the mobile-devices file system from.

#include <functional>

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

// The location climbed through its parent folders up to the folder directly below its root
// (a device's storage, a drive's top folder); the location itself when it is no deeper.
vanto::P<vanto::IURI> topFolderOf(const vanto::IURI& location);

}  // namespace backupsyncerlib
