#pragma once

#include <stdlib.h>
#include <umockdev.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/Object.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/imaging/win32/DeviceBackend.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/MtpDeviceBackend.h"
#include "vanto/imaging/win32/fake/FakeDeviceSet.h"
#include "vanto/win32/MessageQueue.h"

namespace MediaDetectionLib::testing {

// Handles this thread's messages (volume and device notices reach their listeners there).
inline void pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < end) {
        vanto::win32::Message message{};
        while (vanto::win32::peekMessage(message, 0, 0, 0, true)) {
            vanto::win32::dispatchMessage(message);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

inline void pumpFor(std::chrono::milliseconds duration) {
    pumpUntil([] { return false; }, duration);
}

// A umockdev test bed (only inside umockdev's preload) with the process's mount table in it:
// the table starts as the real one, and writeMountTable replaces it, which the volume monitor
// notices as the system's own changes. Mount points are real folders in a temporary folder.
class CDeviceTestBed {
public:
    CDeviceTestBed() {
        // The real table, read before the test bed's copy hides it.
        std::ifstream real("/proc/self/mountinfo");
        std::ostringstream text;
        text << real.rdbuf();
        m_baseTable = text.str();
        m_testbed = umockdev_testbed_new();
        m_root = umockdev_testbed_get_root_dir(m_testbed);
        std::filesystem::create_directories(m_root + "/proc/self");
        std::filesystem::create_directories(m_root + "/sys/dev/block");
        char folder[] = "/tmp/tw-mounts-XXXXXX";
        m_mounts = ::mkdtemp(folder);
    }
    ~CDeviceTestBed() {
        for (auto& [name, path] : m_devices) {
            g_free(path);
        }
        g_object_unref(m_testbed);
        std::error_code ignored;
        std::filesystem::remove_all(m_mounts, ignored);
    }
    CDeviceTestBed(const CDeviceTestBed&) = delete;
    CDeviceTestBed& operator=(const CDeviceTestBed&) = delete;

    std::string makeMountPoint(const std::string& name) {
        const std::string path = m_mounts + "/" + name;
        std::filesystem::create_directories(path);
        return path;
    }

    // A USB stick: the disk <name> (not marked removable, as many sticks are not) and its
    // first partition <name>1 with the file system, each with its device number.
    void addUsbStick(const std::string& name, int major, int minor, const char* serial,
                     const char* fsType, const char* uuid, const char* label) {
        const std::string diskNumber = std::to_string(major) + ":" + std::to_string(minor);
        const std::string partNumber = std::to_string(major) + ":" + std::to_string(minor + 1);
        gchar* disk = umockdev_testbed_add_device(
            m_testbed, "block", name.c_str(), nullptr, "dev", diskNumber.c_str(), "removable", "0",
            "size", "2048", nullptr, "DEVTYPE", "disk", "MAJOR", std::to_string(major).c_str(),
            "MINOR", std::to_string(minor).c_str(), "ID_BUS", "usb", "ID_SERIAL_SHORT", serial,
            nullptr);
        const std::string partName = name + "1";
        gchar* part = umockdev_testbed_add_device(
            m_testbed, "block", partName.c_str(), disk, "dev", partNumber.c_str(), "partition", "1",
            nullptr, "DEVTYPE", "partition", "MAJOR", std::to_string(major).c_str(), "MINOR",
            std::to_string(minor + 1).c_str(), "ID_BUS", "usb", "ID_SERIAL_SHORT", serial,
            "ID_FS_TYPE", fsType, "ID_FS_UUID", uuid, "ID_FS_LABEL", label, nullptr);
        link(diskNumber, disk);
        link(partNumber, part);
        m_devices[name] = disk;
        m_devices[partName] = part;
    }

    // A USB device that speaks MTP.
    void addMtpDevice(const std::string& name, const char* vendor, const char* product,
                      const char* serial) {
        m_devices[name] = umockdev_testbed_add_device(
            m_testbed, "usb", name.c_str(), nullptr, "idVendor", vendor, "idProduct", product,
            nullptr, "DEVTYPE", "usb_device", "ID_MTP_DEVICE", "1", "ID_VENDOR_ID", vendor,
            "ID_MODEL_ID", product, "ID_SERIAL_SHORT", serial, nullptr);
    }

    void uevent(const std::string& name, const char* action) {
        umockdev_testbed_uevent(m_testbed, m_devices.at(name), action);
    }
    // Tells of the device's removal and takes it out of the bed.
    void remove(const std::string& name) { uevent(name, "remove"); }

    std::string mountLine(const std::string& mountPoint, int major, int minor,
                          const std::string& fsType, const std::string& source) {
        return std::to_string(4000 + ++m_mountIds) + " 1 " + std::to_string(major) + ":" +
               std::to_string(minor) + " / " + mountPoint + " rw,relatime shared:900 - " + fsType +
               " " + source + " rw";
    }
    // The real table plus the given lines, written in place (as the kernel's table changes).
    void writeMountTable(const std::vector<std::string>& lines) {
        std::ofstream out(m_root + "/proc/self/mountinfo", std::ios::trunc);
        out << m_baseTable;
        for (const std::string& line : lines) {
            out << line << "\n";
        }
    }

private:
    // The device-number link that the device library follows.
    void link(const std::string& number, const gchar* syspath) {
        std::error_code ignored;
        std::filesystem::create_symlink(std::string("../..") + (syspath + 4),
                                        m_root + "/sys/dev/block/" + number, ignored);
    }

    UMockdevTestbed* m_testbed = nullptr;
    std::string m_root;
    std::string m_mounts;
    std::string m_baseTable;
    std::map<std::string, gchar*> m_devices;
    int m_mountIds = 0;
};

// Fake portable devices whose arrivals and removals come from the system's device events, as
// those of real MTP devices do: contents from the folder-backed fake set, notices from the
// MTP backend's udev monitor. The manager over them serves "wpd" URIs in the process-wide
// file-system manager while the object lives.
//   phone: id mtp:04e8:6860:R58M (what the monitor names a USB device 04e8:6860 with serial
//   R58M), serial R58M, one storage with 5000 bytes free; not connected until attached.
class CWatchedFakeDevices {
public:
    class CBackend : public vanto::CObject, public vanto::imaging::win32::IDeviceBackend {
    public:
        CBackend(vanto::P<vanto::imaging::win32::fake::CFakeDeviceSet> set,
                 vanto::P<vanto::imaging::win32::CMtpDeviceBackend> watcher)
            : m_set(std::move(set)), m_watcher(std::move(watcher)) {}
        std::vector<std::string> getDeviceIds() override { return m_set->getDeviceIds(); }
        vanto::imaging::win32::DeviceFacts getDeviceFacts(const std::string& id) override {
            return m_set->getDeviceFacts(id);
        }
        vanto::P<vanto::imaging::win32::IDeviceConnection> open(const std::string& id) override {
            return m_set->open(id);
        }
        void watch(vanto::imaging::win32::IDeviceEventSink* sink) override {
            m_watcher->watch(sink);
        }

    private:
        vanto::P<vanto::imaging::win32::fake::CFakeDeviceSet> m_set;
        vanto::P<vanto::imaging::win32::CMtpDeviceBackend> m_watcher;
    };

    CWatchedFakeDevices() {
        char folder[] = "/tmp/tw-phones-XXXXXX";
        m_folder = ::mkdtemp(folder);
        std::filesystem::create_directories(m_folder + "/phone/data");
        std::ofstream(m_folder + "/phone/device.off")
            << "id=mtp:04e8:6860:R58M\nname=Phone\nmanufacturer=Quill\ntype=3\nserial=R58M\n";
        std::ofstream(m_folder + "/phone/objects.txt")
            << "s1\tDEVICE\tstorage\tInternal%20storage\t-\t-\t-\t5000\n";
        set = vanto::newObject<vanto::imaging::win32::fake::CFakeDeviceSet>(m_folder);
        imaging = vanto::newObject<vanto::imaging::win32::CImaging>(vanto::newObject<CBackend>(
            set, vanto::newObject<vanto::imaging::win32::CMtpDeviceBackend>()));
        vanto::getFileSystemManager()->addFileSystem(imaging.get());
    }
    ~CWatchedFakeDevices() {
        vanto::getFileSystemManager()->removeFileSystem(imaging.get());
        imaging = nullptr;
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    CWatchedFakeDevices(const CWatchedFakeDevices&) = delete;
    CWatchedFakeDevices& operator=(const CWatchedFakeDevices&) = delete;

    static std::string phoneUri() { return "wpd:///#mtp:04e8:6860:R58M"; }

    vanto::P<vanto::imaging::win32::fake::CFakeDeviceSet> set;
    vanto::P<vanto::imaging::win32::CImaging> imaging;

private:
    std::string m_folder;
};

}  // namespace MediaDetectionLib::testing
