#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vanto/core/FrailArray.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/Object.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/filesystem/wmd/win32/WMDInterfaces.h"
#include "vanto/filesystem/wmd/win32/WMDevice.h"
#include "vanto/imaging/win32/DeviceBackend.h"

namespace vanto::filesystem::wmd::win32 {

class CWMDStreamFactory;

// Passes the device backend's arrivals and removals on to a handler as notification messages
// (0 device arrival, 1 device removal, 2 media arrival, 3 media removal). The handler is not
// held; detach returns once no call to it runs.
class CWMDMNotification : public CObject, public imaging::win32::IDeviceEventSink {
public:
    explicit CWMDMNotification(IWMDMNotificationHandler* handler) : m_handler(handler) {}

    // Always kResultOk; empty names and unknown types are ignored.
    std::int32_t WMDMMessage(std::uint32_t messageType, const String& canonicalName);
    void detach();

    void onDeviceArrived(const std::string& id) override;
    void onDeviceRemoved(const std::string& id) override;

private:
    std::mutex m_mutex;
    IWMDMNotificationHandler* m_handler;
};

// The file system of "wmd" URIs: files and folders on portable devices, found by the device's
// id (its canonical name) in the URI's fragment and the path of names. One per process
// (getWMDFileSystem); every device object, file object, cursor and stream it hands out keeps
// it alive.
//
// Devices that are only a storage volume of another device (ids with "STORAGE" and "VOLUME" or
// "RemovableMedia", or a drive-letter name) are held apart and hidden by default: left out of
// counts, volume ids and roots, and their arrival is not announced; they are still found by
// id. The device lists follow the backend's notices, which come on its own thread; the lists
// are locked, and listeners are told outside that lock, each call under the listeners' lock,
// so that removing a listener waits for a call to it that runs.
//
// Questions answer null, false or -1 for URIs that are not "wmd", relative, without device or
// path, or of a device that is gone; copyFile, createFolder and the streams raise. Thread-safe.
class CWMDFileSystem : public CObject, public IWMDFileSystem, public IWMDMNotificationHandler {
public:
    // Lists the connected devices and registers the stream factory of "wmd" URIs with the
    // process's stream manager. It is not registered with the file-system manager: the
    // process's instance (getWMDFileSystem) is.
    explicit CWMDFileSystem(const P<imaging::win32::IDeviceBackend>& backend);
    ~CWMDFileSystem() override;

    CWMDFileSystem(const CWMDFileSystem&) = delete;
    CWMDFileSystem& operator=(const CWMDFileSystem&) = delete;

    // IWMDFileSystem
    std::int32_t getDeviceCount() override;
    P<IWMDevice> getDevice(const String& id) override;
    P<IWMDevice> getDeviceAt(std::int32_t index) override;
    bool isHidingVolumeDevices() override;
    void setHidingVolumeDevices(bool hide) override;

    // IFileSystem
    bool isUriSupported(const IURI& uri) override;
    bool isVolumeId(const String& id) override;
    P<IFileSystemVolume> getVolume(const IURI& uri) override;
    P<IFileSystemVolume> getVolumeById(const String& id) override;
    P<IConstEnum> getVolumeIds(const String& scheme) override;
    void addVolumeListener(IFileSystemVolumeListener* listener) override;
    void addOwnedVolumeListener(IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(IFileSystemVolumeListener* listener) override;
    std::int64_t getAvailableSpaceInFolder(const IURI& folder) override;
    P<IConstEnum> getRootUris() override;
    P<IConstEnum> getPathUris(const IURI&) override { return nullptr; }
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder,
                                                    const String& filter) override;
    P<IFileObjectCursor> createFolderContentsCursor(const IURI& folder) override;
    bool isVirtualUri(const IURI&) override { return false; }
    P<IFileObject> createFileObject(const IURI& uri) override;
    P<IURI> getIconUri() override;
    P<IStreamFactory> createStreamFactory(const IURI& uri) override;
    // CMethodNotImplementedError naming "CWMDFileSystem::getFileInformation".
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    // Copies a file onto a device, or off a device into a local file. A file that exists at
    // the target is replaced only when overwrite is set, and only once the new one is
    // complete. A failure raises CWMDError, a copy the listener stopped CCopyCancelledError;
    // neither leaves anything new behind.
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    // An existing folder answers false, or raises CWMDError "The folder does already exist."
    // when strict.
    bool createFolder(const IURI& uri, bool strict) override;

    // IWMDMNotificationHandler
    void onDeviceArrival(const String& name) override;
    void onDeviceRemoval(const String& name) override;
    void onMediaArrival(const String&) override {}
    void onMediaRemoval(const String&) override {}

    // A new device object for the id when it is listed (hidden ones too); null otherwise.
    virtual P<CWMDevice> findDevice(const String& id);
    // Whether the device is only a storage volume of another device.
    bool isStorageVolumeDevice(const P<imaging::win32::IDeviceConnection>& device,
                               const std::string& id);

private:
    // The device of a usable URI (scheme "wmd", absolute, with device id and path); null
    // otherwise.
    P<CWMDevice> deviceOfUri(const IURI& uri);
    void initDeviceList();
    String deviceNameOf(const std::string& id);
    std::vector<std::string> visibleIds();
    void tellListeners(bool added, const P<IURI>& root);
    // copyFile from a device file to a local one.
    void copyOffDevice(const IURI& source, const IURI& destination, bool overwrite,
                       ICopyFileProgessListener* listener);

    P<CWMDeviceManager> m_deviceManager;
    P<CWMDStreamFactory> m_streamFactory;
    P<IStreamManager> m_streamManager;
    P<CWMDMNotification> m_notificationSink;
    std::mutex m_devicesMutex;
    std::vector<std::string> m_devices;
    std::vector<std::string> m_volumeDevices;
    // The names of listed devices, read when they were found.
    std::map<std::string, String> m_deviceNames;
    // What the lookups of each connected device found, kept while it stays connected.
    std::map<std::string, std::shared_ptr<CWMDKnownPaths>> m_knownPaths;
    bool m_hideVolumeDevices = true;
    // Recursive: a listener may remove itself while it is told.
    std::recursive_mutex m_listenersMutex;
    TFrailArray<IFileSystemVolumeListener> m_volumeListeners;
};

// The process's file system of "wmd" URIs over the shared device backend, registered with the
// file-system manager on first use; errors of its making reach the caller and nothing is kept.
P<IWMDFileSystem>& getWMDFileSystem();

}  // namespace vanto::filesystem::wmd::win32

namespace vanto {
template <>
struct TGlobalObjectCreator<filesystem::wmd::win32::IWMDFileSystem> {
    static void create(P<filesystem::wmd::win32::IWMDFileSystem>& out);
};
}  // namespace vanto
