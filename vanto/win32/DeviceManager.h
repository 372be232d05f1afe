#pragma once

#include <cstdint>
#include <string>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

struct udev;
struct udev_device;

namespace vanto::win32 {

// One device of the system's device tree (a udev device), held while the object lives.
class CDevice : public CObject {
public:
    // Takes over the reference of the handle, which must not be null.
    explicit CDevice(udev_device* device);
    ~CDevice() override;

    CDevice(const CDevice&) = delete;
    CDevice& operator=(const CDevice&) = delete;

    // The empty text where the device has no such fact.
    std::string getSubsystem() const;
    std::string getDeviceType() const;
    std::string getSystemName() const;
    std::string getDevicePath() const;
    // A property of the device database (such as "ID_PATH"); empty where the database has
    // none, for example where no device daemon runs.
    std::string getProperty(const char* name) const;
    // A file of the device's sysfs folder (such as "removable"), its line break removed.
    std::string getSystemAttribute(const char* name) const;

    udev_device* getHandle() const { return m_device; }

private:
    udev_device* m_device;
};

// The devices of one subsystem of the system's device tree ("block" for the devices behind
// volumes). Where the device library cannot start, every question answers null or empty.
class CDeviceManager : public CObject {
public:
    explicit CDeviceManager(std::string subsystem = "block");
    ~CDeviceManager() override;

    CDeviceManager(const CDeviceManager&) = delete;
    CDeviceManager& operator=(const CDeviceManager&) = delete;

    bool isAvailable() const { return m_udev != nullptr; }

    // The device of the subsystem with the device number; null when there is none.
    P<CDevice> findDeviceByNumber(std::uint32_t major, std::uint32_t minor);
    // The device's parent in the tree; null for the top.
    P<CDevice> getParent(const CDevice& device);
    // The whole disk of a block device: a partition's parent, a disk itself; null otherwise.
    P<CDevice> getDisk(const CDevice& device);
    // The property, else the empty text (also without a device).
    static String getStringProperty(const CDevice* device, const char* name);

private:
    std::string m_subsystem;
    udev* m_udev = nullptr;
};

}  // namespace vanto::win32
