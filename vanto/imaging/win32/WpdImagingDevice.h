#pragma once

#include <string>

#include "vanto/core/Object.h"
#include "vanto/imaging/Imaging.h"
#include "vanto/imaging/win32/DeviceBackend.h"

namespace vanto::imaging::win32 {

// A connected device with the facts its driver gave when it was found. The serial number is
// asked of the device at each call.
class CWpdImagingDevice : public CObject, public IImagingDevice {
public:
    // Reads the facts; texts that cannot be read are empty, an unknown type is 0, a missing
    // icon the stock device icon.
    CWpdImagingDevice(const P<IDeviceBackend>& backend, const std::string& id);

    bool isConnected() override { return true; }
    String getId() override { return m_id; }
    String getManufacturer() override { return m_manufacturer; }
    String getName() override { return m_name; }
    String getDescription() override { return m_description; }
    P<IURI> getIconUri() override { return m_iconUri; }
    std::int32_t getType() override { return m_type; }
    P<IURI> getUri() override;
    // The device's own serial number; where it has none (one character or less), the one its
    // id implies; empty when the device cannot be asked.
    String getSerialNumber() override;

    const std::string& getBackendId() const { return m_backendId; }

private:
    P<IDeviceBackend> m_backend;
    std::string m_backendId;
    String m_id;
    String m_manufacturer;
    String m_name;
    String m_description;
    P<IURI> m_iconUri;
    std::int32_t m_type = 0;
};

// "wpd" URI of the path on the device: "wpd://" + path + "#" + device id.
P<IURI> makeWpdUri(const String& path, const String& deviceId);

}  // namespace vanto::imaging::win32
