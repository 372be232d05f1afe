/*
 * Answers questions about a mounted volume by handing them to a volume manager. The object's own
 * root serves the id, label, mount roots, space and device location. The methods that take a URI
 * ignore that root: they first find the mount holding the URI through driveOfUri() and then ask
 * the manager about that drive, with a fixed answer when there is none.
 */
#include "vanto/win32/FileSystemVolume.h"

#include "vanto/core/ConstArray.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"

namespace vanto::win32 {
namespace {

bool hasForeignHost(const IURI& uri) {
    const String host = uri.getHost();
    return !host.isNull() && !host.isEmpty() && !host->equalsIgnoreCase("localhost", 0, -1);
}

}  // namespace

CFileSystemVolume::CFileSystemVolume(const String& idOrRoot)
    : m_root(idOrRoot), m_manager(newObject<CVolumeManager>()) {
    const std::u16string text = idOrRoot.isNull() ? std::u16string() : idOrRoot.toStdU16String();
    const std::u16string prefix = u"osfs:";
    // "osfs:/mnt/a" becomes the root "/mnt/a/", whereas plain "/mnt/a" keeps its form. The prefix
    // must stay equal to kIdPrefix, or an id from getId() would be taken for a path.
    if (text.starts_with(prefix)) {
        const std::u16string root = text.substr(prefix.size());
        m_root = CVolumeManager::withTrailingSeparator(
            String(root.data(), static_cast<std::int32_t>(root.size())));
    }
}

String CFileSystemVolume::getId() {
    return String::fromUTF8Bytes(std::string(kIdPrefix) + m_root.toStdString());
}

String CFileSystemVolume::getName() {
    return m_manager->getVolumeLabel(m_root);
}

P<IConstEnum> CFileSystemVolume::getRootUris() {
    const P<IConstArray> uris = newEmptyConstArray();
    const P<IPathes> pathes = globalObject<IPathes>();
    for (const String& root : m_manager->getVolumePathNames(m_root)) {
        // A mount root that has no URI is left out of the result.
        if (const P<IURI> uri = pathes->pathToUri(CVolumeManager::withTrailingSeparator(root))) {
            uris->add(uri.get());
        }
    }
    return uris->createConstEnum();
}

std::int64_t CFileSystemVolume::getFreeSpace() {
    std::int64_t totalFree = 0;
    // Asks for the total free bytes only; getAvailableSpace() passes its variable in the other
    // position to get the caller's share.
    m_manager->getDiskFreeSpace(m_root, nullptr, &totalFree);
    return totalFree;
}

String CFileSystemVolume::getDeviceLocation() {
    try {
        return m_manager->getDeviceLocation(m_root);
    } catch (const CError&) {
        // A root that names no disk of the computer has no location.
        return String("");
    }
}

String CFileSystemVolume::getPhysicalSerialNumber(const IURI& uri) {
    const String drive = driveOfUri(uri);
    return drive.isNull() ? String(null) : m_manager->getStorageSerialNumber(drive);
}

std::int64_t CFileSystemVolume::getAvailableSpace() {
    std::int64_t available = 0;
    m_manager->getDiskFreeSpace(m_root, &available, nullptr);
    return available;
}

bool CFileSystemVolume::isRemovable(const IURI& uri) {
    const String drive = driveOfUri(uri);
    return !drive.isNull() && m_manager->isRemovableDrive(drive);
}

bool CFileSystemVolume::isRemote(const IURI& uri) {
    // Must come before the drive lookup: driveOfUri() gives the null text for a foreign host,
    // which would turn the answer into false.
    if (hasForeignHost(uri)) {
        return true;
    }
    const String drive = driveOfUri(uri);
    return !drive.isNull() && m_manager->isRemoteDrive(drive);
}

bool CFileSystemVolume::isCdRom(const IURI& uri) {
    const String drive = driveOfUri(uri);
    return !drive.isNull() && m_manager->isCdRomDrive(drive);
}

std::uint32_t CFileSystemVolume::getDriveType(const IURI& uri) {
    const String drive = driveOfUri(uri);
    return drive.isNull() ? kDriveUnknown : m_manager->getDriveType(drive);
}

// Gives the root of the mount that holds the path, whichever volume object is asking. The null
// text stands for "no local volume", and every caller tests for it before it asks the manager.
String CFileSystemVolume::driveOfUri(const IURI& uri) {
    if (!isLocalFileURI(uri) || hasForeignHost(uri)) {
        return String(null);
    }
    const String path = globalObject<IPathes>()->uriToPath(uri, false);
    // Only an absolute path can be matched to a mount point.
    if (path.isNull() || path.isEmpty() || path->charAt(0) != u'/') {
        return String(null);
    }
    const std::optional<MountEntry> mount = CVolumeManager::mountOfPath(path);
    return mount ? String::fromUTF8Bytes(mount->rootPath()) : String(null);
}

}  // namespace vanto::win32
