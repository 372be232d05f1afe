#pragma once

#include <cstdint>

#include "vanto/core/Exception.h"
#include "vanto/core/GlobalObjFactory.h"
#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/data/FileSystem.h"

namespace vanto::imaging {

// A connected portable device (camera, phone, player). Its facts are read once, when it is
// found.
class IImagingDevice : public virtual IBase {
public:
    // Always true: a device object stands only for a connected device.
    virtual bool isConnected() = 0;
    virtual String getId() = 0;
    virtual String getManufacturer() = 0;
    virtual String getName() = 0;
    virtual String getDescription() = 0;
    virtual P<IURI> getIconUri() = 0;
    // 1 camera, 3 video, 4 phone, 5 media player, 6 generic, 0 unknown.
    virtual std::int32_t getType() = 0;
    // The device's root: "wpd" scheme, path "/", the device id as fragment.
    virtual P<IURI> getUri() = 0;
    virtual String getSerialNumber() = 0;
};

// Hears devices arrive and leave, on the thread that made the manager.
class IImagingEventListener : public virtual IBase {
public:
    virtual void deviceConnected(IImagingDevice* device) = 0;
    virtual void deviceDisconnected(IImagingDevice* device) = 0;
};

// The manager of portable devices, also the file system of their "wpd" URIs.
class IImaging : public virtual IFileSystem {
public:
    virtual std::int32_t getDeviceCount() = 0;
    virtual P<IImagingDevice> getDevice(std::int32_t index) = 0;
    // The object of a "wpd" URI; null for another scheme, a relative URI or any failure.
    virtual P<IFileObject> findFileObject(const IURI& uri) = 0;
    virtual void addImagingListener(IImagingEventListener* listener, bool owned) = 0;
    virtual bool removeImagingListener(IImagingEventListener* listener) = 0;
    virtual void setDeferredArrival(bool deferred) = 0;
    virtual bool getUseNameUris() = 0;
    virtual void setUseNameUris(bool useNameUris) = 0;
    virtual P<IURI> toObjectIdUri(const IURI& uri, bool keepInputOnFailure) = 0;
    virtual P<IURI> toNameUri(const IURI& uri, bool keepIdWithoutName) = 0;
    virtual bool getHideDriveDevices() = 0;
    virtual void setHideDriveDevices(bool hide) = 0;
};

// An error of the imaging layer.
class CImagingError : public CError {
public:
    explicit CImagingError(const String& message, const String& title = String(null))
        : CError(message, title) {}
};

// The process-wide manager, made on first use (it then serves "wpd" URIs in the file-system
// manager).
P<IImaging>& getImaging();

}  // namespace vanto::imaging

namespace vanto {
// Defined by the implementation of portable devices.
template <>
struct TGlobalObjectCreator<imaging::IImaging> {
    static void create(P<imaging::IImaging>& out);
};
}  // namespace vanto
