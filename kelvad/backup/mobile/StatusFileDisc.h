#pragma once
// Finding a mobile backup's status file "zubsync.cfg" on a disc: the disc's last data session
// that holds a file system the engine can list (UDF before Joliet before ISO 9660) is imported
// into a new data project, whose root holds the status file.

#include <cstdint>
#include <string>
#include <vector>

#include "kelvad/engine/volumes/ProjectVolume.h"
#include "vorx/Drive.h"
#include "vorx/Interface.h"

namespace mobilebackup {

// The status file's name in the root of every disc of a mobile backup.
inline constexpr char16_t kStatusFileName[] = u"zubsync.cfg";

// The import flags that belong to the three file-system folders of a track's location.
inline constexpr std::int32_t kImportFlagsUdf = 0x1F80;
inline constexpr std::int32_t kImportFlagsJoliet = 0x9;
inline constexpr std::int32_t kImportFlagsIso9660 = 0x1;
// Or-ed into the project volume's flags after an import.
inline constexpr std::int32_t kImportedVolumeFlag = 0x2000000;

// The engine location of a data track's file system: "embobj:" + medium + "#fs@" + the
// track's start in bytes + ":/" (the file-system folder follows).
std::string trackLocation(const std::string& medium, std::int64_t startBlock,
                          std::int64_t blockSize);

// The locator of the medium that a disc information object of the engine describes: "file://"
// and the device path of the drive it was read in; empty when it names no drive.
std::string mediumLocatorOf(vorx::IDiscInfo* discInfo);

// A project volume into whose data project the disc's last readable data session was
// imported: sessions from the last, tracks from the last, data tracks only; for each the
// folders "udf/", "joliet/" and "iso9660/" are tried in that order. The volume is returned
// with an empty root when nothing could be imported (a blank disc, no data track, no file
// system the engine lists); none when the engine cannot make the project or its volume.
// medium: the locator of the medium (mediumLocatorOf for a disc in a drive, "file://..." for
// an image file). Raises nothing.
vorx::Ref<CV2PVolume> OpenDiscForReading(vorx::IDiscInfo* discInfo, const std::string& medium);
vorx::Ref<CV2PVolume> OpenDiscForReading(vorx::IDiscInfo* discInfo);

// The bytes of every file in the root of the volume whose name is the status file's name
// without regard to case, in the root's order. Files that cannot be read are left out.
std::vector<std::vector<std::uint8_t>> readRootStatusFiles(vorx::IISOVolume* volume);

}  // namespace mobilebackup
