#pragma once
// What the application reads of a drive's information record, as a value: its name, its SCSI
// host and target numbers (as sysfs gives them for the machine's drives) and its device path.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vanto/win32/MountTable.h"

namespace vorx {
class IDrive;
}

// A drive's record. A drive that cannot fill its record gives the zeroed record: invalid,
// empty texts, host and target 0.
struct SDeviceRecord {
    bool valid = false;
    // Vendor and product, as the drive reports them (may end in blanks).
    std::string deviceName;
    std::int32_t host = 0;
    std::int32_t target = 0;
    // The device path ("/dev/sr0"); empty when the drive has none.
    std::string path;

    friend bool operator==(const SDeviceRecord&, const SDeviceRecord&) = default;
};

// Asks the drive for its record (none gives the zeroed record). Blocks on the drive.
SDeviceRecord readDeviceRecord(vorx::IDrive* drive);
// The device name without the blanks around it.
std::string trimmedDeviceName(const SDeviceRecord& record);
// A drive box's entry: "%s [%d:%d] %s" with the path, host, target and device name.
std::string driveBoxText(const SDeviceRecord& record);
// Whether two drive objects are the same drive: the same object, or two valid records of one
// host and target.
bool isSameDrive(vorx::IDrive* first, vorx::IDrive* second);

// Whether the drive text of the command line ("-selectdrive") names the drive of the record: a
// device path ("/dev/sr0", or a link to it such as "/dev/cdrom"), or the mount point of the
// disc in the drive as the mount table lists it. Compared without regard to case, as drive
// names always were.
bool namesDrive(std::string_view selected, const SDeviceRecord& record,
                const std::vector<vanto::win32::MountEntry>& mounts);
