/*
 * Finds the optical drives through libudev or, when that yields nothing, by walking sysfs. Both
 * ways hand each block folder to opticalDriveFromSysfs, which reads the SCSI address, the identity
 * texts and the transfer limit. listOpticalDrives then sorts the drives and tries to open each
 * one, which the sysfs functions do not do, so these can run on a made-up tree.
 */
#include "platform/scsi/DriveListing.h"

#include <libudev.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "platform/scsi/ScsiCommand.h"
#include "platform/scsi/SgIoDevice.h"

namespace platform::scsi {

namespace fsys = std::filesystem;

namespace {

// A file that is missing or cannot be read gives an empty text, not an error. Trailing blanks go
// because SCSI identity fields are padded: "DVD-RAM   " becomes "DVD-RAM".
std::string readLine(const fsys::path& file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\n' || line.back() == '\r')) {
        line.pop_back();
    }
    return line;
}

// Takes the first of the two limits that parses to more than 0, the one in force before the one of
// the hardware. With max_sectors_kb at 128 the answer is 128 * 1024 = 131072 bytes, unless
// kMaxTransferLength is smaller.
std::size_t queueLimit(const fsys::path& blockFolder) {
    std::size_t kib = 0;
    for (const char* name : {"queue/max_sectors_kb", "queue/max_hw_sectors_kb"}) {
        const std::string text = readLine(blockFolder / name);
        if (!text.empty() && std::sscanf(text.c_str(), "%zu", &kib) == 1 && kib > 0) {
            break;
        }
        kib = 0;
    }
    // Without a limit, the smallest size every drive takes (64 KiB).
    const std::size_t bytes = kib > 0 ? kib * 1024 : 65536;
    return std::min(bytes, kMaxTransferLength);
}

// sr2 before sr10.
bool byName(const OpticalDrive& a, const OpticalDrive& b) {
    // A shorter name sorts first; names of equal length compare as text, so sr1 comes before sr2.
    return a.name.size() != b.name.size() ? a.name.size() < b.name.size() : a.name < b.name;
}

// One deleter for both libudev handle types; the overload is chosen by the pointer.
struct UdevDeleter {
    void operator()(udev* u) const { ::udev_unref(u); }
    void operator()(udev_enumerate* e) const { ::udev_enumerate_unref(e); }
};

std::vector<OpticalDrive> listWithUdev() {
    std::vector<OpticalDrive> drives;
    std::unique_ptr<udev, UdevDeleter> context(::udev_new());
    if (!context) {
        return drives;
    }
    std::unique_ptr<udev_enumerate, UdevDeleter> scan(::udev_enumerate_new(context.get()));
    if (!scan) {
        return drives;
    }
    ::udev_enumerate_add_match_subsystem(scan.get(), "block");
    ::udev_enumerate_add_match_property(scan.get(), "ID_CDROM", "1");
    ::udev_enumerate_add_match_sysname(scan.get(), "sr*");
    ::udev_enumerate_scan_devices(scan.get());
    // The entries belong to the scan and are not freed here; an entry's name is the device's sysfs
    // path.
    for (udev_list_entry* entry = ::udev_enumerate_get_list_entry(scan.get()); entry != nullptr;
         entry = ::udev_list_entry_get_next(entry)) {
        if (const char* syspath = ::udev_list_entry_get_name(entry)) {
            if (auto drive = opticalDriveFromSysfs(syspath)) {
                drives.push_back(std::move(*drive));
            }
        }
    }
    return drives;
}

}  // namespace

std::optional<OpticalDrive> opticalDriveFromSysfs(const std::string& blockFolder) {
    const fsys::path folder(blockFolder);
    std::error_code error;
    // Resolves the "device" link to the SCSI device's own folder, whose name is the address:
    // "2:0:0:0" gives host 2 and channel, target and lun 0.
    const fsys::path device = fsys::canonical(folder / "device", error);
    if (error) {
        return std::nullopt;
    }
    OpticalDrive drive;
    // Fewer than four numbers means that the block device does not sit on a SCSI address.
    if (std::sscanf(device.filename().c_str(), "%d:%d:%d:%d", &drive.host, &drive.channel,
                    &drive.target, &drive.lun) != 4) {
        return std::nullopt;
    }
    drive.name = folder.filename().string();
    drive.devicePath = "/dev/" + drive.name;
    drive.vendor = readLine(device / "vendor");
    drive.model = readLine(device / "model");
    drive.revision = readLine(device / "rev");
    // The queue limits lie in the block folder, not in the device folder behind the link.
    drive.maxTransfer = queueLimit(folder);
    return drive;
}

std::vector<OpticalDrive> listOpticalDrivesInSysfs(const std::string& sysRoot) {
    std::vector<OpticalDrive> drives;
    std::error_code error;
    // With an error code given, a folder that cannot be opened yields an empty loop instead of an
    // exception.
    for (const auto& entry : fsys::directory_iterator(fsys::path(sysRoot) / "class/block", error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("sr", 0) != 0) {
            continue;
        }
        if (auto drive = opticalDriveFromSysfs(entry.path().string())) {
            drives.push_back(std::move(*drive));
        }
    }
    std::sort(drives.begin(), drives.end(), byName);
    return drives;
}

std::vector<OpticalDrive> listOpticalDrives() {
    std::vector<OpticalDrive> drives = listWithUdev();
    // An empty list stands for a libudev failure as well as for no match, so both lead to the
    // sysfs walk.
    if (drives.empty()) {
        drives = listOpticalDrivesInSysfs();
    } else {
        std::sort(drives.begin(), drives.end(), byName);
    }
    for (OpticalDrive& drive : drives) {
        CSgIoDevice device(drive.devicePath);
        // A drive that does not open stays in the list with the reason, so the caller can show it.
        if (!device.open()) {
            drive.accessProblem = device.lastErrorText();
        }
    }
    return drives;
}

}  // namespace platform::scsi
