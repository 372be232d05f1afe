#pragma once

#include <vector>

#include "vanto/core/String.h"

namespace playlist {

// The genre names offered when ripping: the extended ID3v1 genre list in its order, without
// its numbers 109 and 133 (146 names). A new list per call.
std::vector<vanto::String> getGenreNames();

}  // namespace playlist
