#pragma once

#include <cstdint>
#include <deque>

#include "vanto/core/Object.h"
#include "vanto/data/FileSystem.h"
#include "vanto/imaging/win32/DeviceBackend.h"
#include "vanto/imaging/win32/Imaging.h"

namespace vanto::imaging::win32 {

// A device as a volume: id and name of the device, no known free space; the serial number
// only for URIs of this device.
class CWpdFileSystemVolume : public CObject, public IFileSystemVolume {
public:
    explicit CWpdFileSystemVolume(const P<IImagingDevice>& device) : m_device(device) {}

    String getId() override { return m_device->getId(); }
    String getName() override { return m_device->getName(); }
    P<IConstEnum> getRootUris() override;
    std::int64_t getFreeSpace() override { return -1; }
    String getDeviceLocation() override { return m_device->getName(); }
    // CWpdImagingError "Not supported URI scheme.", "Invalid URI.", "Unknown WPD device." or
    // "Wrong WPD device." (another device's URI; ids compared ignoring case).
    String getPhysicalSerialNumber(const IURI& uri) override;

private:
    P<IImagingDevice> m_device;
};

// An object on a device, a snapshot of its properties when it was built. Times are 0 and
// the size -1 where the device does not report them. Its name is the device's name with an
// extension from the original file name or the format where the name lacks one; a name that
// cannot be a path segment is replaced by the object id.
class CWpdFileObject : public CObject, public IFileObject {
public:
    // CWpdImagingError "Could not get values of file object" when the device has no such
    // object.
    CWpdFileObject(CImaging& manager, const P<IDeviceConnection>& device, const String& deviceId,
                   const String& objectId, const String& parentPath);

    std::int32_t getType() override { return m_folder ? 1 : 0; }
    bool isFile() override { return !m_folder; }
    bool isFolder() override { return m_folder; }
    bool mightContainFolders() override { return m_folder; }
    bool mightContainNonVirtualItems() override { return m_folder; }
    String getName() override { return m_fileName; }
    std::int64_t getSize() override { return m_size; }
    std::int64_t getAccessTimeMicros() override { return m_authored; }
    std::int64_t getModifiedTimeMicros() override { return m_modified; }
    std::int64_t getCreatedTimeMicros() override { return m_created; }
    void setCreatedTimeMicros(std::int64_t) override;
    std::uint32_t getAttributes() override { return 0; }
    void setAttributes(std::uint32_t) override;
    // The name form when the manager's use-name-URIs flag is on (asked of the device on the
    // first such call).
    P<IURI> getUri() override;
    // Folders: the stock folder icons; files: the icon of the system's file type of the
    // extension, else the stock file icon.
    P<IURI> getIconUri(bool open) override;
    // The description of the system's file type of the extension; null without one.
    String getTypeName() override;

    const String& getObjectId() const { return m_objectId; }
    const P<IURI>& getObjectIdUri() const { return m_uri; }
    const P<IDeviceConnection>& getDevice() const { return m_device; }
    const String& getDeviceId() const { return m_deviceId; }

private:
    P<CImaging> m_manager;
    P<IDeviceConnection> m_device;
    String m_objectId;
    String m_deviceId;
    bool m_folder = false;
    String m_fileName;
    std::int64_t m_size = -1;
    std::int64_t m_authored = 0;
    std::int64_t m_created = 0;
    std::int64_t m_modified = 0;
    P<IURI> m_uri;
    P<IURI> m_nameUri;
};

// The device itself as the root folder.
class CWpdRootFileObject : public CObject, public IFileObject {
public:
    explicit CWpdRootFileObject(const P<IImagingDevice>& device) : m_device(device) {}

    std::int32_t getType() override { return 1; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    bool mightContainFolders() override { return true; }
    bool mightContainNonVirtualItems() override { return true; }
    String getName() override { return m_device->getName(); }
    std::int64_t getSize() override { return -1; }
    std::int64_t getAccessTimeMicros() override { return -1; }
    std::int64_t getModifiedTimeMicros() override { return -1; }
    std::int64_t getCreatedTimeMicros() override { return -1; }
    void setCreatedTimeMicros(std::int64_t) override {}
    std::uint32_t getAttributes() override { return kAttributeReadOnly; }
    void setAttributes(std::uint32_t) override {}
    P<IURI> getUri() override;
    P<IURI> getIconUri(bool) override { return m_device->getIconUri(); }
    String getTypeName() override { return String(null); }

private:
    P<IImagingDevice> m_device;
};

// The children of one folder, all read when the cursor is made.
class CWpdFileObjectCursor : public CObject, public IFileObjectCursor {
public:
    // Lists the children of the folder (its object id, "DEVICE" for the root); raises
    // CWpdImagingError when the device cannot list it.
    CWpdFileObjectCursor(CImaging& manager, const P<IDeviceConnection>& device,
                         const String& deviceId, const String& folderId, const String& folderPath);

    std::int32_t getType() override { return current().getType(); }
    bool isFile() override { return current().isFile(); }
    bool isFolder() override { return current().isFolder(); }
    bool mightContainFolders() override { return current().mightContainFolders(); }
    bool mightContainNonVirtualItems() override { return current().mightContainNonVirtualItems(); }
    String getName() override { return current().getName(); }
    std::int64_t getSize() override { return current().getSize(); }
    std::int64_t getAccessTimeMicros() override { return current().getAccessTimeMicros(); }
    std::int64_t getModifiedTimeMicros() override { return current().getModifiedTimeMicros(); }
    std::int64_t getCreatedTimeMicros() override { return current().getCreatedTimeMicros(); }
    void setCreatedTimeMicros(std::int64_t time) override { current().setCreatedTimeMicros(time); }
    std::uint32_t getAttributes() override { return current().getAttributes(); }
    void setAttributes(std::uint32_t attributes) override { current().setAttributes(attributes); }
    P<IURI> getUri() override { return current().getUri(); }
    P<IURI> getIconUri(bool open) override { return current().getIconUri(open); }
    String getTypeName() override { return current().getTypeName(); }

    bool next() override;
    // A cursor over the current object's children; null unless it is a folder.
    P<IFileObjectCursor> createSubFolderCursor() override;

private:
    CWpdFileObject& current() const;

    P<CImaging> m_manager;
    P<IDeviceConnection> m_device;
    String m_deviceId;
    std::deque<P<CWpdFileObject>> m_objects;
    P<CWpdFileObject> m_current;
};

}  // namespace vanto::imaging::win32
