#pragma once

#include <memory>
#include <string>

#include "vanto/imaging/win32/DeviceBackend.h"

namespace vanto::imaging::win32 {

// The computer's MTP devices (phones, cameras, players on USB) through libmtp. A device's id
// is "mtp:" + vendor id, product id (four hex digits each) and serial number, separated by
// ":". Object ids are libmtp's item ids in decimal; storages are "s" + the storage id. Each
// connection opens the device anew and releases it when dropped. Files are read and written
// through an unlinked temporary file, as libmtp moves whole objects. Arrivals and removals
// come from a udev monitor of USB devices marked ID_MTP_DEVICE, watched on a thread of its
// own. USB sticks are no MTP devices: they come as mounted volumes.
class CMtpDeviceBackend : public CObject, public IDeviceBackend {
public:
    CMtpDeviceBackend();
    ~CMtpDeviceBackend() override;

    std::vector<std::string> getDeviceIds() override;
    DeviceFacts getDeviceFacts(const std::string& id) override;
    P<IDeviceConnection> open(const std::string& id) override;
    void watch(IDeviceEventSink* sink) override;

    // The id of a USB device from its udev facts; empty without vendor or product.
    static std::string idOfUsbDevice(const std::string& vendor, const std::string& product,
                                     const std::string& serial);

private:
    class CMonitor;
    std::unique_ptr<CMonitor> m_monitor;
};

}  // namespace vanto::imaging::win32
