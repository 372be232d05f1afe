/*
 * Translates a folder on a portable device into the same folder on a mounted volume. The serial
 * number is the link: candidates with the device's serial are collected first, then the location
 * is moved below each in turn and the first existing folder wins. A null result means that there
 * is no usable mount, whichever step failed.
 */
#include "backupsyncerlib/MobileDeviceMountResolver.h"

#include <utility>

#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/win32/MountTable.h"
#include "vanto/win32/UriRebase.h"

namespace backupsyncerlib {

namespace {

// The device's root: the location's scheme with the path "/" and the location's fragment
// (which names the device).
vanto::P<vanto::IURI> deviceRootOf(const vanto::IURI& location) {
    // Parts that the location lacks are passed as null, which keeps them absent instead of present
    // but empty.
    return vanto::newObject<vanto::CURI>(
        location.getScheme(), vanto::String("/"),
        location.hasHost() ? location.getHost() : vanto::String(vanto::null),
        location.hasPort() ? location.getPortText() : vanto::String(vanto::null),
        vanto::String(vanto::null), vanto::String(vanto::null),
        location.hasFragment() ? location.getFragment() : vanto::String(vanto::null));
}

// An empty serial matches nothing, not even another empty one, so a volume without a serial is not
// taken for the device.
bool sameSerial(const vanto::String& a, const vanto::String& b) {
    return !a.isEmpty() && a.toStdString() == b.toStdString();
}

}  // namespace

CMobileDeviceMountResolver::CMobileDeviceMountResolver(
    const vanto::P<MobileDeviceFileSystemLib::IMobileDevicesFileSystem>& devices,
    MountPoints mountPoints)
    : m_devices(devices), m_mountPoints(std::move(mountPoints)) {}

CMobileDeviceMountResolver::MountPoints CMobileDeviceMountResolver::systemMountPoints() {
    // The table is read at each call of the returned function, so volumes mounted after the
    // resolver was made are found too.
    return [] {
        std::vector<std::string> points;
        for (const vanto::win32::MountEntry& entry :
             vanto::win32::volumeMounts(vanto::win32::readMountTable())) {
            points.push_back(entry.rootPath());
        }
        return points;
    };
}

vanto::P<vanto::IURI> CMobileDeviceMountResolver::findMountedFolder(
    const vanto::IURI& deviceLocation) {
    if (!m_devices || deviceLocation.isEmpty()) {
        return nullptr;
    }
    const vanto::String serial = m_devices->getSerialNumberOfUri(deviceLocation);
    if (serial.isEmpty()) {
        return nullptr;
    }
    std::vector<vanto::P<vanto::IURI>> mounts;
    // The preferred root goes first and so wins over the others. The loop below may add it a
    // second time, which only costs a repeated check.
    if (const vanto::P<vanto::IURI> preferred = m_devices->getUriOfSerialNumber(serial);
        preferred && preferred->isScheme("file") && preferred->isFolder()) {
        mounts.push_back(preferred);
    }
    if (m_mountPoints) {
        for (std::string point : m_mountPoints()) {
            if (point.empty() || point == "/") {
                continue;
            }
            if (!point.ends_with('/')) {
                point += '/';
            }
            const vanto::P<vanto::IURI> mount = vanto::globalObject<vanto::IPathes>()->pathToUri(
                vanto::String::fromUTF8Bytes(point));
            if (mount && sameSerial(m_devices->getSerialNumberOfUri(*mount), serial)) {
                mounts.push_back(mount);
            }
        }
    }
    const vanto::P<vanto::IURI> root = deviceRootOf(deviceLocation);
    for (const vanto::P<vanto::IURI>& mount : mounts) {
        // With the mount "/media/phone/", the device path "/Card/DCIM/" becomes
        // "/media/phone/Card/DCIM/". A null or missing folder passes the turn to the next
        // candidate.
        const vanto::P<vanto::IURI> local =
            vanto::win32::rebaseUri(deviceLocation, root.get(), *mount);
        if (local && local->isFolder() && vanto::getFileSystemManager()->folderExists(*local)) {
            return local;
        }
    }
    return nullptr;
}

}  // namespace backupsyncerlib
