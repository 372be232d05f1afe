#pragma once
// The filters of an audio project's tracks: the normaliser and the equalizer.

#include <cstdint>

#include "vorx/AudioTracks.h"

namespace vorx::engine {

// A normaliser to levelDb on the 89 dB scale, one reference for the caller.
INormalizeFilter* createNormalizeFilter(double levelDb);
// An equalizer with a preset (0 flat ... 18; another index keeps 0), one reference.
IEqualizerFilter* createEqualizerFilter(int32_t preset);

}  // namespace vorx::engine
