#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "kuv2/AudioChunk.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Object.h"

namespace kuv2::samplerateconverter {

class CChannelResampler;

// Turns a stream of PCM bytes in one sample format into audio chunks in another: every input
// sample is brought to signed 16-bit, the channels are remapped by the first fitting channel
// converter (ChannelConverters.h), and each output channel is resampled (windowed sinc of 16
// taps, 1024 phases, no linear interpolation, cutoff 1.0). One converter serves one stream:
// it keeps unconsumed input, the resampler history and the running output time. Output
// widths 1 to 4 bytes; 3 and 4 bytes put the 16-bit sample in the top bytes. All buffers come
// from the memory manager. One thread at a time; errors are vanto::CError (title null) with
// the converter's state unchanged.
class CSampleRateConverter : public vanto::CObject {
public:
    CSampleRateConverter(std::int32_t inRate, std::int32_t inChannels,
                         std::int32_t inBytesPerSample, std::int32_t outRate,
                         std::int32_t outChannels, std::int32_t outBytesPerSample,
                         const vanto::P<vanto::IMemoryManager>& memoryManager, bool planar);
    ~CSampleRateConverter() override;

    // The converted output of this input. A null pointer or a count of 0 means that no more
    // input comes: one second of silence is fed through the whole chain to flush the
    // resampler. configuration is the input's channel configuration (-1: usual layout).
    vanto::P<audio::IAudioChunk> convert(const std::uint8_t* data, std::int32_t size,
                                         std::int32_t configuration = -1);
    // Ends the stream without added silence: the frames the resampler still holds, continued
    // past the last input sample as the resampler's own end handling does, so the stream
    // ends with exactly the frames its input stands for. A later convert starts a new stream
    // (fresh resampler history; the output time runs on).
    vanto::P<audio::IAudioChunk> finish();
    // Chunk times count from this start time from now on; the frame counter restarts.
    void setStartTime(double startTime);
    std::int32_t getOutSampleRate() const { return m_outRate; }

private:
    // The input as interleaved signed 16-bit samples, in a new block.
    vanto::P<vanto::IMemoryBlock> toShortSamples(const std::uint8_t* data, std::int32_t size) const;
    // frames resampled frames of every channel (planar, capacity samples apart) into the
    // output layout.
    double currentTime() const;
    // Resamples the planes (frames samples each; null planes drain the resamplers) and wraps
    // the output in a chunk.
    vanto::P<audio::IAudioChunk> resampleToChunk(std::int16_t* const* planes, std::int32_t frames);
    void fillOutput(std::uint8_t* out, std::int32_t frames, const std::int16_t* planes,
                    std::int32_t capacity) const;

    vanto::P<vanto::IMemoryManager> m_memoryManager;
    double m_startTime = -1.0;
    bool m_hasStartTime = false;
    const std::int32_t m_inRate;
    const std::int32_t m_inChannels;
    const std::int32_t m_inBytesPerSample;
    const std::int32_t m_outRate;
    const std::int32_t m_outChannels;
    const std::int32_t m_outBytesPerSample;
    const bool m_planar;
    std::uint32_t m_outputFrames = 0;
    std::vector<std::unique_ptr<CChannelResampler>> m_resamplers;
};

// The two creators; without a memory manager the converter makes one of its own.
vanto::P<CSampleRateConverter> createSampleRateConverter(
    std::int32_t inRate, std::int32_t inChannels, std::int32_t inBytesPerSample,
    std::int32_t outRate, std::int32_t outChannels, std::int32_t outBytesPerSample);
vanto::P<CSampleRateConverter> createSampleRateConverter(
    std::int32_t inRate, std::int32_t inChannels, std::int32_t inBytesPerSample,
    std::int32_t outRate, std::int32_t outChannels, std::int32_t outBytesPerSample,
    const vanto::P<vanto::IMemoryManager>& memoryManager);

}  // namespace kuv2::samplerateconverter
