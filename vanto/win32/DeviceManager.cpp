#include "vanto/win32/DeviceManager.h"

#include <libudev.h>
#include <sys/sysmacros.h>

#include <utility>

namespace vanto::win32 {
namespace {

std::string textOf(const char* text) {
    return text ? std::string(text) : std::string();
}

}  // namespace

CDevice::CDevice(udev_device* device) : m_device(device) {}

CDevice::~CDevice() {
    ::udev_device_unref(m_device);
}

std::string CDevice::getSubsystem() const {
    return textOf(::udev_device_get_subsystem(m_device));
}

std::string CDevice::getDeviceType() const {
    return textOf(::udev_device_get_devtype(m_device));
}

std::string CDevice::getSystemName() const {
    return textOf(::udev_device_get_sysname(m_device));
}

std::string CDevice::getDevicePath() const {
    return textOf(::udev_device_get_devpath(m_device));
}

std::string CDevice::getProperty(const char* name) const {
    return textOf(::udev_device_get_property_value(m_device, name));
}

std::string CDevice::getSystemAttribute(const char* name) const {
    std::string value = textOf(::udev_device_get_sysattr_value(m_device, name));
    while (!value.empty() && (value.back() == '\n' || value.back() == '\r')) {
        value.pop_back();
    }
    return value;
}

CDeviceManager::CDeviceManager(std::string subsystem)
    : m_subsystem(std::move(subsystem)), m_udev(::udev_new()) {}

CDeviceManager::~CDeviceManager() {
    if (m_udev) {
        ::udev_unref(m_udev);
    }
}

P<CDevice> CDeviceManager::findDeviceByNumber(std::uint32_t major, std::uint32_t minor) {
    if (!m_udev || major == 0) {
        return nullptr;
    }
    // Only block and character devices have numbers; the subsystem says which.
    const char type = m_subsystem == "block" ? 'b' : 'c';
    udev_device* device = ::udev_device_new_from_devnum(m_udev, type, makedev(major, minor));
    if (!device) {
        return nullptr;
    }
    P<CDevice> result = newObject<CDevice>(device);
    if (result->getSubsystem() != m_subsystem) {
        return nullptr;
    }
    return result;
}

P<CDevice> CDeviceManager::getParent(const CDevice& device) {
    if (!m_udev) {
        return nullptr;
    }
    // The parent belongs to the child; a reference of its own keeps it beyond the child.
    udev_device* parent = ::udev_device_get_parent(device.getHandle());
    return parent ? newObject<CDevice>(::udev_device_ref(parent)) : nullptr;
}

P<CDevice> CDeviceManager::getDisk(const CDevice& device) {
    if (!m_udev || device.getSubsystem() != "block") {
        return nullptr;
    }
    const std::string type = device.getDeviceType();
    if (type == "disk") {
        return newObject<CDevice>(::udev_device_ref(device.getHandle()));
    }
    if (type != "partition") {
        return nullptr;
    }
    udev_device* disk =
        ::udev_device_get_parent_with_subsystem_devtype(device.getHandle(), "block", "disk");
    return disk ? newObject<CDevice>(::udev_device_ref(disk)) : nullptr;
}

String CDeviceManager::getStringProperty(const CDevice* device, const char* name) {
    return device ? String::fromUTF8Bytes(device->getProperty(name)) : String("");
}

}  // namespace vanto::win32
