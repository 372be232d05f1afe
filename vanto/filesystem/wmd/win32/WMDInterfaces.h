#pragma once

#include <cstdint>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"

namespace vanto::filesystem::wmd::win32 {

// One connected portable device, addressed by paths of names: the first element names one of
// its storages (internal memory, a card), the further ones folders and finally a file; "\" is
// read as "/"; the empty path, "/" and "\" name the device itself. Every operation resolves its
// path afresh. Questions and changes answer failure by their result (false, null, -1, 0) and
// raise nothing; enumStorages raises CWMDError. Thread-safe: calls on one device take turns.
class IWMDevice : public virtual IBase {
public:
    // The device's canonical name (its id in "wmd" URIs).
    virtual String getId() = 0;
    virtual String getSerialNumber() = 0;
    virtual String getName() = 0;
    // Free bytes of the storage that holds the path; -1 when they cannot be read.
    virtual std::int64_t getFreeSpace(const String& path) = 0;
    virtual P<IURI> getIconUri() = 0;
    // The device's root URI for the empty path or one beginning with "/"; a relative path
    // resolved against the root.
    virtual P<IURI> getUri(const String& path) = 0;
    // The children of the path (the filter is not used); CWMDError when there is no such
    // folder.
    virtual P<IFileObjectCursor> enumStorages(const String& path, const String& filter) = 0;
    // The root object for the device's own path, else the object of the path; null when none.
    virtual P<IFileObject> createFileObject(const String& path) = 0;
    // Attribute bits (WMDTypes.h); 0 when the object is not found.
    virtual std::uint32_t getAttributes(const String& path) = 0;
    virtual bool setAttributes(const String& path, std::uint32_t attributes) = 0;
    virtual bool fileExists(const String& path) = 0;
    virtual bool folderExists(const String& path) = 0;
    // Refuses the device itself, and without recursive a folder that holds anything.
    virtual bool deleteObject(const String& path, bool recursive) = 0;
    // Creates every missing folder below the path's storage.
    virtual bool createFolder(const String& path) = 0;
    virtual bool rename(const String& path, const String& newName) = 0;
    // Copies a local file to the device; an existing file is replaced only when the new one
    // is complete, and a failed or cancelled copy leaves nothing new behind.
    virtual bool uploadFile(const IURI& sourceUri, const String& path, bool overwrite,
                            ICopyFileProgessListener* listener) = 0;
    // Copies a device file into a local file, which is replaced only once the copy is complete.
    virtual bool downloadFile(const String& path, const IURI& targetUri,
                              ICopyFileProgessListener* listener) = 0;
    // As uploadFile from a stream, whose size must be known.
    virtual bool writeFromStream(IInStream* inStream, const String& path, bool overwrite,
                                 ICopyFileProgessListener* listener) = 0;
    virtual bool readToStream(IOutStream* outStream, const String& path,
                              ICopyFileProgessListener* listener) = 0;
};

// The file system of "wmd" URIs with its own view of the devices.
class IWMDFileSystem : public virtual IFileSystem {
public:
    // Ordinary devices, with storage-volume devices when they are not hidden.
    virtual std::int32_t getDeviceCount() = 0;
    // A new device object for the id; null for no connected device.
    virtual P<IWMDevice> getDevice(const String& id) = 0;
    // Ordinary devices first, then storage-volume devices (hidden or not); null out of range.
    virtual P<IWMDevice> getDeviceAt(std::int32_t index) = 0;
    virtual bool isHidingVolumeDevices() = 0;
    virtual void setHidingVolumeDevices(bool hide) = 0;
};

// Told of devices and media that come and go, by canonical name.
class IWMDMNotificationHandler : public virtual IBase {
public:
    virtual void onDeviceArrival(const String& name) = 0;
    virtual void onDeviceRemoval(const String& name) = 0;
    virtual void onMediaArrival(const String& name) = 0;
    virtual void onMediaRemoval(const String& name) = 0;
};

// The "wmd" URI of a path on a device: empty host, the path, the device id as fragment; with a
// relative part that does not begin with "/", that part resolved against it. Null when the id
// or the path is empty.
P<IURI> buildWmdUri(const String& deviceId, const String& path, const String& relative);
// The device's root URI (path "/").
P<IURI> deviceRootUri(const String& deviceId);
// The unescaped fragment; empty without one.
String deviceIdOfUri(const IURI& uri);
// The unescaped path, a leading "//" dropped.
String devicePathOfUri(const IURI& uri);

}  // namespace vanto::filesystem::wmd::win32
