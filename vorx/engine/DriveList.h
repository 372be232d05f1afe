#pragma once
// Finding the machine's optical drives through the drive layer and choosing the writer's
// driver for each from the features it announces.

#include <cstdint>
#include <vector>

#include "legacy/writer/DriverContext.h"
#include "legacy/writer/DriverDescriptors.h"
#include "vorx/engine/Drive.h"

namespace vorx::engine {

// The driver for a drive that answers through ctx: "MMC-DVD-+RW" when GET CONFIGURATION
// lists a DVD or BD profile, "MMCWDEF-DRV" when it lists a CD writer profile, "MMCRDEF-DRV"
// for other drives that list profiles, "DEF-DRV" for a drive without MMC features. recorder
// tells whether the drive lists a profile it can write.
const DriverDescriptor& chooseDriver(DriverContext& ctx, bool& recorder);

// Counts the host adapters again and identifies every drive on them: optical drives only,
// unless extendedSearch also takes other devices that answer. In adapter and target order;
// empty when the drive layer finds no adapter.
std::vector<DriveIdentity> listDrives(bool extendedSearch);

}  // namespace vorx::engine
