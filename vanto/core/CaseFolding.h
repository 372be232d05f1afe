#pragma once

#include <cstdint>

#include "vanto/core/UnicodeTable.h"

namespace vanto {

// The lower-case folding of the case-insensitive text operations: the simple lower-case
// mapping of the character table, one code point to one code point, identity outside it.
inline std::uint32_t foldCase(std::uint32_t c) {
    return static_cast<std::uint32_t>(unicodeTable.toLower(static_cast<std::int32_t>(c)));
}

}  // namespace vanto
