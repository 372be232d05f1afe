/*
 * Serves "wmd" URIs as a file system over portable devices and copies files onto, off and between
 * them. A call on a URI takes the device id from the fragment, has findDevice look it up in the
 * device lists, and hands the URI's path to a newly made device object that does the work. Backend
 * notices run through the notification sink into onDeviceArrival and onDeviceRemoval, which change
 * the lists and then tell the volume listeners. The lists, names and known paths share one
 * non-recursive mutex, which is let go before a device or a listener is called.
 */
#include "vanto/filesystem/wmd/win32/WMDFileSystem.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "vanto/core/Array.h"
#include "vanto/core/Icon.h"
#include "vanto/core/URI.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/filesystem/wmd/win32/WMDError.h"
#include "vanto/filesystem/wmd/win32/WMDFileObjects.h"
#include "vanto/filesystem/wmd/win32/WMDStreams.h"
#include "vanto/filesystem/wmd/win32/WMDTypes.h"
#include "vanto/imaging/win32/SharedDeviceBackend.h"
#include "vanto/win32/ScratchFiles.h"

namespace vanto::filesystem::wmd::win32 {

using imaging::win32::IDeviceConnection;

namespace {

// The icon factory's stock icon of the file system.
constexpr std::int32_t kStockFileSystemIcon = 4;
// The block size of copies through streams.
constexpr std::int32_t kCopyBlock = 65536;

// getVolumeIds puts this in front of a device id, and isVolumeId and getVolumeById cut it off by
// its length: id "abc" becomes "wmdfs:abc" and back. Those two test for the same text as a
// literal, so a change here must be made there too.
const String kVolumePrefix("wmdfs:");

bool isWmd(const IURI& uri) {
    return !uri.isEmpty() && uri.isScheme(String("wmd"));
}

// Strips slashes of both kinds from the ends only; text of nothing but slashes gives an empty
// string.
std::string trimSlashes(const std::string& text) {
    const auto begin = text.find_first_not_of("\\/");
    if (begin == std::string::npos) {
        return {};
    }
    // For "/E:/" the first other character is at 1 and the last at 2, so the length is 2 - 1 + 1 =
    // 2 and the result "E:".
    return text.substr(begin, text.find_last_not_of("\\/") - begin + 1);
}

// Looks only at the length and the colon: "E:\" passes, "Card" and "E:/DCIM" do not.
bool isDriveLetterName(const std::string& name) {
    const std::string trimmed = trimSlashes(name);
    return trimmed.size() == 2 && trimmed[1] == ':';
}

// Being noreturn, it lets callers use a pointer straight after the null check that calls this.
[[noreturn]] void copyError(const char* message) {
    throw CWMDError(String(message), String("CWMDFileSystem::copyFile"));
}

// A local file that goes with its owner.
struct TemporaryFile {
    std::string path;
    int fd = -1;
    TemporaryFile() {
        vanto::win32::ScratchFile made = vanto::win32::makeScratchFile("tw_wmd_copy_");
        fd = made.fd;
        path = std::move(made.path);
    }
    // A negative descriptor means no file was made, so there is nothing to close or unlink.
    ~TemporaryFile() {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(path.c_str());
        }
    }
    // A copy would close the same descriptor and delete the same file a second time.
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
};

}  // namespace

// A relative part that begins with "/" is not resolved: the URI of path alone is returned, just as
// for an empty relative part.
P<IURI> buildWmdUri(const String& deviceId, const String& path, const String& relative) {
    if (deviceId.isEmpty() || path.isEmpty()) {
        return nullptr;
    }
    P<IURI> uri;
    newURIFromParts(uri, String("wmd"), path, String(""), String(null), String(null), String(null),
                    deviceId);
    if (!relative.isEmpty() && !relative.toStdString().starts_with("/")) {
        P<IURI> part;
        // When a reference is resolved against a base, the fragment comes from the reference. The
        // part therefore carries the device id as well, or the result would name no device.
        newURIFromParts(part, String(null), relative, String(null), String(null), String(null),
                        String(null), deviceId);
        P<IURI> resolved;
        return newURIWithBase(resolved, *uri, *part);
    }
    return uri;
}

P<IURI> deviceRootUri(const String& deviceId) {
    return buildWmdUri(deviceId, String("/"), String(null));
}

String deviceIdOfUri(const IURI& uri) {
    return uri.hasFragment() ? uri.getFragment() : String("");
}

// "//Card/a.jpg" gives "Card/a.jpg", while "/Card/a.jpg" stays as it is. A path of just "//" comes
// out empty, which deviceOfUri and copyFile refuse.
String devicePathOfUri(const IURI& uri) {
    const String path = uri.getPath();
    if (path.toStdString().starts_with("//")) {
        return path.substring(2, path.getLength());
    }
    return path;
}

std::int32_t CWMDMNotification::WMDMMessage(std::uint32_t messageType,
                                            const String& canonicalName) {
    // Held across the handler call, which is what makes detach wait for a running notification.
    // The mutex is not recursive, so a handler must not call detach or send another message from
    // inside one.
    const std::lock_guard lock(m_mutex);
    if (!m_handler || canonicalName.isEmpty()) {
        return kResultOk;
    }
    switch (messageType) {
        case 0:
            m_handler->onDeviceArrival(canonicalName);
            break;
        case 1:
            m_handler->onDeviceRemoval(canonicalName);
            break;
        case 2:
            m_handler->onMediaArrival(canonicalName);
            break;
        case 3:
            m_handler->onMediaRemoval(canonicalName);
            break;
        default:
            break;
    }
    return kResultOk;
}

// Later messages find no handler and return kResultOk, so the sink may outlive the file system it
// reported to.
void CWMDMNotification::detach() {
    const std::lock_guard lock(m_mutex);
    m_handler = nullptr;
}

void CWMDMNotification::onDeviceArrived(const std::string& id) {
    WMDMMessage(0, String::fromUTF8Bytes(id));
}

void CWMDMNotification::onDeviceRemoved(const std::string& id) {
    WMDMMessage(1, String::fromUTF8Bytes(id));
}

// The connected devices are listed before the sink starts watching. The other way round, a device
// arriving during the listing could be entered twice, since neither initDeviceList nor
// onDeviceArrival looks for an id that is already there.
CWMDFileSystem::CWMDFileSystem(const P<imaging::win32::IDeviceBackend>& backend)
    : m_deviceManager(newObject<CWMDeviceManager>(backend)) {
    initDeviceList();
    m_notificationSink = newObject<CWMDMNotification>(this);
    backend->watch(m_notificationSink.get());
    m_streamManager = getStreamManager();
    m_streamFactory = newObject<CWMDStreamFactory>(this);
    m_streamManager->addStreamFactory(m_streamFactory);
}

// Takes down the ways in before the state they reach: first the stream factory, then the backend's
// notices. The lists are cleared last, when no notification can touch them any more.
CWMDFileSystem::~CWMDFileSystem() {
    m_streamManager->removeStreamFactory(m_streamFactory);
    m_deviceManager->getBackend()->unwatch(m_notificationSink.get());
    // Unwatching comes first so that the backend is told to drop its bare pointer to the sink;
    // detach then waits for a notification that may still be running in this object.
    m_notificationSink->detach();
    const std::lock_guard lock(m_devicesMutex);
    m_devices.clear();
    m_volumeDevices.clear();
}

// Takes the first name that is not empty, in the order friendly name, description, manufacturer:
// with no friendly name and the description "Camera", the answer is "Camera". A CError while
// reading the facts gives an empty name, so a device that cannot describe itself is still listed.
String CWMDFileSystem::deviceNameOf(const std::string& id) {
    try {
        const imaging::win32::DeviceFacts facts = m_deviceManager->getBackend()->getDeviceFacts(id);
        for (const std::string* name :
             {&facts.friendlyName, &facts.description, &facts.manufacturer}) {
            if (!name->empty()) {
                return String::fromUTF8Bytes(*name);
            }
        }
    } catch (const CError&) {
    }
    return String("");
}

// Tries the id first, which needs no talk with the device, and only then opens a probe to look at
// names. Callers must not hold m_devicesMutex, as the probe may be slow.
bool CWMDFileSystem::isStorageVolumeDevice(const P<IDeviceConnection>& device,
                                           const std::string& id) {
    if (!device || id.empty()) {
        return false;
    }
    // The match is case-sensitive and needs both parts: an id with "STORAGE" but neither "VOLUME"
    // nor "RemovableMedia" goes on to the name checks.
    if (id.find("STORAGE") != std::string::npos &&
        (id.find("VOLUME") != std::string::npos ||
         id.find("RemovableMedia") != std::string::npos)) {
        return true;
    }
    try {
        // The probe is dropped on return and is given no shared known paths, so nothing is entered
        // in m_knownPaths for a device that is not listed yet.
        const P<CWMDevice> probe =
            newObject<CWMDevice>(this, device, String::fromUTF8Bytes(id), deviceNameOf(id));
        if (isDriveLetterName(probe->getName().toStdString())) {
            return true;
        }
        const auto storages = probe->childrenOf("DEVICE");
        // A single storage called "E:" marks a volume; a device with two storages, "E:" and "F:",
        // counts as an ordinary one.
        return storages.size() == 1 && isDriveLetterName(storages.front().first);
    } catch (const CError&) {
        // A device that cannot be examined is treated as ordinary and so stays visible.
        return false;
    }
}

void CWMDFileSystem::initDeviceList() {
    for (const std::string& id : m_deviceManager->getDeviceIds()) {
        const P<IDeviceConnection> device = m_deviceManager->getDeviceFromCanonicalName(id);
        if (!device || id.empty()) {
            continue;
        }
        const bool volume = isStorageVolumeDevice(device, id);
        const String name = deviceNameOf(id);
        // Taken for each entry, after the device has been questioned, so that the lock covers the
        // list changes alone.
        const std::lock_guard lock(m_devicesMutex);
        (volume ? m_volumeDevices : m_devices).push_back(id);
        m_deviceNames[id] = name;
    }
}

// Returns a copy, so callers can build URIs and ids without the lock. A device in it may be gone
// by the time it is looked up, and findDevice then answers null.
std::vector<std::string> CWMDFileSystem::visibleIds() {
    const std::lock_guard lock(m_devicesMutex);
    std::vector<std::string> ids = m_devices;
    if (!m_hideVolumeDevices) {
        ids.insert(ids.end(), m_volumeDevices.begin(), m_volumeDevices.end());
    }
    return ids;
}

// Works in two steps: under the lock it checks that the id is listed and picks up the name and
// known paths, then without the lock it connects and builds the device object. Each call makes a
// new object, so state such as the last transfer result is not shared between callers.
P<CWMDevice> CWMDFileSystem::findDevice(const String& id) {
    const std::string text = id.toStdString();
    String name;
    std::shared_ptr<CWMDKnownPaths> known;
    {
        const std::lock_guard lock(m_devicesMutex);
        // Ids are compared exactly, byte for byte, in both lists; hiding volume devices plays no
        // part here.
        if (std::find(m_devices.begin(), m_devices.end(), text) == m_devices.end() &&
            std::find(m_volumeDevices.begin(), m_volumeDevices.end(), text) ==
                m_volumeDevices.end()) {
            return nullptr;
        }
        name = m_deviceNames[text];
        // Device objects for one id share this entry until an arrival or removal erases it. Those
        // still holding the old one keep it alive through the shared pointer, while later lookups
        // start with an empty one.
        std::shared_ptr<CWMDKnownPaths>& slot = m_knownPaths[text];
        if (!slot) {
            slot = std::make_shared<CWMDKnownPaths>();
        }
        known = slot;
    }
    const P<IDeviceConnection> device = m_deviceManager->getDeviceFromCanonicalName(text);
    if (!device) {
        return nullptr;
    }
    try {
        // Only CWMDError is turned into null; other errors from building the object reach the
        // caller.
        return newObject<CWMDevice>(this, device, id, name, known);
    } catch (const CWMDError&) {
        return nullptr;
    }
}

// The root path "/" counts as a path and passes; an empty one is refused, unlike in getVolume,
// which needs only the device id.
P<CWMDevice> CWMDFileSystem::deviceOfUri(const IURI& uri) {
    if (!isWmd(uri) || uri.isRelative() || deviceIdOfUri(uri).isEmpty() ||
        devicePathOfUri(uri).isEmpty()) {
        return nullptr;
    }
    return findDevice(deviceIdOfUri(uri));
}

std::int32_t CWMDFileSystem::getDeviceCount() {
    const std::lock_guard lock(m_devicesMutex);
    return static_cast<std::int32_t>(m_devices.size() +
                                     (m_hideVolumeDevices ? 0 : m_volumeDevices.size()));
}

P<IWMDevice> CWMDFileSystem::getDevice(const String& id) {
    return findDevice(id);
}

// The index runs through the ordinary devices and on into the volume devices. With two ordinary
// devices and one volume device, index 2 gives 2 - 2 = 0, the first volume device, even while
// getDeviceCount answers 2 because volumes are hidden.
P<IWMDevice> CWMDFileSystem::getDeviceAt(std::int32_t index) {
    std::string id;
    {
        // The scope ends before findDevice is called, which locks the same non-recursive mutex.
        const std::lock_guard lock(m_devicesMutex);
        const auto count = static_cast<std::int32_t>(m_devices.size());
        if (index < 0) {
            return nullptr;
        }
        if (index < count) {
            id = m_devices[static_cast<std::size_t>(index)];
        } else if (static_cast<std::size_t>(index - count) < m_volumeDevices.size()) {
            id = m_volumeDevices[static_cast<std::size_t>(index - count)];
        }
    }
    // An index past both lists has left the id empty and gives null.
    return id.empty() ? nullptr : findDevice(String::fromUTF8Bytes(id));
}

bool CWMDFileSystem::isHidingVolumeDevices() {
    const std::lock_guard lock(m_devicesMutex);
    return m_hideVolumeDevices;
}

void CWMDFileSystem::setHidingVolumeDevices(bool hide) {
    const std::lock_guard lock(m_devicesMutex);
    m_hideVolumeDevices = hide;
}

bool CWMDFileSystem::isUriSupported(const IURI& uri) {
    return isWmd(uri);
}

// True only while the device is listed and can be opened, so the same id may turn false after a
// removal.
bool CWMDFileSystem::isVolumeId(const String& id) {
    return id.toStdString().starts_with("wmdfs:") &&
           findDevice(id.substring(kVolumePrefix.getLength(), id.getLength())) != nullptr;
}

P<IFileSystemVolume> CWMDFileSystem::getVolume(const IURI& uri) {
    if (!isWmd(uri) || uri.isRelative() || deviceIdOfUri(uri).isEmpty()) {
        return nullptr;
    }
    const P<CWMDevice> device = findDevice(deviceIdOfUri(uri));
    return device ? newObject<CWMDFileSystemVolume>(P<IWMDevice>(device.get())) : nullptr;
}

// Takes the id with or without the prefix: "wmdfs:abc" and "abc" find the same device.
P<IFileSystemVolume> CWMDFileSystem::getVolumeById(const String& id) {
    const String deviceId = id.toStdString().starts_with("wmdfs:")
                                ? id.substring(kVolumePrefix.getLength(), id.getLength())
                                : id;
    const P<CWMDevice> device = findDevice(deviceId);
    return device ? newObject<CWMDFileSystemVolume>(P<IWMDevice>(device.get())) : nullptr;
}

// An empty scheme asks for the ids of any scheme. A scheme other than "wmd" gets an empty
// enumeration, not null.
P<IConstEnum> CWMDFileSystem::getVolumeIds(const String& scheme) {
    const P<IArray> ids = CArray::create(4);
    if (scheme.isEmpty() || scheme == String("wmd")) {
        for (const std::string& id : visibleIds()) {
            ids->add((kVolumePrefix + String::fromUTF8Bytes(id)).get());
        }
    }
    return ids->createConstEnum();
}

void CWMDFileSystem::addVolumeListener(IFileSystemVolumeListener* listener) {
    const std::lock_guard lock(m_listenersMutex);
    m_volumeListeners.add(listener, false);
}

void CWMDFileSystem::addOwnedVolumeListener(IFileSystemVolumeListener* listener) {
    const std::lock_guard lock(m_listenersMutex);
    m_volumeListeners.add(listener, true);
}

void CWMDFileSystem::removeVolumeListener(IFileSystemVolumeListener* listener) {
    const std::lock_guard lock(m_listenersMutex);
    m_volumeListeners.remove(listener);
}

std::int64_t CWMDFileSystem::getAvailableSpaceInFolder(const IURI& folder) {
    if (!isWmd(folder) || folder.isRelative() || deviceIdOfUri(folder).isEmpty()) {
        return -1;
    }
    const P<CWMDevice> device = findDevice(deviceIdOfUri(folder));
    return device ? device->getFreeSpace(devicePathOfUri(folder)) : -1;
}

P<IConstEnum> CWMDFileSystem::getRootUris() {
    const P<IArray> roots = CArray::create(4);
    for (const std::string& id : visibleIds()) {
        roots->add(deviceRootUri(String::fromUTF8Bytes(id)).get());
    }
    return roots->createConstEnum();
}

// Null stands for an unusable URI or a device that is gone; a folder missing on the device raises
// CWMDError from enumStorages instead.
P<IFileObjectCursor> CWMDFileSystem::createFolderContentsCursor(const IURI& folder,
                                                                const String& filter) {
    const P<CWMDevice> device = deviceOfUri(folder);
    return device ? device->enumStorages(devicePathOfUri(folder), filter) : nullptr;
}

P<IFileObjectCursor> CWMDFileSystem::createFolderContentsCursor(const IURI& folder) {
    return createFolderContentsCursor(folder, String(""));
}

P<IFileObject> CWMDFileSystem::createFileObject(const IURI& uri) {
    const P<CWMDevice> device = deviceOfUri(uri);
    return device ? device->createFileObject(devicePathOfUri(uri)) : nullptr;
}

P<IURI> CWMDFileSystem::getIconUri() {
    return globalObject<IIconFactory>()->getStockIconUri(kStockFileSystemIcon);
}

// Gives a new factory at each call, apart from the one registered with the stream manager, and
// does not look at the URI.
P<IStreamFactory> CWMDFileSystem::createStreamFactory(const IURI&) {
    return newObject<CWMDStreamFactory>(this);
}

P<IFileInformation> CWMDFileSystem::getFileInformation(const IURI&) {
    throw CMethodNotImplementedError(String("CWMDFileSystem::getFileInformation"), this);
}

// Chooses among three routes. A "wmd" source with a local target goes to copyOffDevice. For a
// target on a device, a local, "wmd" or "wpd" source is uploaded as a local file, after staging if
// it is not local, and a source of any other scheme is written through an output stream.
void CWMDFileSystem::copyFile(const IURI& source, const IURI& destination, bool overwrite,
                              ICopyFileProgessListener* listener) {
    if (source.isEmpty() || destination.isEmpty() || source.isFolder() || destination.isFolder()) {
        throw CInvalidArgError(String(""), String(""));
    }
    if (!isWmd(destination)) {
        if (isWmd(source) && isLocalFileURI(destination)) {
            copyOffDevice(source, destination, overwrite, listener);
            return;
        }
        throw CMethodNotImplementedError(String("CWMDFileSystem::copyFile"), this);
    }
    if (deviceIdOfUri(destination).isEmpty()) {
        copyError("Missing device id in given target URI.");
    }
    const String path = devicePathOfUri(destination);
    if (path.isEmpty()) {
        copyError("Missing path in given target URI.");
    }
    const P<CWMDevice> device = findDevice(deviceIdOfUri(destination));
    if (!device) {
        copyError("No device with given id.");
    }
    // The device is asked only when overwriting is not allowed.
    if (!overwrite && device->fileExists(path)) {
        throw CWMDError(String("Target file \"%DEST%\" does already exist.")
                            .replaceAll(String("%DEST%"), destination.toString()),
                        String("CWMDFileSystem::copyFile"));
    }
    const bool local = isLocalFileURI(source);
    if (!local && !source.isScheme(String("wmd")) && !source.isScheme(String("wpd"))) {
        // Any other source comes through its stream.
        const P<CWMDFileOutStream> output = newObject<CWMDFileOutStream>(*this, destination, false);
        output->setSourceUri(source);
        bool complete = false;
        try {
            const P<IInStream> input = getStreamManager()->createInStream(source, kShareRead);
            // Starts the transfer before any data is copied, so a device that refuses is reported
            // as such and not as a failed write.
            if (!output->ensureStarted()) {
                copyError("Could not start the transfer to the device.");
            }
            complete = copyStreamWithProgress(*input, *output, listener, kCopyBlock);
            input->close();
            // A copy that was stopped must not be closed as if it were whole; it is aborted below.
            if (complete) {
                output->close();
            }
        } catch (...) {
            // Also reached when closing the output fails, so a transfer that breaks at its very
            // end is aborted too.
            output->abort();
            throw;
        }
        // Stands outside the try block, so that the cancel error does not pass through the catch
        // and abort a second time.
        if (!complete) {
            output->abort();
            throw CCopyCancelledError(source, destination);
        }
        return;
    }
    // Starts as the source itself and is pointed at the staged file further down when the source
    // is not local, so the upload has one form for both.
    P<IURI> localSource(source.clone());
    // Made only for a source that is not local.
    std::optional<TemporaryFile> staging;
    // The listener hears nothing during staging; its progress covers the upload alone.
    if (!local) {
        // A source on a portable device is read off first: the device is busy for the whole of
        // an upload and could not be read during it.
        const TemporaryFile& staged = staging.emplace();
        if (staged.fd < 0) {
            copyError("Could not stage the source file.");
        }
        const P<IInStream> input = getStreamManager()->createInStream(source, kShareRead);
        std::vector<std::uint8_t> block(kCopyBlock);
        for (;;) {
            const std::int32_t got = input->read(block.data(), kCopyBlock);
            if (got <= 0) {
                // A read of nothing counts as the end only when the stream says so. Otherwise a
                // broken read would pass for a shorter file and be uploaded as complete.
                if (input->isEndOfStream()) {
                    break;
                }
                copyError("Could not read the source file.");
            }
            // A short write is a failure too: if 40000 of 65536 bytes fit on a full disk, the copy
            // stops here.
            if (::write(staged.fd, block.data(), static_cast<std::size_t>(got)) != got) {
                copyError("Could not stage the source file.");
            }
        }
        input->close();
        // The bytes went out through plain write calls with no buffer in this process, so the
        // upload can read them by path while the descriptor is still open. The staged file lives
        // until this method returns or throws, hence through the whole upload.
        localSource = uriOfNativePath(String::fromUTF8Bytes(staged.path));
    }
    if (!device->uploadFile(*localSource, path, overwrite, listener)) {
        // The upload answers only true or false; the result kept in the device object tells a stop
        // by the listener from a real failure. The object was made for this call, so the result
        // belongs to this transfer.
        if (device->getLastTransferResult() == kResultUserCancelled) {
            throw CCopyCancelledError(source, destination);
        }
        throw CWMDError(String("Could not copy the file to the device."),
                        String("CWMDFileSystem::copyFile"), device->getLastTransferResult(),
                        __LINE__, __FILE__);
    }
}

// Its errors name copyFile, the method the caller used.
void CWMDFileSystem::copyOffDevice(const IURI& source, const IURI& destination, bool overwrite,
                                   ICopyFileProgessListener* listener) {
    if (deviceIdOfUri(source).isEmpty()) {
        copyError("Missing device id in given source URI.");
    }
    const String path = devicePathOfUri(source);
    if (path.isEmpty()) {
        copyError("Missing path in given source URI.");
    }
    const P<CWMDevice> device = findDevice(deviceIdOfUri(source));
    if (!device) {
        copyError("No device with given id.");
    }
    // The native path serves the two checks that follow; the download itself is given the
    // destination URI.
    const std::string local = nativePathOfURI(destination, false).toStdString();
    if (local.empty()) {
        copyError("Missing path in given target URI.");
    }
    if (!overwrite && ::access(local.c_str(), F_OK) == 0) {
        throw CWMDError(String("Target file \"%DEST%\" does already exist.")
                            .replaceAll(String("%DEST%"), destination.toString()),
                        String("CWMDFileSystem::copyFile"));
    }
    // The device's data goes straight into a new file beside the target, which takes the
    // target's place only once it is complete.
    if (!device->downloadFile(path, destination, listener)) {
        if (device->getLastTransferResult() == kResultUserCancelled) {
            throw CCopyCancelledError(source, destination);
        }
        throw CWMDError(String("Could not copy the file from the device."),
                        String("CWMDFileSystem::copyFile"), device->getLastTransferResult(),
                        __LINE__, __FILE__);
    }
}

// Passes false for recursive, so a folder that holds anything is refused. The undoable flag is not
// used.
bool CWMDFileSystem::deleteFile(const IURI& uri, bool) {
    const P<CWMDevice> device = deviceOfUri(uri);
    return device && device->deleteObject(devicePathOfUri(uri), false);
}

// A file and an empty folder are deleted in the same way, so this does not check that the URI
// names a folder.
bool CWMDFileSystem::deleteFolder(const IURI& uri, bool undoable) {
    return deleteFile(uri, undoable);
}

bool CWMDFileSystem::deleteNonEmptyFolder(const IURI& uri, bool) {
    const P<CWMDevice> device = deviceOfUri(uri);
    return device && device->deleteObject(devicePathOfUri(uri), true);
}

// With strict set, only an existing folder raises; an unusable URI or a missing device still
// answers false.
bool CWMDFileSystem::createFolder(const IURI& uri, bool strict) {
    const P<CWMDevice> device = deviceOfUri(uri);
    if (!device) {
        return false;
    }
    const String path = devicePathOfUri(uri);
    if (device->folderExists(path)) {
        if (strict) {
            throw CWMDError(String("The folder does already exist."),
                            String("CWMDFileSystem::createFolder"));
        }
        return false;
    }
    return device->createFolder(path);
}

// Call it without m_devicesMutex, so that a listener can ask this file system for its devices from
// inside the call. A null root, as built from an empty id, tells nobody.
void CWMDFileSystem::tellListeners(bool added, const P<IURI>& root) {
    if (!root) {
        return;
    }
    const std::lock_guard lock(m_listenersMutex);
    m_volumeListeners.notify([&](IFileSystemVolumeListener& listener) {
        if (added) {
            listener.onVolumeAdded(this, *root);
        } else {
            listener.onVolumeRemoved(this, *root);
        }
    });
}

// The device is examined and named before the lock is taken. One that can no longer be opened is
// neither listed nor announced.
void CWMDFileSystem::onDeviceArrival(const String& name) {
    const std::string id = name.toStdString();
    const P<IDeviceConnection> device = m_deviceManager->getDeviceFromCanonicalName(id);
    if (!device) {
        return;
    }
    const bool volume = isStorageVolumeDevice(device, id);
    const String deviceName = deviceNameOf(id);
    {
        const std::lock_guard lock(m_devicesMutex);
        m_deviceNames[id] = deviceName;
        // A device that comes back may hold other content, so paths known from an earlier
        // connection are dropped.
        m_knownPaths.erase(id);
        if (volume) {
            m_volumeDevices.push_back(id);
            // The hidden volume device is already in its list here and can be found by id; only
            // the announcement is left out.
            if (m_hideVolumeDevices) {
                return;
            }
        } else {
            m_devices.push_back(id);
        }
    }
    tellListeners(true, deviceRootUri(name));
}

// Updates the lists first, so a listener that looks the device up during the call no longer finds
// it.
void CWMDFileSystem::onDeviceRemoval(const String& name) {
    const std::string id = name.toStdString();
    {
        const std::lock_guard lock(m_devicesMutex);
        m_knownPaths.erase(id);
        if (const auto it = std::find(m_devices.begin(), m_devices.end(), id);
            it != m_devices.end()) {
            m_devices.erase(it);
        } else if (const auto volume =
                       std::find(m_volumeDevices.begin(), m_volumeDevices.end(), id);
                   volume != m_volumeDevices.end()) {
            m_volumeDevices.erase(volume);
        }
    }
    tellListeners(false, deviceRootUri(name));
}

P<IWMDFileSystem>& getWMDFileSystem() {
    return globalObject<IWMDFileSystem>();
}

}  // namespace vanto::filesystem::wmd::win32

namespace vanto {

// The slot is filled last: if building or registering the file system throws, out stays as it was.
void TGlobalObjectCreator<filesystem::wmd::win32::IWMDFileSystem>::create(
    P<filesystem::wmd::win32::IWMDFileSystem>& out) {
    const P<filesystem::wmd::win32::CWMDFileSystem> fileSystem =
        newObject<filesystem::wmd::win32::CWMDFileSystem>(imaging::win32::getSharedDeviceBackend());
    getFileSystemManager()->addFileSystem(fileSystem.get());
    out = fileSystem;
}

}  // namespace vanto
