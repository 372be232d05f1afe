#pragma once
// The write speeds a drive offers for a medium, snapped to the medium's nominal speeds, as
// the engine's collection of write-speed descriptors.

#include <cstdint>
#include <vector>

#include "legacy/writer/DeviceFactory.h"
#include "vorx/WriteSpeedDescriptor.h"

// The speeds in kB/s, without duplicates: from GET PERFORMANCE on DVD and BD write tables
// (in the drive's order until a speed matches no nominal one, then sorted fastest first),
// from the capabilities page on the MMC CD write tables (speeds off the nominal ones left
// out); otherwise, and on the drive-class CD table, the factors of the write capabilities in
// their order. Empty with found false when there is no list at all.
std::vector<uint32_t> writeSpeedsOf(MediumDriver& medium, bool& found);
// The same as a new collection (one reference for the caller), or null when there is none.
vorx::IEnum* getWriteSpeeds(MediumDriver& medium);
