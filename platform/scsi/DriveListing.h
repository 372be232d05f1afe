#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace platform::scsi {

// One optical drive of the machine as the kernel describes it.
struct OpticalDrive {
    std::string name;        // "sr0"
    std::string devicePath;  // "/dev/sr0"
    // The SCSI address (host:channel:target:lun); the drive layer numbers host adapters by host
    // and devices by target.
    int host = 0;
    int channel = 0;
    int target = 0;
    int lun = 0;
    std::string vendor;
    std::string model;
    std::string revision;
    // Largest transfer of one command: the queue limit, within the drive layer's buffer.
    std::size_t maxTransfer = 0;
    // Why the drive cannot be used by this user (EACCES, EBUSY ...); empty when it opened.
    std::string accessProblem;
};

// The drives of a sysfs tree: every "sr*" entry of <sysRoot>/class/block, sorted by name.
// Entries without a SCSI address are left out. accessProblem stays empty.
std::vector<OpticalDrive> listOpticalDrivesInSysfs(const std::string& sysRoot = "/sys");

// The facts of one drive from its block folder in sysfs (such as /sys/class/block/sr0); none
// when the folder has no SCSI device behind it. The device path is "/dev/" + the name.
std::optional<OpticalDrive> opticalDriveFromSysfs(const std::string& blockFolder);

// The optical drives of this machine: the udev devices with ID_CDROM, else the sysfs entries;
// each one opened once to tell its accessProblem.
std::vector<OpticalDrive> listOpticalDrives();

}  // namespace platform::scsi
