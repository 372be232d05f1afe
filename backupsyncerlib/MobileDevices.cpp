/*
 * Keeps one process-wide factory for the devices file system and cuts locations down to their top
 * folder. The factory is looked up at each creation, so setting another one leaves file systems
 * already made as they are.
 */
#include "backupsyncerlib/MobileDevices.h"

#include <string>

#include "vanto/core/URI.h"

namespace backupsyncerlib {
namespace {

// Being a local static, it is constructed at first use and is ready even for callers that run
// during static initialisation.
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
    // For "/Card/DCIM/", first is 1 and end is 5, so the six characters "/Card/" remain. "/Card"
    // has no closing slash and was returned as a copy above.
    return withPath(location, path.substr(0, end + 1));
}

}  // namespace backupsyncerlib
