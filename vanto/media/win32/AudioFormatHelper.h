#pragma once

#include <cstdint>
#include <functional>

#include "vanto/core/Array.h"
#include "vanto/core/Ptr.h"
#include "vanto/media/AudioFormat.h"

struct PaDeviceInfo;

namespace vanto::media::win32 {

// The format probe of the devices: which of the standard rates (8000 to 192000 Hz) and sample
// sizes (8, 16, 24, 32 bits) a device accepts for each channel count up to its maximum.
class CAudioFormatHelper {
public:
    // Tells whether the device takes (channels, bits per sample, rate).
    using Probe = std::function<bool(std::int32_t channels, std::int32_t bits, double rate)>;

    // Every accepted format in the order channels, sample size, rate (CAudioFormat list).
    static P<IArray> collectFormats(std::int32_t maxChannels, const Probe& probe);
    // Through Pa_IsFormatSupported, for output or input.
    static P<IArray> getOutputFormats(const PaDeviceInfo* info, std::int32_t index);
    static P<IArray> getInputFormats(const PaDeviceInfo* info, std::int32_t index);
    static P<CAudioFormat> findClosestFormat(const IArray& formats, std::int32_t sampleRate,
                                             std::int32_t bytesPerSample, std::int32_t channels);
};

// The PortAudio sample format of a sample size in bits; 0 for a size it has none for.
unsigned long portaudioSampleFormat(std::int32_t bits);

}  // namespace vanto::media::win32
