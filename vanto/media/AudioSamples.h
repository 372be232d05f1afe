#pragma once

#include <cstdint>

#include "vanto/core/Ptr.h"
#include "vanto/media/AudioDevice.h"

namespace vanto::media {

// Multiplies every whole sample of the buffer by the factor, truncating toward zero and
// clipping to the sample's range (a factor above 1 never wraps a loud sample around). Samples
// of 1, 2 and 4 bytes (signed) are scaled; 3-byte samples are left as they are.
void scaleSamples(void* data, std::int32_t count, std::int32_t bytesPerSample, double factor);

// The levels of a block from its first frame: the first sample, and the second with more than
// one channel, each as |sample| / the type's maximum (3-byte samples give 0). Null for more
// than two channels or a block shorter than one frame.
P<CVolumeInfo> levelsOf(const void* data, std::int32_t count, std::int32_t bytesPerSample,
                        std::int32_t channels);

}  // namespace vanto::media
