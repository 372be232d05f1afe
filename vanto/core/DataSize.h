#pragma once

#include <cstdint>

#include "vanto/core/String.h"

namespace vanto {

// The text of a byte count in a unit with the given number of decimals, such as "1.5 MB".
// A negative unit index chooses the unit: the next larger unit from 950 units on, up to TB;
// a unit index above 4 means TB. Units are 1024 apart. The number is formatted by the C
// library ("%.*f" in its current number format), followed by a space and the localised unit
// name.
String dataSizeToString(std::int64_t value, std::int32_t unitIndex, std::int32_t decimals);

// The localised name of unit 0 to 4 (Bytes, KB, MB, GB, TB: text keys "vanto.dataSize." and
// the English name); the null text for any other index.
String getDataSizeUnitName(std::int32_t unitIndex);

}  // namespace vanto
