#pragma once

#include <cstdint>

#include "vanto/core/Array.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"

namespace vanto::media {

// An immutable PCM format: frames per second, bits per sample (8, 16, 24 or 32) and channels.
class CAudioFormat : public CObject {
public:
    CAudioFormat(std::int32_t sampleRate, std::int32_t bitsPerSample, std::int32_t channels)
        : m_sampleRate(sampleRate), m_bitsPerSample(bitsPerSample), m_channels(channels) {}

    std::int32_t getSampleRate() const { return m_sampleRate; }
    std::int32_t getBitsPerSample() const { return m_bitsPerSample; }
    std::int32_t getChannels() const { return m_channels; }
    std::int32_t getBytesPerSample() const { return m_bitsPerSample / 8; }

    // "Sample Rate: %d Channel: %d Bits: %d".
    String toString() const override;

private:
    const std::int32_t m_sampleRate;
    const std::int32_t m_bitsPerSample;
    const std::int32_t m_channels;
};

// The format of the list (of CAudioFormat) closest to the wish: a format replaces the best so
// far only when it is at least as close in rate, bytes per sample and channels at once, so on
// equal distances the later one wins. Null for an empty list.
P<CAudioFormat> findClosestFormat(const IArray& formats, std::int32_t sampleRate,
                                  std::int32_t bytesPerSample, std::int32_t channels);

}  // namespace vanto::media
