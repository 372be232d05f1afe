#pragma once

#include <cstdint>

#include "kuv2/AudioChunk.h"
#include "kuv2/SampleRateConverter.h"
#include "vanto/core/MemoryManager.h"
#include "vanto/core/Object.h"

namespace kuv2::audio {

// An audio source that knows how many frames it delivers in the sample format asked for,
// without decoding the file: the count where the file states it exactly, -1 where only a
// full decode can tell. Only sources of this process answer it.
class IAudioSourceLength : public virtual vanto::IBase {
public:
    virtual std::int64_t getExactFrameCount() = 0;
};

// Turns a decoder's interleaved 16-bit PCM (its own rate and channel count) into the chunks a
// source hands out in the format asked for. Where rate, channels and 16-bit samples already
// match, the bytes pass unchanged; otherwise they go through the sample-rate converter and
// the stream ends with exactly the frames its input stands for, ceil(input frames x output
// rate / input rate), with none of the converter's flush silence. Chunk times count from the
// restart time. Blocks come from the memory manager. One thread at a time; converter errors
// (vanto::CError) pass to the caller.
class CAudioDelivery {
public:
    CAudioDelivery(const vanto::P<vanto::IMemoryManager>& memoryManager, std::int32_t inRate,
                   std::int32_t inChannels, std::int32_t outRate, std::int32_t outChannels,
                   std::int32_t outBytesPerSample);

    bool isPassThrough() const { return m_passThrough; }
    // The frames handed out for that many decoded frames.
    std::int64_t outputFrames(std::int64_t inputFrames) const;

    // The chunk of these decoded bytes (whole frames); it may hold no bytes while the
    // converter fills its history.
    vanto::P<IAudioChunk> deliver(const std::uint8_t* pcm, std::int32_t bytes);
    // As deliver for decoded bytes already in a block of the memory manager: passed on as the
    // chunk's own block where nothing is converted.
    vanto::P<IAudioChunk> deliverBlock(const vanto::P<vanto::IMemoryBlock>& block);
    // The rest after the last decoded bytes: the converter's tail cut to the exact length;
    // empty when nothing is left.
    vanto::P<IAudioChunk> finish();
    // Starts over (after a seek): chunk times count from seconds, the converter is new.
    void restart(double seconds);

private:
    // The flushed tail cut so that the stream holds exactly outputFrames(input frames).
    vanto::P<IAudioChunk> trimmed(const vanto::P<IAudioChunk>& chunk);

    const vanto::P<vanto::IMemoryManager> m_memoryManager;
    const std::int32_t m_inRate;
    const std::int32_t m_inChannels;
    const std::int32_t m_outRate;
    const std::int32_t m_outChannels;
    const std::int32_t m_outBytesPerSample;
    const bool m_passThrough;
    vanto::P<samplerateconverter::CSampleRateConverter> m_converter;
    double m_startTime = 0.0;
    std::int64_t m_inFrames = 0;
    std::int64_t m_outFrames = 0;
    bool m_finished = false;
};

}  // namespace kuv2::audio
