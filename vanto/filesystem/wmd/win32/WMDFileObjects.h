#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/filesystem/wmd/win32/WMDInterfaces.h"
#include "vanto/imaging/win32/DeviceBackend.h"

namespace vanto::filesystem::wmd::win32 {

// The volume of one device: id "wmdfs:" + the device id, the device's name as label.
class CWMDFileSystemVolume : public CObject, public IFileSystemVolume {
public:
    explicit CWMDFileSystemVolume(const P<IWMDevice>& device);

    String getId() override;
    String getName() override { return m_device->getName(); }
    P<IConstEnum> getRootUris() override;
    // The device root names no storage: always -1.
    std::int64_t getFreeSpace() override { return m_device->getFreeSpace(String("/")); }
    String getDeviceLocation() override { return m_device->getName(); }
    // The device's serial number for a "wmd" URI of this device; CWMDError "Invalid URI
    // scheme.", "Invalid URI.", "Unknown WMDM device." or "Wrong WMDM device." otherwise.
    String getPhysicalSerialNumber(const IURI& uri) override;

private:
    P<IWMDevice> m_device;
};

// A file or folder on a device as it was when it was read; it keeps no link to the device.
// Times come from the object's dates (0 when it has none); the access time is the later of
// created and modified. Attributes: hidden and read-only, from the device's flags.
class CWMDFileObject : public CObject, public IFileObject {
public:
    // folderPath is the parent's path (ending with "/"); name the object's shown name.
    // CWMDError "Missing or invalid parameter" without a device id or a name.
    CWMDFileObject(IWMDFileSystem* fileSystem, const String& deviceId, const String& folderPath,
                   const String& name, const imaging::win32::ObjectFacts& facts);

    std::int32_t getType() override { return m_isFile ? 0 : 1; }
    bool isFile() override { return m_isFile; }
    bool isFolder() override { return !m_isFile; }
    bool mightContainFolders() override { return !m_isFile; }
    bool mightContainNonVirtualItems() override { return !m_isFile; }
    String getName() override { return m_name; }
    std::int64_t getSize() override { return m_size; }
    std::int64_t getAccessTimeMicros() override { return m_accessTime; }
    std::int64_t getModifiedTimeMicros() override { return m_modifiedTime; }
    std::int64_t getCreatedTimeMicros() override { return m_createdTime; }
    // CError "CWMDFileObject::setCreatedTimeMicros not available".
    void setCreatedTimeMicros(std::int64_t time) override;
    std::uint32_t getAttributes() override;
    // Sets the hidden and read-only flags on the device; nothing when it cannot be reached.
    void setAttributes(std::uint32_t attributes) override;
    P<IURI> getUri() override;
    P<IURI> getIconUri(bool open) override;
    String getTypeName() override;

    const String& getPath() const { return m_path; }
    const String& getExtension() const { return m_extension; }
    std::uint32_t getDeviceAttributes() const { return m_deviceAttributes; }

private:
    P<IWMDFileSystem> m_fileSystem;
    String m_deviceId;
    String m_path;
    String m_name;
    String m_extension;
    std::int64_t m_size = -1;
    std::int64_t m_accessTime = 0;
    std::int64_t m_modifiedTime = 0;
    std::int64_t m_createdTime = 0;
    std::uint32_t m_deviceAttributes = 0;
    bool m_isFile = true;
};

// The device itself as a folder: its root URI, icon and name; times -1.
class CWMDRootFileObject : public CObject, public IFileObject {
public:
    // CWMDError "Missing or invalid parameter" without a device.
    explicit CWMDRootFileObject(IWMDevice* device);

    std::int32_t getType() override { return 1; }
    bool isFile() override { return false; }
    bool isFolder() override { return true; }
    bool mightContainFolders() override { return true; }
    bool mightContainNonVirtualItems() override { return true; }
    String getName() override { return m_name; }
    std::int64_t getSize() override { return m_size; }
    std::int64_t getAccessTimeMicros() override { return -1; }
    std::int64_t getModifiedTimeMicros() override { return -1; }
    std::int64_t getCreatedTimeMicros() override { return -1; }
    void setCreatedTimeMicros(std::int64_t time) override;
    std::uint32_t getAttributes() override { return 0; }
    // CError "CWMDFileObject::setAttributes not available".
    void setAttributes(std::uint32_t attributes) override;
    P<IURI> getUri() override { return m_uri; }
    P<IURI> getIconUri(bool) override { return m_iconUri; }
    String getTypeName() override { return String(null); }

private:
    P<IURI> m_uri;
    P<IURI> m_iconUri;
    String m_name;
    std::int64_t m_size = -1;
};

// The children of a folder, read when the cursor is made, in the device's order. Without a
// current child the object view raises CError "No current object.".
class CWMDFileObjectCursor : public CObject, public IFileObjectCursor {
public:
    CWMDFileObjectCursor(IWMDFileSystem* fileSystem, const String& deviceId,
                         const String& folderPath, std::vector<P<CWMDFileObject>> children);

    bool next() override;
    // A cursor over the current child when it is a folder, else null.
    P<IFileObjectCursor> createSubFolderCursor() override;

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

private:
    CWMDFileObject& current();

    P<IWMDFileSystem> m_fileSystem;
    String m_deviceId;
    String m_folderPath;
    std::deque<P<CWMDFileObject>> m_pending;
    P<CWMDFileObject> m_current;
};

}  // namespace vanto::filesystem::wmd::win32
