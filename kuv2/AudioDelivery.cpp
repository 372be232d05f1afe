/*
 * Turns 16-bit PCM into timed chunks of the wanted rate, channel count and sample size. When input
 * and output formats agree the samples go through unchanged; otherwise a sample rate converter
 * does the work. Both ways count the frames in and out, which the pass-through times and the
 * length of the converted tail are worked out from. Data is delivered first, finish then gives the
 * converter's remainder, and restart begins a new stream.
 */
#include "kuv2/AudioDelivery.h"

#include <algorithm>

namespace kuv2::audio {

CAudioDelivery::CAudioDelivery(const vanto::P<vanto::IMemoryManager>& memoryManager,
                               std::int32_t inRate, std::int32_t inChannels, std::int32_t outRate,
                               std::int32_t outChannels, std::int32_t outBytesPerSample)
    : m_memoryManager(memoryManager),
      m_inRate(inRate),
      m_inChannels(inChannels),
      m_outRate(outRate),
      m_outChannels(outChannels),
      m_outBytesPerSample(outBytesPerSample),
      m_passThrough(inRate == outRate && inChannels == outChannels && outBytesPerSample == 2) {
    restart(0.0);
}

std::int64_t CAudioDelivery::outputFrames(std::int64_t inputFrames) const {
    if (m_passThrough || m_inRate == m_outRate) {
        return inputFrames;
    }
    // Rounded up: the last input frame still starts an output frame.
    const auto num = static_cast<unsigned __int128>(inputFrames) * m_outRate;
    // For 1000 frames from 44100 to 48000 Hz, (48000000 + 44099) / 44100 gives 1089, where plain
    // division would give 1088.
    return static_cast<std::int64_t>((num + m_inRate - 1) / m_inRate);
}

void CAudioDelivery::restart(double seconds) {
    m_startTime = seconds;
    m_inFrames = 0;
    m_outFrames = 0;
    m_finished = false;
    if (!m_passThrough) {
        m_converter = samplerateconverter::createSampleRateConverter(
            m_inRate, m_inChannels, 2, m_outRate, m_outChannels, m_outBytesPerSample,
            m_memoryManager);
        m_converter->setStartTime(seconds);
    }
}

vanto::P<IAudioChunk> CAudioDelivery::deliver(const std::uint8_t* pcm, std::int32_t bytes) {
    const std::int32_t frameBytes = m_inChannels * 2;
    // Cuts to whole frames: with 2 channels a frame is 4 bytes, so 1003 bytes become 1000, or 250
    // frames. The 3 bytes left are not kept for the next call.
    bytes -= bytes % frameBytes;
    m_inFrames += bytes / frameBytes;
    if (m_passThrough) {
        // Taken from the total frame count, so rounding does not add up over chunks: from a start
        // of 2.0, 24000 frames at 48000 Hz lead to 2.5.
        const double time = m_startTime + static_cast<double>(m_outFrames) / m_outRate;
        vanto::P<vanto::IMemoryBlock> block = m_memoryManager->getMemoryBlock(bytes);
        block->setSize(bytes);
        std::copy_n(pcm, bytes, block->getData());
        m_outFrames += bytes / frameBytes;
        return newAudioChunk(time, block);
    }
    if (bytes == 0) {
        // A count of 0 would end the converter's stream.
        return newAudioChunk(m_startTime + static_cast<double>(m_outFrames) / m_outRate,
                             m_memoryManager->getMemoryBlock(0));
    }
    vanto::P<IAudioChunk> chunk = m_converter->convert(pcm, bytes);
    m_outFrames += chunk->getSize() / (m_outChannels * m_outBytesPerSample);
    return chunk;
}

// In pass-through the caller's own block goes into the chunk, shortened in place to whole frames,
// so the caller must not refill it while the chunk is in use.
vanto::P<IAudioChunk> CAudioDelivery::deliverBlock(const vanto::P<vanto::IMemoryBlock>& block) {
    if (!m_passThrough) {
        return deliver(block->getData(), block->getSize());
    }
    const std::int32_t frameBytes = m_inChannels * 2;
    block->setSize(block->getSize() - block->getSize() % frameBytes);
    const double time = m_startTime + static_cast<double>(m_outFrames) / m_outRate;
    m_inFrames += block->getSize() / frameBytes;
    m_outFrames += block->getSize() / frameBytes;
    return newAudioChunk(time, block);
}

vanto::P<IAudioChunk> CAudioDelivery::finish() {
    if (m_passThrough || m_finished) {
        return {};
    }
    m_finished = true;
    vanto::P<IAudioChunk> tail = trimmed(m_converter->finish());
    if (!tail || tail->getSize() == 0) {
        return {};
    }
    return tail;
}

vanto::P<IAudioChunk> CAudioDelivery::trimmed(const vanto::P<IAudioChunk>& chunk) {
    if (!chunk) {
        return chunk;
    }
    // Only the flush runs past the input's end; the converter lags behind it until then.
    const std::int32_t frameBytes = m_outChannels * m_outBytesPerSample;
    // After 1000 input frames from 44100 to 48000 Hz and 1060 frames out, room is 1089 - 1060 =
    // 29, so a flush of 64 frames is cut to 29.
    const std::int64_t room = std::max<std::int64_t>(0, outputFrames(m_inFrames) - m_outFrames);
    std::int64_t frames = chunk->getSize() / frameBytes;
    if (frames > room) {
        frames = room;
        chunk->getMemoryBlock()->setSize(static_cast<std::int32_t>(frames * frameBytes));
    }
    m_outFrames += frames;
    return chunk;
}

}  // namespace kuv2::audio
