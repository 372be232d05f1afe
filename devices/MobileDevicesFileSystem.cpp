/*
 * Keeps the list of connected devices that a media detector reports and answers file-system calls
 * for the URIs on it. The detector's callbacks change the list under m_devicesLock, let that lock
 * go and then tell the volume listeners under m_listenersLock. A file operation first looks its
 * URI up through isDeviceUri and, on a hit, goes to the process's file-system manager; on a miss
 * it answers null, false or -1, or does nothing. Questions about volume ids and virtual URIs reach
 * the manager without that lookup.
 */
#include "devices/MobileDevicesFileSystem.h"

#include <algorithm>
#include <map>

#include "vanto/core/Array.h"
#include "vanto/core/Icon.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/StringComparer.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/data/Log.h"
#include "vanto/filesystem/wmd/win32/WMDFileSystem.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/win32/DebugOutput.h"

namespace MobileDeviceFileSystemLib {

using vanto::IURI;
using vanto::P;
using vanto::String;

namespace {

// The icon factory's stock icon of the file system.
constexpr std::int32_t kStockDevicesIcon = 6;

void trace(const String& text) {
    try {
        vanto::getLogManager()->info(String("MobileDeviceFileSystemLib"), text);
        vanto::win32::outputDebugString(text + "\n");
    } catch (...) {
        // A trace that cannot be written is lost.
    }
}

// Fills the placeholders from left to right, since each search finds the first one still open:
// "(%s): %s" with new and wpd:x becomes "(new): wpd:x". onMediaRemoved has one placeholder and
// passes an empty second text.
void trace(const std::string& format, const String& first, const String& second) {
    std::string text = format;
    for (const String* value : {&first, &second}) {
        const std::size_t at = text.find("%s");
        if (at != std::string::npos) {
            text.replace(at, 2, value->toStdString());
        }
    }
    trace(String::fromUTF8Bytes(text));
}

std::string lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // signed char can hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

String schemeOf(const IURI& uri) {
    return uri.hasScheme() ? uri.getScheme() : String("");
}

bool textIsEmpty(const IURI& uri) {
    const String text = uri.toString();
    return text.isNull() || text.isEmpty();
}

vanto::IFileSystem& manager() {
    return *vanto::getFileSystemManager();
}

// The Shell hardware-detection service does not exist on this system.
bool isShellHardwareDetectionRunning() {
    return false;
}

}  // namespace

// An empty URI is not filtered here as it is in addUri; the detector callbacks turn empty ones
// away before they build a device.
CConnectedDevice::CConnectedDevice(const P<IURI>& uri, const String& serialNumber)
    : m_serialNumber(serialNumber) {
    if (uri) {
        m_uris.push_back(uri);
    }
}

CConnectedDevice::~CConnectedDevice() {
    m_uris.clear();
    m_serialNumber = String("");
}

void CConnectedDevice::addUri(const IURI& uri) {
    if (!uri.isEmpty()) {
        m_uris.push_back(uri.clone());
    }
}

std::int32_t CConnectedDevice::indexOfUri(const IURI& uri) {
    if (uri.isEmpty() || textIsEmpty(uri)) {
        return -1;
    }
    const String text = uri.toString();
    for (std::size_t i = 0; i < m_uris.size(); ++i) {
        if (m_uris[i]->toString() == text) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

std::int32_t CConnectedDevice::getUriCount() {
    return static_cast<std::int32_t>(m_uris.size());
}

// False means nothing changed. Later URIs move down by one, so indices taken before the call are
// stale.
bool CConnectedDevice::removeUriAt(std::int32_t index) {
    if (index < 0 || index >= getUriCount()) {
        return false;
    }
    m_uris.erase(m_uris.begin() + index);
    return true;
}

P<IURI> CConnectedDevice::getUriAt(std::int32_t index) {
    if (index < 0 || index >= getUriCount()) {
        return nullptr;
    }
    return m_uris[static_cast<std::size_t>(index)];
}

String CConnectedDevice::getSerialNumber() {
    return m_serialNumber;
}

// The imaging switch is read before it is set, so that the destructor can put the old value back.
// Registering as the listener comes last, because the detector can call in on its worker threads
// from then on, and those calls use the members set up before.
CMobileDevicesFileSystem::CMobileDevicesFileSystem(
    const P<MediaDetectionLib::IMediaDetector>& detector, bool wmdAvailable,
    const P<vanto::imaging::IImaging>& wpdImaging)
    : m_wmdAvailable(wmdAvailable), m_wpdImaging(wpdImaging) {
    trace(String(isShellHardwareDetectionRunning()
                     ? "CMobileDevicesFileSystem -> Shell HW Detection service IS running!"
                     : "CMobileDevicesFileSystem -> WARNING: Shell HW Detection service is NOT "
                       "running!"));
    if (m_wpdImaging) {
        m_previousImagingSwitch = m_wpdImaging->getUseNameUris();
        m_wpdImaging->setUseNameUris(true);
    }
    m_mediaDetector = detector;
    if (m_mediaDetector) {
        m_mediaDetector->setAutoPlaySuppressed(false);
        m_mediaDetector->setVolumeListener(this, false);
    }
}

// The volume listeners go first, so a detector callback that still comes in finds nobody to tell.
// Then the detector is given a null listener, so that it keeps no pointer to this object; the
// device list and the imaging switch follow. The two locks are taken one after the other, not
// nested.
CMobileDevicesFileSystem::~CMobileDevicesFileSystem() {
    {
        const std::lock_guard lock(m_listenersLock);
        while (m_volumeListeners.getCount() > 0) {
            m_volumeListeners.remove(m_volumeListeners.get(0).get());
        }
    }
    if (m_mediaDetector) {
        m_mediaDetector->setVolumeListener(nullptr, false);
        m_mediaDetector = nullptr;
    }
    {
        const std::lock_guard lock(m_devicesLock);
        m_connectedDevices.clear();
    }
    if (m_wpdImaging) {
        m_wpdImaging->setUseNameUris(m_previousImagingSwitch);
        m_wpdImaging = nullptr;
    }
}

// Matches by beginning: WPDSP gives URI_SCHEME_WPD. findDevicePosition is stricter and applies its
// device rule only to the exact schemes wpd and wmd.
CMobileDevicesFileSystem::URI_SCHEMES CMobileDevicesFileSystem::uriSchemeOf(const String& scheme) {
    const std::string text = lower(scheme.toStdString());
    if (text.empty() || text.starts_with("file") || text.starts_with("shellid")) {
        return URI_SCHEME_FILE;
    }
    if (text.starts_with("wpd")) {
        return URI_SCHEME_WPD;
    }
    if (text.starts_with("wmd")) {
        return URI_SCHEME_WMD;
    }
    return URI_SCHEME_OTHER;
}

CMobileDevicesFileSystem::Position CMobileDevicesFileSystem::findDevicePosition(
    const IURI& uri, bool insideAllowed) {
    if (uri.isEmpty()) {
        return {};
    }
    const String text = uri.toString();
    const std::string scheme = lower(schemeOf(uri).toStdString());
    const bool deviceScheme = scheme == "wpd" || scheme == "wmd";
    const std::string fragment = uri.hasFragment() ? lower(uri.getFragment().toStdString()) : "";
    for (std::size_t i = 0; i < m_connectedDevices.size(); ++i) {
        CConnectedDevice& device = *m_connectedDevices[i];
        for (std::int32_t j = 0; j < device.getUriCount(); ++j) {
            const P<IURI> stored = device.getUriAt(j);
            if (stored->toString() == text) {
                return {static_cast<std::int32_t>(i), j};
            }
            if (!insideAllowed ||
                !vanto::globalObject<vanto::IPathes>()->isSameOrInside(uri, *stored)) {
                continue;
            }
            // For wpd and wmd isSameOrInside is not enough: scheme and fragment must agree as
            // well, case ignored, and a missing fragment equals an empty one. A mismatch moves on
            // to the next stored URI.
            if (deviceScheme) {
                const std::string storedFragment =
                    stored->hasFragment() ? lower(stored->getFragment().toStdString()) : "";
                if (lower(schemeOf(*stored).toStdString()) != scheme ||
                    storedFragment != fragment) {
                    continue;
                }
            }
            return {static_cast<std::int32_t>(i), j};
        }
    }
    return {};
}

// Takes m_devicesLock itself, and std::mutex is not recursive, so code that already holds it has
// to call findDevicePosition instead. The lock is free again on return, so the answer describes
// only the moment of the lookup.
bool CMobileDevicesFileSystem::isDeviceUri(const IURI& uri) {
    if (uri.isEmpty()) {
        return false;
    }
    const std::lock_guard lock(m_devicesLock);
    return findDevicePosition(uri, true).isValid();
}

// A URI of the top kind wins at once. Otherwise the first URI of each kind is kept and the order
// of preference is walked: with the default order, a device known by a wmd and then a wpd URI
// gives the wpd one. The early return does not test for an empty URI, so the callers do.
P<IURI> CMobileDevicesFileSystem::getPreferredUri(CConnectedDevice& device) {
    std::map<URI_SCHEMES, P<IURI>> firstOfKind;
    for (std::int32_t i = 0; i < device.getUriCount(); ++i) {
        const P<IURI> uri = device.getUriAt(i);
        const URI_SCHEMES kind = uriSchemeOf(schemeOf(*uri));
        if (kind == m_uriSchemePriority[0]) {
            return uri;
        }
        firstOfKind.emplace(kind, uri);
    }
    for (const URI_SCHEMES kind : m_uriSchemePriority) {
        const auto it = firstOfKind.find(kind);
        if (it != firstOfKind.end() && it->second && !it->second->isEmpty()) {
            return it->second;
        }
    }
    return nullptr;
}

String CMobileDevicesFileSystem::getSerialNumberOfUri(const IURI& uri) {
    const std::lock_guard lock(m_devicesLock);
    const Position position = findDevicePosition(uri, true);
    if (!position.isValid()) {
        return String(vanto::null);
    }
    return m_connectedDevices[static_cast<std::size_t>(position.deviceIndex)]->getSerialNumber();
}

// Devices can share a serial, so a match without a usable preferred URI does not end the search;
// the next device with that serial gets its turn.
P<IURI> CMobileDevicesFileSystem::getUriOfSerialNumber(const String& serial) {
    const std::lock_guard lock(m_devicesLock);
    for (const P<CConnectedDevice>& device : m_connectedDevices) {
        if (device->getSerialNumber().toStdString() != serial.toStdString()) {
            continue;
        }
        if (const P<IURI> root = getPreferredUri(*device); root && !root->isEmpty()) {
            return root;
        }
    }
    return nullptr;
}

bool CMobileDevicesFileSystem::isDetectionPending() {
    return m_mediaDetector && m_mediaDetector->isDetectionPending();
}

bool CMobileDevicesFileSystem::areDeviceManagersAvailable() {
    return m_wpdImaging && m_wmdAvailable;
}

// The clamp keeps the copy inside the four slots: -1 takes 0 kinds, 7 takes 4. Slots past the
// count keep their kinds, so a caller that wants to settle the whole order passes four. The lock
// is needed because getPreferredUri reads the slots under it.
std::int32_t CMobileDevicesFileSystem::setUriSchemePriority(const URI_SCHEMES* priority,
                                                            std::int32_t count) {
    const std::int32_t taken = std::clamp(count, 0, 4);
    const std::lock_guard lock(m_devicesLock);
    for (std::int32_t i = 0; i < taken; ++i) {
        m_uriSchemePriority[i] = priority[i];
    }
    return taken;
}

// Must be called without m_devicesLock: a listener may ask back, for instance for getRootUris,
// which takes that lock. m_listenersLock is recursive, so a listener can also add or remove
// listeners from inside its own call.
void CMobileDevicesFileSystem::tellListeners(bool added, const IURI& uri) {
    const std::lock_guard lock(m_listenersLock);
    m_volumeListeners.notify([&](vanto::IFileSystemVolumeListener& listener) {
        if (added) {
            listener.onVolumeAdded(this, uri);
        } else {
            listener.onVolumeRemoved(this, uri);
        }
    });
}

// The device is on the list before the listeners hear of it, so one that asks about the URI
// already finds it. newlyInserted changes only the trace text.
void CMobileDevicesFileSystem::onMediaAdded(const IURI& uri, const String&, const String& serial,
                                            bool newlyInserted) {
    if (uri.isEmpty()) {
        return;
    }
    {
        const std::lock_guard lock(m_devicesLock);
        m_connectedDevices.push_back(vanto::newObject<CConnectedDevice>(uri.clone(), serial));
    }
    trace("-> CMobileDevicesFileSystem::onMediaAdded (%s): %s",
          String(newlyInserted ? "new" : "old"), uri.toString());
    tellListeners(true, uri);
}

// Joins a second URI of a medium to the device already known by knownUri. The match must be exact,
// so a folder inside a device does not count. If knownUri is not on the list, a new device is made
// from uri and serial alone. Equal URIs are ignored, or the device would list the same one twice.
void CMobileDevicesFileSystem::onAlternativeMediaUriDetected(const IURI& knownUri, const IURI& uri,
                                                             const String& serial) {
    if (knownUri.isEmpty() || uri.isEmpty() || knownUri.toString() == uri.toString()) {
        return;
    }
    {
        const std::lock_guard lock(m_devicesLock);
        const Position position = findDevicePosition(knownUri, false);
        if (!position.isValid()) {
            m_connectedDevices.push_back(vanto::newObject<CConnectedDevice>(uri.clone(), serial));
            trace("-> CMobileDevicesFileSystem::onAlternativeMediaUriDetected ADD (%s): %s", serial,
                  uri.toString());
        } else {
            // The device keeps the serial it was created with; the one passed here goes only into
            // the trace.
            m_connectedDevices[static_cast<std::size_t>(position.deviceIndex)]->addUri(uri);
            trace("-> CMobileDevicesFileSystem::onAlternativeMediaUriDetected UPDATE (%s): %s",
                  serial, uri.toString());
        }
    }
    tellListeners(true, uri);
}

void CMobileDevicesFileSystem::onMediaRemoved(const IURI& uri) {
    if (uri.isEmpty()) {
        return;
    }
    {
        const std::lock_guard lock(m_devicesLock);
        const Position position = findDevicePosition(uri, false);
        if (position.isValid() &&
            position.deviceIndex < static_cast<std::int32_t>(m_connectedDevices.size())) {
            m_connectedDevices.erase(m_connectedDevices.begin() + position.deviceIndex);
            trace("-> CMobileDevicesFileSystem::onMediaRemoved: %s", uri.toString(), String(""));
        }
    }
    tellListeners(false, uri);
}

bool CMobileDevicesFileSystem::isUriSupported(const IURI& uri) {
    return isDeviceUri(uri) && manager().isUriSupported(uri);
}

// An id is no URI that could be looked up in the device list, so it goes to the manager
// unfiltered, here and in getVolumeById.
bool CMobileDevicesFileSystem::isVolumeId(const String& id) {
    return manager().isVolumeId(id);
}

// Null for a URI on no connected device, without asking the manager; otherwise the manager's own
// result or exception comes through unchanged.
P<vanto::IFileSystemVolume> CMobileDevicesFileSystem::getVolume(const IURI& uri) {
    return isDeviceUri(uri) ? manager().getVolume(uri) : nullptr;
}

P<vanto::IFileSystemVolume> CMobileDevicesFileSystem::getVolumeById(const String& id) {
    return manager().getVolumeById(id);
}

// The URIs are copied out under m_devicesLock and the volumes fetched without it, so the manager's
// calls do not hold up detector callbacks. An empty scheme takes every URI. Otherwise the whole
// scheme must match, so file does not find a URI without a scheme, although uriSchemeOf puts both
// in one kind.
P<vanto::IConstEnum> CMobileDevicesFileSystem::getVolumeIds(const String& scheme) {
    std::vector<P<IURI>> uris;
    {
        const std::lock_guard lock(m_devicesLock);
        const std::string wanted = lower(scheme.toStdString());
        for (const P<CConnectedDevice>& device : m_connectedDevices) {
            for (std::int32_t i = 0; i < device->getUriCount(); ++i) {
                const P<IURI> uri = device->getUriAt(i);
                if (wanted.empty() || lower(schemeOf(*uri).toStdString()) == wanted) {
                    uris.push_back(uri);
                }
            }
        }
    }
    const P<vanto::IArray> ids = vanto::CArray::create(10);
    std::vector<std::string> seen;
    for (const P<IURI>& uri : uris) {
        try {
            if (const P<vanto::IFileSystemVolume> volume = manager().getVolume(*uri)) {
                const String id = volume->getId();
                // Several URIs can lead to the same volume, so an id is added only when first met.
                if (std::find(seen.begin(), seen.end(), id.toStdString()) == seen.end()) {
                    seen.push_back(id.toStdString());
                    ids->add(id.get());
                }
            }
        } catch (const vanto::CError&) {
            // A URI whose volume is gone has no id.
        }
    }
    return ids->createConstEnum();
}

void CMobileDevicesFileSystem::addVolumeListener(vanto::IFileSystemVolumeListener* listener) {
    const std::lock_guard lock(m_listenersLock);
    m_volumeListeners.add(listener, false);
}

void CMobileDevicesFileSystem::addOwnedVolumeListener(vanto::IFileSystemVolumeListener* listener) {
    const std::lock_guard lock(m_listenersLock);
    m_volumeListeners.add(listener, true);
}

// tellListeners holds the same lock for its whole round, so a thread outside that round knows on
// return that no call to the listener is still running.
void CMobileDevicesFileSystem::removeVolumeListener(vanto::IFileSystemVolumeListener* listener) {
    const std::lock_guard lock(m_listenersLock);
    m_volumeListeners.remove(listener);
}

std::int64_t CMobileDevicesFileSystem::getAvailableSpaceInFolder(const IURI& folder) {
    return isDeviceUri(folder) ? manager().getAvailableSpaceInFolder(folder) : -1;
}

// Gives one URI per device, the preferred one. All names are fetched before the sort, so the
// comparison makes no manager calls and sees one fixed name per root.
P<vanto::IConstEnum> CMobileDevicesFileSystem::getRootUris() {
    std::vector<P<IURI>> roots;
    {
        const std::lock_guard lock(m_devicesLock);
        for (const P<CConnectedDevice>& device : m_connectedDevices) {
            const P<IURI> root = getPreferredUri(*device);
            if (root && !root->isEmpty() &&
                std::find(roots.begin(), roots.end(), root) == roots.end()) {
                roots.push_back(root);
            }
        }
    }
    // Names come from the file objects, without the device lock.
    const auto nameOf = [](const IURI& uri) {
        // The URI's own file name steps in when there is no object, its name is empty or a CError
        // is thrown, so one unreadable device does not spoil the list.
        try {
            if (const P<vanto::IFileObject> object = manager().createFileObject(uri)) {
                const String name = object->getName();
                if (!name.isEmpty()) {
                    return name;
                }
            }
        } catch (const vanto::CError&) {
        }
        return uri.getFileName();
    };
    std::vector<std::pair<P<IURI>, String>> named;
    for (const P<IURI>& root : roots) {
        named.emplace_back(root, root->isEmpty() ? String("") : nameOf(*root));
    }
    // Puts file URIs ahead of the rest and orders each group by name. The sort is stable, so roots
    // whose names compare equal keep the order of the device list.
    std::stable_sort(named.begin(), named.end(), [](const auto& a, const auto& b) {
        const bool aEmpty = a.first->isEmpty();
        const bool bEmpty = b.first->isEmpty();
        if (aEmpty != bEmpty) {
            return aEmpty;
        }
        const bool aFile = a.first->isScheme(String("file"));
        const bool bFile = b.first->isScheme(String("file"));
        if (aFile != bFile) {
            return aFile;
        }
        return vanto::CNumericBasedStringComparer::instance().compare(a.second, b.second) < 0;
    });
    const P<vanto::IArray> list = vanto::CArray::create(10);
    for (const auto& [root, name] : named) {
        list->add(root.get());
    }
    return list->createConstEnum();
}

P<vanto::IConstEnum> CMobileDevicesFileSystem::getPathUris(const IURI& uri) {
    return isDeviceUri(uri) ? manager().getPathUris(uri) : nullptr;
}

P<vanto::IFileObjectCursor> CMobileDevicesFileSystem::createFolderContentsCursor(
    const IURI& folder, const String& filter) {
    return isDeviceUri(folder) ? manager().createFolderContentsCursor(folder, filter) : nullptr;
}

P<vanto::IFileObjectCursor> CMobileDevicesFileSystem::createFolderContentsCursor(
    const IURI& folder) {
    return isDeviceUri(folder) ? manager().createFolderContentsCursor(folder) : nullptr;
}

bool CMobileDevicesFileSystem::isVirtualUri(const IURI& uri) {
    return manager().isVirtualUri(uri);
}

P<vanto::IFileObject> CMobileDevicesFileSystem::createFileObject(const IURI& uri) {
    return isDeviceUri(uri) ? manager().createFileObject(uri) : nullptr;
}

P<IURI> CMobileDevicesFileSystem::getIconUri() {
    return vanto::globalObject<vanto::IIconFactory>()->getStockIconUri(kStockDevicesIcon);
}

P<vanto::IStreamFactory> CMobileDevicesFileSystem::createStreamFactory(const IURI& uri) {
    return isDeviceUri(uri) ? manager().createStreamFactory(uri) : nullptr;
}

P<vanto::IFileInformation> CMobileDevicesFileSystem::getFileInformation(const IURI& uri) {
    return isDeviceUri(uri) ? manager().getFileInformation(uri) : nullptr;
}

// One end on a device is enough, so copies to, from and between devices go through.
void CMobileDevicesFileSystem::copyFile(const IURI& source, const IURI& destination, bool overwrite,
                                        vanto::ICopyFileProgessListener* listener) {
    if (isDeviceUri(source) || isDeviceUri(destination)) {
        manager().copyFile(source, destination, overwrite, listener);
    }
}

// False covers two cases: the URI is on no connected device, or the manager answered false. The
// folder operations below work the same way.
bool CMobileDevicesFileSystem::deleteFile(const IURI& uri, bool undoable) {
    return isDeviceUri(uri) && manager().deleteFile(uri, undoable);
}

bool CMobileDevicesFileSystem::deleteFolder(const IURI& uri, bool undoable) {
    return isDeviceUri(uri) && manager().deleteFolder(uri, undoable);
}

bool CMobileDevicesFileSystem::deleteNonEmptyFolder(const IURI& uri, bool undoable) {
    return isDeviceUri(uri) && manager().deleteNonEmptyFolder(uri, undoable);
}

bool CMobileDevicesFileSystem::createFolder(const IURI& uri, bool strict) {
    return isDeviceUri(uri) && manager().createFolder(uri, strict);
}

// Tries the two portable-device managers separately, so the lack of one does not rule out the
// other, and goes on to build the file system even with neither. Exceptions of types not named
// here reach the caller.
P<IMobileDevicesFileSystem> createMobileDevicesFileSystem(std::int32_t options) {
    bool wmdAvailable = false;
    try {
        wmdAvailable = vanto::filesystem::wmd::win32::getWMDFileSystem() != nullptr;
    } catch (const vanto::CError&) {
        wmdAvailable = false;
    }
    P<vanto::imaging::IImaging> imaging;
    if (vanto::imaging::win32::isPortableDeviceSupportAvailable()) {
        try {
            imaging = vanto::imaging::getImaging();
        } catch (const vanto::imaging::CImagingError&) {
            imaging = nullptr;
        }
    }
    return vanto::newObject<CMobileDevicesFileSystem>(
        MediaDetectionLib::createMediaDetector(options), wmdAvailable, imaging);
}

}  // namespace MobileDeviceFileSystemLib
