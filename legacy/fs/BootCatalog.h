#pragma once
// The El Torito boot catalog of a bootable volume: one 2048-byte sector with the validation
// entry and the initial (default) entry that points at the boot image.

#include <cstdint>

#include "vorx/BootImage.h"
#include "vorx/Streams.h"

// A read stream of the catalog sector for the boot entry description and the boot image's
// first sector (load RBA), made by the engine manager; none without a manager or memory.
vorx::IReadStream* buildBootCatalog(vorx::IBootImageInformation* info, uint32_t loadRba);
