#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "vanto/core/FrailArray.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/data/StreamFactory.h"
#include "vanto/imaging/Imaging.h"
#include "vanto/imaging/win32/DeviceBackend.h"
#include "vanto/imaging/win32/WpdImagingDevice.h"
#include "vanto/win32/MessageWindow.h"
#include "vanto/win32/WindowTimer.h"

namespace vanto::imaging::win32 {

class CWpdStreamFactory;

// The manager of portable devices and the file system of their "wpd" URIs. Every connected
// device is a volume; its objects are named by paths of object ids (the form file objects and
// streams keep) or of display names, with the device id as the URI's fragment.
//
// Devices come from the device backend. Arrivals and removals, which the backend may report
// on any thread, are handled on the thread that made the manager, through its message window;
// with deferred arrival on, an arrival is announced at the first tick of a 250 ms timer once
// it is older than 500 microseconds, and never when the device left before. Devices that the
// system also shows as drives are hidden by default: left out of counts, roots and volume
// ids, and their arrival is not announced.
//
// No operation keeps a device open: each opens its own connection. Names that cannot be path
// segments ("/" or NUL inside, "." or "..", empty) are shown by object id instead, so that a
// path or a copy never leaves its folder. Questions (volumes, file objects, free space,
// deletions) turn device errors into null, -1 or false; listings, new folders and streams
// raise CWpdImagingError.
//
// The lock guards the pending arrivals, the timer and the deferred flag; the device lists are
// used on the manager's thread.
class CImaging : public CObject,
                 public IImaging,
                 public vanto::win32::CMessageWindow::IMessageListener,
                 public vanto::win32::CWindowTimer::ITimerListener {
public:
    // Lists the connected devices (skipping those that cannot be read), registers a stream
    // factory of "wpd" URIs with the process-wide stream manager and starts watching the
    // backend.
    explicit CImaging(const P<IDeviceBackend>& backend);
    ~CImaging() override;

    CImaging(const CImaging&) = delete;
    CImaging& operator=(const CImaging&) = delete;

    // IImaging
    std::int32_t getDeviceCount() override;
    P<IImagingDevice> getDevice(std::int32_t index) override;
    P<IFileObject> findFileObject(const IURI& uri) override;
    void addImagingListener(IImagingEventListener* listener, bool owned) override;
    bool removeImagingListener(IImagingEventListener* listener) override;
    void setDeferredArrival(bool deferred) override;
    bool getUseNameUris() override { return m_useNameUris; }
    void setUseNameUris(bool useNameUris) override { m_useNameUris = useNameUris; }
    P<IURI> toObjectIdUri(const IURI& uri, bool keepInputOnFailure) override;
    P<IURI> toNameUri(const IURI& uri, bool keepIdWithoutName) override;
    bool getHideDriveDevices() override { return m_hideDriveDevices; }
    void setHideDriveDevices(bool hide) override { m_hideDriveDevices = hide; }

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
    // Null for another scheme, a relative URI or an object the device cannot give.
    P<IFileObject> createFileObject(const IURI& uri) override;
    P<IURI> getIconUri() override;
    P<IStreamFactory> createStreamFactory(const IURI& uri) override;
    // CMethodNotImplementedError naming "CImaging::getFileInformation".
    P<IFileInformation> getFileInformation(const IURI& uri) override;
    // Copies a file into a device, replacing the target. A copy that the listener stops or
    // that fails leaves no object at the target; a failure raises on.
    void copyFile(const IURI& source, const IURI& destination, bool overwrite,
                  ICopyFileProgessListener* listener) override;
    bool deleteFile(const IURI& uri, bool undoable) override;
    bool deleteFolder(const IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const IURI& uri, bool undoable) override;
    // The parent must exist; an existing folder gives false, or CWpdImagingError "The folder
    // does already exist." when strict.
    bool createFolder(const IURI& uri, bool strict) override;

    // IMessageListener, ITimerListener
    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void onTimer(vanto::win32::CWindowTimer* timer) override;

    // The device of the id (case ignored), also one connected since the last listing; null
    // when there is none.
    P<CWpdImagingDevice> findDevice(const String& id);
    // A connection to the device of the id; CWpdImagingError with the message when it cannot
    // be opened.
    P<IDeviceConnection> openDevice(const String& deviceId, const char* message);
    // The name an object shows: its original file name, else its name, else its id; the id
    // also for a name that cannot be a path segment and on any error.
    String getObjectDisplayName(const String& objectId, IDeviceConnection& device);

private:
    class CEventSink;

    void addDevice(const P<CWpdImagingDevice>& device);
    bool isDriveDevice(CWpdImagingDevice& device);
    void handleArrival(const std::string& id);
    void handleRemoval(const std::string& id);
    void fireDeviceConnected(const String& id);
    void fireDeviceDisconnected(IImagingDevice& device);
    bool deleteObject(const IURI& uri, bool expectFolder, bool recursive);
    std::vector<P<CWpdImagingDevice>> visibleDevices() const;

    P<IDeviceBackend> m_backend;
    P<vanto::win32::CMessageWindow> m_window;
    P<CEventSink> m_sink;
    // Held so that the factory can be removed also while the process tears its services down.
    P<IStreamManager> m_streamManager;
    P<CWpdStreamFactory> m_streamFactory;
    TFrailArray<IImagingEventListener> m_imagingListeners;
    TFrailArray<IFileSystemVolumeListener> m_volumeListeners;
    std::vector<P<CWpdImagingDevice>> m_portableDevices;
    std::vector<P<CWpdImagingDevice>> m_driveDevices;
    P<IMutex> m_lock;
    P<vanto::win32::CWindowTimer> m_arrivalTimer;
    std::multimap<std::int64_t, String> m_pendingArrivals;
    bool m_deferredArrival = false;
    bool m_useNameUris = false;
    bool m_hideDriveDevices = true;
};

// The process-wide manager over the system's MTP devices, registered with the file-system
// manager; the creator of the accessor getImaging.
P<IImaging> createImagingInstance();
// Whether portable devices can be reached at all: the device library is asked once per
// process, and later calls give the same answer.
bool isPortableDeviceSupportAvailable();

// The object id of an object-id URI: the last segment of its path without a final "/".
String lastPathToken(const IURI& uri);
// Whether a name can stand as one path segment.
bool isSafePathSegment(const String& name);

}  // namespace vanto::imaging::win32
