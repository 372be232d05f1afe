#pragma once
// How a driver context takes over the engine's configuration: one property store per disc
// type, holding what the configuration names for that type.

#include <array>

#include "legacy/writer/DriverDescriptors.h"
#include "vorx/Interface.h"
#include "vorx/Properties.h"

using MediumStores = std::array<vorx::Ref<vorx::IProperties>, kDiscTypeCount>;

// A new store per disc type. A property whose name begins with the type's name (any case) is
// stored there under the rest of its name; the CD types (0-2) also receive every other
// property under its full name unless they hold that name already. Then every DVD type takes
// what it lacks from "DVD-ROM" (3), "DVD-RW (RO)" (10) from "DVD-RW" (7) and "DVD+R DL" (9)
// from "DVD+R" (6). Values keep their types; objects are shared. A null configuration gives
// empty stores.
MediumStores splitConfiguration(vorx::IProperties* configuration);
