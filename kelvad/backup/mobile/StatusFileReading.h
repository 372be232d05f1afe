#pragma once
// Reading a mobile backup's status file "zubsync.cfg" back from a disc as a backup
// configuration. Used by the insert-disc page to recognise the last disc of a backup.

#include <string>

#include "backupsyncerlib/BackupConfiguration.h"
#include "kelvad/backup/mobile/StatusFileDisc.h"
#include "vorx/Drive.h"

namespace mobilebackup {

// The backup configuration of the disc's status file's status file: the last matching file of the
// root, parsed under its name; none when the disc cannot be opened, holds no status file or the
// file cannot be read or parsed. A file that parses but is not valid is returned as it is
// (the caller judges it). Raises nothing.
vanto::P<backupsyncerlib::CBackupConfiguration> ReadStatusFileFromDisc(vorx::IDiscInfo* discInfo,
                                                                       const std::string& medium);
vanto::P<backupsyncerlib::CBackupConfiguration> ReadStatusFileFromDisc(vorx::IDiscInfo* discInfo);

}  // namespace mobilebackup
