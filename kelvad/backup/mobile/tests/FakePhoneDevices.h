#pragma once
// The devices of the mobile backup's flow tests: one connected phone ("Phone", serial "R58M")
// of the fake device set below a folder, the imaging file system over that set in the
// file-system manager, and a settings page whose device tree sees only that set (no drive of
// the machine). All of it is taken back when it goes. The test writes the phone's storage
// ("objects.txt" and "data/") into phone.

#include <filesystem>
#include <fstream>

#include "backupsyncerlib/BackupConfiguration.h"
#include "backupsyncerlib/MobileDevices.h"
#include "devices/MediaDetection.h"
#include "devices/MobileDevicesFileSystem.h"
#include "vanto/data/FileSystemManager.h"
#include "vanto/imaging/win32/Imaging.h"
#include "vanto/imaging/win32/fake/FakeDeviceSet.h"

namespace mobiletest {

class CFakePhoneDevices {
public:
    explicit CFakePhoneDevices(const std::filesystem::path& folder)
        : phone(folder / "devices" / "phone") {
        std::filesystem::create_directories(phone / "data");
        std::ofstream(phone / "device.txt")
            << "id=mtp:04e8:6860:R58M\nname=Phone\nmanufacturer=Quill\ntype=3\nserial=R58M\n";
        m_imaging = vanto::newObject<vanto::imaging::win32::CImaging>(
            vanto::newObject<vanto::imaging::win32::fake::CFakeDeviceSet>(
                (folder / "devices").string()));
        vanto::getFileSystemManager()->addFileSystem(m_imaging.get());
        backupsyncerlib::setDevicesFileSystemFactory([imaging = m_imaging] {
            return vanto::newObject<MobileDeviceFileSystemLib::CMobileDevicesFileSystem>(
                MediaDetectionLib::createMediaDetector(MediaDetectionLib::ignoreCdDvdDrives |
                                                       MediaDetectionLib::ignoreNetworkDrives |
                                                       MediaDetectionLib::ignoreHardDiscDrives |
                                                       MediaDetectionLib::ignoreRemovableDrives),
                true, imaging);
        });
    }
    ~CFakePhoneDevices() {
        backupsyncerlib::setDevicesFileSystemFactory({});
        backupsyncerlib::CBackupConfiguration::setMountedDeviceResolver(nullptr);
        vanto::getFileSystemManager()->removeFileSystem(m_imaging.get());
    }
    CFakePhoneDevices(const CFakePhoneDevices&) = delete;
    CFakePhoneDevices& operator=(const CFakePhoneDevices&) = delete;

    const std::filesystem::path phone;

private:
    vanto::P<vanto::imaging::win32::CImaging> m_imaging;
};

}  // namespace mobiletest
