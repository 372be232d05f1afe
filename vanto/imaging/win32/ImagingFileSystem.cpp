#include <string>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Icon.h"
#include "vanto/core/URI.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/WpdFileObjects.h"
#include "vanto/imaging/win32/WpdImagingError.h"
#include "vanto/imaging/win32/WpdStreams.h"

namespace vanto::imaging::win32 {

namespace {

// The icon factory's stock icon of a device.
constexpr std::int32_t kStockDeviceIcon = 6;

bool isDeviceUri(const IURI& uri) {
    return !uri.isEmpty() && uri.isScheme(String("wpd")) && !uri.isRelative();
}

std::vector<std::string> pathSegments(const IURI& uri) {
    std::vector<std::string> segments;
    const std::string path = uri.getPath().toStdString();
    std::size_t begin = 0;
    while (begin < path.size()) {
        std::size_t end = path.find('/', begin);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end > begin) {
            segments.push_back(path.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return segments;
}

String deviceIdOf(const IURI& uri) {
    return uri.hasFragment() ? uri.getFragment() : String("");
}

}  // namespace

bool CImaging::isUriSupported(const IURI& uri) {
    return !uri.isEmpty() && uri.isScheme(String("wpd"));
}

bool CImaging::isVolumeId(const String& id) {
    return findDevice(id) != nullptr;
}

P<IFileSystemVolume> CImaging::getVolume(const IURI& uri) {
    if (!isDeviceUri(uri) || deviceIdOf(uri).isEmpty()) {
        return nullptr;
    }
    return getVolumeById(deviceIdOf(uri));
}

P<IFileSystemVolume> CImaging::getVolumeById(const String& id) {
    const P<CWpdImagingDevice> device = findDevice(id);
    return device ? newObject<CWpdFileSystemVolume>(device) : nullptr;
}

P<IConstEnum> CImaging::getVolumeIds(const String&) {
    const P<IArray> ids = CArray::create(4);
    for (const P<CWpdImagingDevice>& device : visibleDevices()) {
        ids->add(device->getId().get());
    }
    return ids->createConstEnum();
}

P<IConstEnum> CImaging::getRootUris() {
    const P<IArray> roots = CArray::create(4);
    for (const P<CWpdImagingDevice>& device : visibleDevices()) {
        roots->add(device->getUri().get());
    }
    return roots->createConstEnum();
}

std::int64_t CImaging::getAvailableSpaceInFolder(const IURI& folder) {
    if (!isDeviceUri(folder) || !folder.isFolder()) {
        return -1;
    }
    try {
        const P<IURI> uri = toObjectIdUri(folder, true);
        const String deviceId = deviceIdOf(*uri);
        if (deviceId.isEmpty()) {
            return -1;
        }
        const P<IDeviceConnection> device = openDevice(deviceId, "could not open device");
        // The storage that holds a folder reports the free space, folders do not: walk up.
        std::vector<std::string> ids = pathSegments(*uri);
        for (;;) {
            const std::string objectId = ids.empty() ? "DEVICE" : ids.back();
            if (const ObjectFacts facts = device->getFacts(objectId); facts.freeSpace) {
                return static_cast<std::int64_t>(*facts.freeSpace);
            }
            if (ids.empty()) {
                return -1;
            }
            ids.pop_back();
        }
    } catch (const CError&) {
        return -1;
    }
}

P<IFileObjectCursor> CImaging::createFolderContentsCursor(const IURI& folder, const String&) {
    if (!isDeviceUri(folder)) {
        return nullptr;
    }
    const P<IURI> uri = toObjectIdUri(folder, false);
    if (!uri || deviceIdOf(*uri).isEmpty()) {
        return nullptr;
    }
    const P<IDeviceConnection> device =
        openDevice(deviceIdOf(*uri), "could not get content from device");
    const String path = uri->getPath();
    const String folderId = path.isEmpty() || path == "/" ? String("DEVICE") : lastPathToken(*uri);
    return newObject<CWpdFileObjectCursor>(*this, device, deviceIdOf(*uri), folderId, path);
}

P<IFileObjectCursor> CImaging::createFolderContentsCursor(const IURI& folder) {
    return createFolderContentsCursor(folder, String(null));
}

P<IFileObject> CImaging::createFileObject(const IURI& uri) {
    if (!isDeviceUri(uri)) {
        return nullptr;
    }
    const P<IURI> objectUri = toObjectIdUri(uri, false);
    if (!objectUri || deviceIdOf(*objectUri).isEmpty()) {
        return nullptr;
    }
    try {
        const String deviceId = deviceIdOf(*objectUri);
        const String objectId = lastPathToken(*objectUri);
        if (objectId.isEmpty() || objectId == "/") {
            const P<CWpdImagingDevice> device = findDevice(deviceId);
            return device ? newObject<CWpdRootFileObject>(device) : nullptr;
        }
        const P<IDeviceConnection> device = openDevice(deviceId, "could not open device");
        // The containing folder of "/a/b/" is "/a/".
        std::string parentPath;
        const std::string path = objectUri->getPath().toStdString();
        const std::string trimmed = path.ends_with('/') ? path.substr(0, path.size() - 1) : path;
        const std::size_t slash = trimmed.rfind('/');
        if (slash != std::string::npos) {
            parentPath = trimmed.substr(0, slash + 1);
        }
        return newObject<CWpdFileObject>(*this, device, deviceId, objectId,
                                         String::fromUTF8Bytes(parentPath));
    } catch (const CWpdImagingError&) {
        return nullptr;
    }
}

P<IURI> CImaging::getIconUri() {
    return globalObject<IIconFactory>()->getStockIconUri(kStockDeviceIcon);
}

P<IStreamFactory> CImaging::createStreamFactory(const IURI&) {
    return newObject<CWpdStreamFactory>(this);
}

P<IFileInformation> CImaging::getFileInformation(const IURI&) {
    throw CMethodNotImplementedError(String("CImaging::getFileInformation"), this);
}

bool CImaging::deleteObject(const IURI& uri, bool expectFolder, bool recursive) {
    if (!isDeviceUri(uri)) {
        return false;
    }
    // A path that leads nowhere names no object: there is nothing to delete.
    const P<IURI> objectUri = toObjectIdUri(uri, true);
    if (!objectUri) {
        return false;
    }
    const P<IFileObject> object = findFileObject(*objectUri);
    if (!object) {
        return true;
    }
    if (object->isFolder() != expectFolder) {
        return false;
    }
    const String deviceId = deviceIdOf(*objectUri);
    const String objectId = lastPathToken(*objectUri);
    if (deviceId.isEmpty() || objectId.isEmpty()) {
        return false;
    }
    try {
        const P<IDeviceConnection> device = openDevice(deviceId, "could not open device");
        try {
            device->remove(objectId.toStdString(), recursive);
        } catch (const CWpdImagingError&) {
            throw;
        } catch (const CError&) {
            throw CWpdImagingError(String("could not delete the file"), String("CWpdImagingError"),
                                   kResultFail, __LINE__, __FILE__);
        }
        return true;
    } catch (const CWpdImagingError&) {
        return false;
    }
}

bool CImaging::deleteFile(const IURI& uri, bool) {
    return deleteObject(uri, false, false);
}

bool CImaging::deleteFolder(const IURI& uri, bool) {
    return deleteObject(uri, true, false);
}

bool CImaging::deleteNonEmptyFolder(const IURI& uri, bool) {
    return deleteObject(uri, true, true);
}

bool CImaging::createFolder(const IURI& uri, bool strict) {
    if (!isDeviceUri(uri)) {
        return false;
    }
    const String name = lastPathToken(uri);
    const String deviceId = deviceIdOf(uri);
    if (name.isEmpty() || deviceId.isEmpty()) {
        return false;
    }
    const std::string path = uri.getPath().toStdString();
    const std::string trimmed = path.ends_with('/') ? path.substr(0, path.size() - 1) : path;
    const P<IURI> parent =
        makeWpdUri(String::fromUTF8Bytes(trimmed.substr(0, trimmed.rfind('/') + 1)), deviceId);
    const P<IURI> parentIds = toObjectIdUri(*parent, false);
    if (!parentIds) {
        return false;
    }
    const P<IFileObject> parentObject = findFileObject(*parentIds);
    if (!parentObject || parentObject->isFile()) {
        return false;
    }
    String parentId = lastPathToken(*parentIds);
    if (parentId.isEmpty()) {
        parentId = String("DEVICE");
    }
    if (findFileObject(uri)) {
        if (strict) {
            throw CWpdImagingError(String("The folder does already exist."),
                                   String("CImaging::createFolder"));
        }
        return false;
    }
    if (!isSafePathSegment(name)) {
        throw CWpdImagingError(String("could not set folder name"), String("CWpdImagingError"),
                               kResultInvalidArg, __LINE__, __FILE__);
    }
    const P<IDeviceConnection> device = openDevice(deviceId, "could not open device");
    try {
        device->createFolder(parentId.toStdString(), name.toStdString());
    } catch (const CWpdImagingError&) {
        throw;
    } catch (const CError&) {
        throw CWpdImagingError(String("could not create folder"), String("CWpdImagingError"),
                               kResultFail, __LINE__, __FILE__);
    }
    return true;
}

}  // namespace vanto::imaging::win32
