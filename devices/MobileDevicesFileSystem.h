#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "devices/MediaDetection.h"
#include "vanto/core/FrailArray.h"
#include "vanto/core/Object.h"
#include "vanto/data/FileSystem.h"
#include "vanto/imaging/Imaging.h"

namespace MobileDeviceFileSystemLib {

// Every connected phone, player or removable medium as one file system, whichever way the
// system reaches it ("wpd", "wmd" or a local drive): a list of connected devices, each with
// all the URIs it is known by, and the file-system operations on their URIs handed on to the
// process's file-system manager.
class IMobileDevicesFileSystem : public virtual vanto::IFileSystem {
public:
    // The kinds of URI, by scheme (case ignored).
    enum URI_SCHEMES : std::int32_t {
        URI_SCHEME_FILE = 0,   // no scheme, or one beginning with "file" or "shellid"
        URI_SCHEME_WPD = 1,    // beginning with "wpd"
        URI_SCHEME_WMD = 2,    // beginning with "wmd"
        URI_SCHEME_OTHER = 3,  // any other
    };

    // The serial of the device that holds the URI (also inside one of its folders); null when
    // none does.
    virtual vanto::String getSerialNumberOfUri(const vanto::IURI& uri) = 0;
    // The root URI of the first device with the serial (case counts); null when none.
    virtual vanto::P<vanto::IURI> getUriOfSerialNumber(const vanto::String& serial) = 0;
    virtual bool isDetectionPending() = 0;
    // Whether both portable-device managers could be had.
    virtual bool areDeviceManagersAvailable() = 0;
    // Takes the first min(count, 4) kinds as the new order of preference of root URIs;
    // returns how many it took.
    virtual std::int32_t setUriSchemePriority(const URI_SCHEMES* priority, std::int32_t count) = 0;
};

// One connected device: the URIs it is known by, in the order they came, and the serial the
// media detector gave it.
class CConnectedDevice : public vanto::CObject {
public:
    // The first URI is kept as it is (not copied).
    CConnectedDevice(const vanto::P<vanto::IURI>& uri, const vanto::String& serialNumber);
    ~CConnectedDevice() override;

    // Appends a copy; an empty URI is not added.
    virtual void addUri(const vanto::IURI& uri);
    // The first URI with the same text (case counts); -1 for none or an empty URI.
    virtual std::int32_t indexOfUri(const vanto::IURI& uri);
    virtual std::int32_t getUriCount();
    virtual bool removeUriAt(std::int32_t index);
    // Null out of range.
    virtual vanto::P<vanto::IURI> getUriAt(std::int32_t index);
    virtual vanto::String getSerialNumber();

private:
    std::vector<vanto::P<vanto::IURI>> m_uris;
    vanto::String m_serialNumber;
};

// The mobile-devices file system (see IMobileDevicesFileSystem). It is the one listener of its
// media detector, which calls it on the detector's worker threads; the device list and the
// listener list each have their own lock, never held together: a change is made under the
// first, then the listeners are told under the second, last listener first. Forwarded
// operations hold the device lock only to decide whether the URI is a device's.
class CMobileDevicesFileSystem : public vanto::CObject,
                                 public IMobileDevicesFileSystem,
                                 public MediaDetectionLib::IMediaDetectorVolumeListener {
public:
    // Becomes the detector's listener (AutoPlay not suppressed). wpdImaging may be null; its
    // switch is set while this file system lives.
    CMobileDevicesFileSystem(const vanto::P<MediaDetectionLib::IMediaDetector>& detector,
                             bool wmdAvailable,
                             const vanto::P<vanto::imaging::IImaging>& wpdImaging);
    ~CMobileDevicesFileSystem() override;

    CMobileDevicesFileSystem(const CMobileDevicesFileSystem&) = delete;
    CMobileDevicesFileSystem& operator=(const CMobileDevicesFileSystem&) = delete;

    // IMobileDevicesFileSystem
    vanto::String getSerialNumberOfUri(const vanto::IURI& uri) override;
    vanto::P<vanto::IURI> getUriOfSerialNumber(const vanto::String& serial) override;
    bool isDetectionPending() override;
    bool areDeviceManagersAvailable() override;
    std::int32_t setUriSchemePriority(const URI_SCHEMES* priority, std::int32_t count) override;

    // IMediaDetectorVolumeListener
    void onMediaAdded(const vanto::IURI& uri, const vanto::String& name,
                      const vanto::String& serial, bool newlyInserted) override;
    void onMediaRemoved(const vanto::IURI& uri) override;
    bool isDeviceIgnored(const vanto::String&) override { return false; }
    void onAlternativeMediaUriDetected(const vanto::IURI& knownUri, const vanto::IURI& uri,
                                       const vanto::String& serial) override;

    // IFileSystem
    bool isUriSupported(const vanto::IURI& uri) override;
    bool isVolumeId(const vanto::String& id) override;
    vanto::P<vanto::IFileSystemVolume> getVolume(const vanto::IURI& uri) override;
    vanto::P<vanto::IFileSystemVolume> getVolumeById(const vanto::String& id) override;
    vanto::P<vanto::IConstEnum> getVolumeIds(const vanto::String& scheme) override;
    void addVolumeListener(vanto::IFileSystemVolumeListener* listener) override;
    void addOwnedVolumeListener(vanto::IFileSystemVolumeListener* listener) override;
    void removeVolumeListener(vanto::IFileSystemVolumeListener* listener) override;
    std::int64_t getAvailableSpaceInFolder(const vanto::IURI& folder) override;
    vanto::P<vanto::IConstEnum> getRootUris() override;
    vanto::P<vanto::IConstEnum> getPathUris(const vanto::IURI& uri) override;
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(
        const vanto::IURI& folder, const vanto::String& filter) override;
    vanto::P<vanto::IFileObjectCursor> createFolderContentsCursor(
        const vanto::IURI& folder) override;
    bool isVirtualUri(const vanto::IURI& uri) override;
    vanto::P<vanto::IFileObject> createFileObject(const vanto::IURI& uri) override;
    vanto::P<vanto::IURI> getIconUri() override;
    vanto::P<vanto::IStreamFactory> createStreamFactory(const vanto::IURI& uri) override;
    vanto::P<vanto::IFileInformation> getFileInformation(const vanto::IURI& uri) override;
    // Handed on when the source or the target is a device's; else nothing happens.
    void copyFile(const vanto::IURI& source, const vanto::IURI& destination, bool overwrite,
                  vanto::ICopyFileProgessListener* listener) override;
    bool deleteFile(const vanto::IURI& uri, bool undoable) override;
    bool deleteFolder(const vanto::IURI& uri, bool undoable) override;
    bool deleteNonEmptyFolder(const vanto::IURI& uri, bool undoable) override;
    bool createFolder(const vanto::IURI& uri, bool strict) override;

    // The kind of a scheme text.
    static URI_SCHEMES uriSchemeOf(const vanto::String& scheme);
    // Whether the URI is one of a device's or lies inside one.
    bool isDeviceUri(const vanto::IURI& uri);

private:
    struct Position {
        std::int32_t deviceIndex = -1;
        std::int32_t uriIndex = -1;
        bool isValid() const { return deviceIndex >= 0 && uriIndex >= 0; }
    };
    // Device lock held.
    Position findDevicePosition(const vanto::IURI& uri, bool insideAllowed);
    vanto::P<vanto::IURI> getPreferredUri(CConnectedDevice& device);
    void tellListeners(bool added, const vanto::IURI& uri);

    vanto::P<MediaDetectionLib::IMediaDetector> m_mediaDetector;
    std::mutex m_devicesLock;
    std::vector<vanto::P<CConnectedDevice>> m_connectedDevices;
    std::recursive_mutex m_listenersLock;
    vanto::TFrailArray<vanto::IFileSystemVolumeListener> m_volumeListeners;
    URI_SCHEMES m_uriSchemePriority[4] = {URI_SCHEME_FILE, URI_SCHEME_WPD, URI_SCHEME_WMD,
                                          URI_SCHEME_OTHER};
    bool m_wmdAvailable = false;
    vanto::P<vanto::imaging::IImaging> m_wpdImaging;
    bool m_previousImagingSwitch = false;
};

// A new mobile-devices file system with a media detector of its own (options: the detector's
// option bits).
vanto::P<IMobileDevicesFileSystem> createMobileDevicesFileSystem(std::int32_t options);

}  // namespace MobileDeviceFileSystemLib
