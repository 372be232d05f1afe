/*
 * Converts 16-bit PCM between rates and channel counts in two stages: convertInto feeds the
 * sample-rate converter and appends its chunks to a byte queue, and Convert then copies from that
 * queue to the caller's output. The queue separates the two sides, so input and output blocks need
 * not match in size. The setters refuse values out of range and leave the old setting in place.
 * CountOutput is a separate path that works on positions alone and touches neither samples nor
 * queue.
 */
#include "kelvad/audio/IrrSoundConverter.h"

#include <algorithm>

#include "kuv2/ChannelConverters.h"
#include "vanto/core/Exception.h"

CIrrSoundConverter::CIrrSoundConverter(vanto::P<vanto::IMemoryManager> memoryManager)
    : m_memoryManager(std::move(memoryManager)),
      m_queue(vanto::newObject<vanto::CBufferedIOStream>()) {}

bool CIrrSoundConverter::SetInputChannels(uint32_t channels) {
    // The mixing rule is looked up for the output count set at this moment, so for more than two
    // input channels the output count has to be set first.
    if (channels < 1 || channels > 8 ||
        (channels > 2 &&
         !kuv2::samplerateconverter::findChannelConverter(
             static_cast<int32_t>(channels), static_cast<int32_t>(m_outputChannels), -1))) {
        return false;
    }
    // Setting the same value again keeps the converter and the samples it still holds; only a real
    // change drops it.
    if (channels != m_inputChannels) {
        m_converter = nullptr;
        m_inputChannels = channels;
    }
    return true;
}

bool CIrrSoundConverter::SetInputRate(uint32_t hz) {
    if (hz < 100 || hz > 96000) {
        return false;
    }
    if (hz != m_inputRate) {
        m_converter = nullptr;
        m_inputRate = hz;
    }
    return true;
}

bool CIrrSoundConverter::SetOutputChannels(uint32_t channels) {
    if (channels != 1 && channels != 2) {
        return false;
    }
    if (channels != m_outputChannels) {
        m_converter = nullptr;
        m_outputChannels = channels;
    }
    return true;
}

bool CIrrSoundConverter::SetOutputRate(uint32_t hz) {
    if (hz < 100 || hz > 44100) {
        return false;
    }
    if (hz != m_outputRate) {
        m_converter = nullptr;
        m_outputRate = hz;
    }
    return true;
}

void CIrrSoundConverter::SetInput(const int16_t* samples, uint32_t frames) {
    m_input = samples;
    m_inputFrames = frames;
}

void CIrrSoundConverter::SetOutput(int16_t* samples, uint32_t frames) {
    m_output = samples;
    m_outputCapacity = frames;
}

void CIrrSoundConverter::MarkEnd(uint32_t frames) {
    m_endMarked = true;
    m_soundFrames = frames;
}

void CIrrSoundConverter::convertInto(const int16_t* samples, uint32_t frames, bool finish) {
    try {
        if (!m_converter) {
            m_converter = kuv2::samplerateconverter::createSampleRateConverter(
                static_cast<int32_t>(m_inputRate), static_cast<int32_t>(m_inputChannels), 2,
                static_cast<int32_t>(m_outputRate), static_cast<int32_t>(m_outputChannels), 2,
                m_memoryManager);
        }
        const auto append = [this](const vanto::P<kuv2::audio::IAudioChunk>& chunk) {
            if (chunk && chunk->getSize() > 0) {
                m_queue->write(chunk->getData(), chunk->getSize());
            }
        };
        if (frames > 0) {
            append(m_converter->convert(reinterpret_cast<const uint8_t*>(samples),
                                        static_cast<int32_t>(frames * m_inputChannels * 2)));
        }
        // finish hands out the tail the converter still holds. Dropping it afterwards makes the
        // next sound start with a fresh one.
        if (finish) {
            append(m_converter->finish());
            m_converter = nullptr;
        }
    } catch (const vanto::CException&) {
        // The input is dropped; the caller sees it consumed without output.
        m_converter = nullptr;
    }
}

void CIrrSoundConverter::Convert(uint32_t& consumed, uint32_t& produced) {
    consumed = 0;
    produced = 0;
    // The limit is tested before the input is taken, so one large block can carry the queue past
    // it. Input that is not taken stays set and consumed stays 0.
    if (m_queue->getSize() < kQueueLimit && m_inputFrames > 0 && m_input) {
        if (m_endMarked) {
            // With 1000 frames waiting and 300 marked as sound, 300 are converted and all 1000 are
            // reported consumed. The mark is used up by this one block.
            const uint32_t sound = std::min(m_soundFrames, m_inputFrames);
            // The padding after the sound gives no output: a track is its sound's length.
            convertInto(m_input, sound, true);
            m_endMarked = false;
        } else {
            convertInto(m_input, m_inputFrames, false);
        }
        m_input += m_inputFrames * m_inputChannels;
        consumed = m_inputFrames;
        m_inputFrames = 0;
    }
    // Runs without new input too, so repeated calls with fresh output space drain the queue.
    if (m_queue->getSize() > 0 && m_output && m_outputCapacity > 0) {
        const auto wanted = static_cast<int32_t>(m_outputChannels * m_outputCapacity * 2);
        const int32_t read = m_queue->read(m_output, wanted);
        // Bytes back to frames: 4096 bytes of stereo are 1024 frames. The output pointer and
        // capacity move on, so the next call continues behind them.
        produced = static_cast<uint32_t>(read) / m_outputChannels / 2;
        m_outputCapacity -= produced;
        m_output += produced * m_outputChannels;
    }
}

void CIrrSoundConverter::CountOutput(uint32_t& consumed, uint32_t& produced) {
    consumed = 0;
    produced = 0;
    // Input frames per output frame in 16.16 fixed point: 44100 to 22050 gives 131072, which is
    // 2.0.
    const auto step =
        static_cast<uint32_t>(static_cast<uint64_t>(m_inputRate) * 65536 / m_outputRate);
    const uint32_t frames = m_inputFrames;
    uint32_t remaining = frames;
    if (remaining > 0) {
        for (;;) {
            const uint32_t whole = m_skipPosition >> 16;
            if (whole != 0) {
                // The next output frame lies beyond this block, so it is left for the next call.
                // With step 2.0 and 4 input frames from position 0, two frames are counted and the
                // loop stops with 2 remaining.
                if (whole >= remaining) {
                    break;
                }
                remaining -= whole;
                m_skipPosition &= 0xFFFF;
            }
            m_skipPosition += step;
            ++produced;
        }
        // Makes the position relative to the next block. It cannot drop below zero, because the
        // loop ends only when the whole part is at least the remaining count.
        m_skipPosition -= remaining * 65536;
    }
    m_inputFrames = 0;
    consumed = frames;
}

// Rates, channel counts and the input and output buffers stay set.
void CIrrSoundConverter::Reset() {
    m_converter = nullptr;
    m_endMarked = false;
    m_skipPosition = 0;
    m_queue->clear();
}
