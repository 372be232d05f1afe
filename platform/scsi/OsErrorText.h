#pragma once

#include <string>

namespace platform::scsi {

// Where a refusal of the system came from: opening the device node, or a command on it.
enum class OsErrorContext { open, command };

// The text a user reads for an error number of the system on an optical drive:
// - EACCES: the device belongs to a group (usually "cdrom"); the user is told to join that group
//   and log in again;
// - EPERM on a command: the command (a vendor command, or one the kernel filters) needs the
//   CAP_SYS_RAWIO capability;
// - EBUSY: another program holds the drive;
// - ENOMEDIUM: no disc in the drive;
// - ENOENT/ENXIO/ENODEV: the drive is gone;
// - anything else: the system's own text with the number.
// groupName is the group owning the device node; empty when unknown ("cdrom" is named then).
std::string describeOsError(int error, const std::string& devicePath, OsErrorContext context,
                            const std::string& groupName = {});

// The name of the group that owns the file; empty when it cannot be told.
std::string owningGroupName(const std::string& path);

}  // namespace platform::scsi
