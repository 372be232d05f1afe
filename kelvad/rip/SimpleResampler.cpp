/*
 * Convert reads the buffer given by SetInput and fills the one given by SetOutput, reporting how
 * many frames it took and made. The caller offers the frames not yet taken again and sets the
 * buffers before each call. Between calls m_position and the last consumed frame carry the
 * interpolation over the block border, so one object should serve one stream, with Init before the
 * next.
 */
#include "kelvad/rip/SimpleResampler.h"

#include <cstring>

namespace {

constexpr std::int64_t kOne = 65536;

}  // namespace

void CSimpleResampler::Init() {
    m_inRate = 44100;
    m_outRate = 44100;
    m_inChannels = 2;
    m_outChannels = 2;
    m_position = 0;
    m_hasLast = false;
}

void CSimpleResampler::SetInputRate(std::int32_t hz) {
    if (hz >= 100 && hz <= 44100) {
        m_inRate = hz;
    }
}

void CSimpleResampler::SetOutputRate(std::int32_t hz) {
    if (hz >= 100 && hz <= 44100) {
        m_outRate = hz;
    }
}

void CSimpleResampler::SetInputChannels(std::int32_t channels) {
    if (channels == 1 || channels == 2) {
        m_inChannels = channels;
    }
}

void CSimpleResampler::SetOutputChannels(std::int32_t channels) {
    if (channels == 1 || channels == 2) {
        m_outChannels = channels;
    }
}

void CSimpleResampler::SetInput(const std::int16_t* data, std::int32_t frames) {
    m_input = data;
    // A null pointer or a negative count becomes an empty input, for which Convert takes and makes
    // nothing.
    m_inputFrames = data != nullptr && frames > 0 ? frames : 0;
}

void CSimpleResampler::SetOutput(std::int16_t* data, std::int32_t capacityFrames) {
    m_output = data;
    m_outputCapacity = data != nullptr && capacityFrames > 0 ? capacityFrames : 0;
}

void CSimpleResampler::FrameAt(std::int32_t index, std::int32_t& left, std::int32_t& right) const {
    if (index < 0) {
        left = m_lastLeft;
        right = m_lastRight;
        return;
    }
    const std::int16_t* const frame = m_input + static_cast<std::ptrdiff_t>(index) * m_inChannels;
    left = frame[0];
    right = m_inChannels == 2 ? frame[1] : frame[0];
}

void CSimpleResampler::Put(std::int32_t frame, std::int32_t left, std::int32_t right) {
    std::int16_t* const out = m_output + static_cast<std::ptrdiff_t>(frame) * m_outChannels;
    if (m_outChannels == 1) {
        // The sum is formed in 32 bits and cannot overflow; the division rounds towards zero, so 5
        // and -2 give 1.
        out[0] = static_cast<std::int16_t>((left + right) / 2);
    } else {
        out[0] = static_cast<std::int16_t>(left);
        out[1] = static_cast<std::int16_t>(right);
    }
}

CSimpleResampler::SResult CSimpleResampler::Convert() {
    SResult result;
    // With equal rates neither m_position nor the kept frame is touched.
    if (m_inRate == m_outRate) {
        const std::int32_t count =
            m_inputFrames < m_outputCapacity ? m_inputFrames : m_outputCapacity;
        if (m_inChannels == m_outChannels) {
            std::memcpy(m_output, m_input,
                        static_cast<std::size_t>(count) * static_cast<std::size_t>(m_inChannels) *
                            sizeof(std::int16_t));
            result.consumed = count;
            result.produced = count;
            return result;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t left = 0;
            std::int32_t right = 0;
            FrameAt(i, left, right);
            Put(i, left, right);
        }
        result.consumed = count;
        result.produced = count;
        return result;
    }
    // The input distance between two outputs: 44100 to 22050 Hz gives 131072, two whole frames.
    // The product needs 64 bits, as 44100 * 65536 is beyond the 32-bit range.
    const std::int64_t step = static_cast<std::int64_t>(m_inRate) * kOne / m_outRate;
    while (result.produced < m_outputCapacity) {
        const auto index = static_cast<std::int32_t>(m_position >> 16);
        // Interpolation needs the frame at index and the one after it, so an output that falls on
        // the last input frame waits for the next block.
        if (index + 1 >= m_inputFrames || (index < 0 && !m_hasLast)) {
            break;
        }
        const auto fraction = static_cast<std::int32_t>(m_position & (kOne - 1));
        std::int32_t leftA = 0;
        std::int32_t rightA = 0;
        std::int32_t leftB = 0;
        std::int32_t rightB = 0;
        FrameAt(index, leftA, rightA);
        FrameAt(index + 1, leftB, rightB);
        Put(result.produced,
            leftA + static_cast<std::int32_t>(
                        (static_cast<std::int64_t>(leftB - leftA) * fraction) >> 16),
            rightA + static_cast<std::int32_t>(
                         (static_cast<std::int64_t>(rightB - rightA) * fraction) >> 16));
        ++result.produced;
        m_position += step;
    }
    // Every input frame before the next position is used up; the last one is kept for the
    // interpolation into the next block.
    const std::int64_t next = (m_position >> 16) + 1;
    std::int32_t consumed = next >= m_inputFrames ? m_inputFrames : static_cast<std::int32_t>(next);
    if (consumed < 0) {
        consumed = 0;
    }
    if (consumed > 0) {
        FrameAt(consumed - 1, m_lastLeft, m_lastRight);
        m_hasLast = true;
        // Makes the position relative to the next block. Three frames at half the rate: one output
        // at 0, then position 2 lacks its right neighbour; all three are consumed and the position
        // becomes -1, which is the kept frame.
        m_position -= static_cast<std::int64_t>(consumed) * kOne;
    }
    result.consumed = consumed;
    return result;
}
