#pragma once
// Byte counts as short texts for the statistics dialog and the editor modules' windows.

#include <cstdint>

#include "vanto/core/String.h"

// "<n> GB" (only when allowGB), "<n> MB", "<n> KB" or "<n> Bytes": the first unit that the
// value exceeds (strictly; 1024 bytes stay "1024 Bytes"), the count truncated. Negative values
// are always bytes.
vanto::String formatByteSize(std::int64_t value, bool allowGB);
