#include "backupsyncerlib/MobileDevices.h"

#include <string>

#include "sync/FolderSync/RebaseUri.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"

namespace backupsyncerlib {
namespace {

DevicesFileSystemFactory& factory() {
    static DevicesFileSystemFactory made;
    return made;
}

vanto::P<vanto::IURI> withPath(const vanto::IURI& uri, const std::string& path) {
    vanto::P<vanto::IURI> out;
    const auto part = [](bool has, const vanto::String& text) {
        return has ? text : vanto::String(vanto::null);
    };
    vanto::newURIFromParts(
        out, uri.getScheme(), vanto::String::fromUTF8Bytes(path),
        part(uri.hasHost(), uri.getHost()), part(uri.hasPort(), uri.getPortText()),
        part(uri.hasUserInfo(), uri.getUserInfo()), part(uri.hasQuery(), uri.getQuery()),
        part(uri.hasFragment(), uri.getFragment()));
    return out;
}

}  // namespace

vanto::P<MobileDeviceFileSystemLib::IMobileDevicesFileSystem> createDevicesFileSystem() {
    if (factory()) {
        return factory()();
    }
    return MobileDeviceFileSystemLib::createMobileDevicesFileSystem(7);
}

void setDevicesFileSystemFactory(DevicesFileSystemFactory made) {
    factory() = std::move(made);
}

vanto::P<vanto::IURI> topFolderOf(const vanto::IURI& location) {
    const std::string path = location.getPath().toStdString();
    // "/" then the first segment and its "/".
    const std::size_t first = path.find_first_not_of('/');
    if (first == std::string::npos) {
        return location.clone();
    }
    const std::size_t end = path.find('/', first);
    if (end == std::string::npos) {
        return location.clone();
    }
    return withPath(location, path.substr(0, end + 1));
}

CMountedDeviceResolver::CMountedDeviceResolver(
    vanto::P<MobileDeviceFileSystemLib::IMobileDevicesFileSystem> devices)
    : m_devices(std::move(devices)) {}

vanto::P<vanto::IURI> CMountedDeviceResolver::findMountedFolder(const vanto::IURI& deviceLocation) {
    if (!m_devices) {
        return nullptr;
    }
    try {
        const vanto::String serial = m_devices->getSerialNumberOfUri(deviceLocation);
        if (serial.isNull() || serial.isEmpty()) {
            return nullptr;
        }
        // With local volumes first in the order of preference, the device's root is its
        // mount point when it has one.
        const vanto::P<vanto::IURI> mounted = m_devices->getUriOfSerialNumber(serial);
        if (!mounted || !mounted->isScheme(vanto::String(u"file"))) {
            return nullptr;
        }
        vanto::P<vanto::IURI> storage = topFolderOf(deviceLocation);
        if (!storage->isFolder()) {
            storage = storage->toFolderURI();
        }
        vanto::P<vanto::IURI> location = deviceLocation.clone();
        const vanto::P<vanto::IURI> folder =
            FolderSync::rebaseUri(location.get(), storage.get(), mounted->toFolderURI().get());
        if (folder && vanto::getFileSystemManager()->folderExists(*folder)) {
            return folder;
        }
    } catch (const vanto::CException&) {
        // A device that went away meanwhile: no mapping.
    }
    return nullptr;
}

}  // namespace backupsyncerlib
