/*
 * Turns blocks of 16-bit PCM into another rate and channel count, working only in the buffers its
 * caller supplies. Convert takes one of two paths: copyFrames when both rates are equal, resample
 * with linear interpolation otherwise. Both move the input and output pointers along as they work,
 * so a further Convert resumes where the last one stopped. The position and the kept frame survive
 * SetInput, and that is what joins one block to the next without a gap.
 */
#include "kelvad/engine/audio/PcmConverter.h"

#include <algorithm>
#include <cstring>

void PcmConverter::Init() {
    m_sourceRate = kMaxRate;
    m_sourceChannels = 2;
    m_input = nullptr;
    m_inputFrames = 0;
    m_targetRate = kMaxRate;
    m_targetChannels = 2;
    m_output = nullptr;
    m_outputFrames = 0;
    m_position = 0;
    m_hasKept = false;
}

namespace {

// The limits also bound the arithmetic in resample: the lower one keeps the divisor above zero,
// and at the upper one 44,100 * 65,536 = 2,890,137,600 still fits an unsigned 32-bit integer,
// though not a signed one.
bool validRate(int32_t hz) {
    return hz >= PcmConverter::kMinRate && hz <= PcmConverter::kMaxRate;
}

bool validChannels(int32_t channels) {
    return channels == 1 || channels == 2;
}

}  // namespace

bool PcmConverter::SetSourceRate(int32_t hz) {
    if (!validRate(hz)) {
        return false;
    }
    m_sourceRate = hz;
    return true;
}

bool PcmConverter::SetTargetRate(int32_t hz) {
    if (!validRate(hz)) {
        return false;
    }
    m_targetRate = hz;
    return true;
}

bool PcmConverter::SetSourceChannels(int32_t channels) {
    if (!validChannels(channels)) {
        return false;
    }
    m_sourceChannels = channels;
    return true;
}

bool PcmConverter::SetTargetChannels(int32_t channels) {
    if (!validChannels(channels)) {
        return false;
    }
    m_targetChannels = channels;
    return true;
}

void PcmConverter::SetInput(const int16_t* samples, uint32_t frames) {
    m_input = samples;
    m_inputFrames = samples ? frames : 0;
}

void PcmConverter::SetOutput(int16_t* samples, uint32_t frames) {
    m_output = samples;
    m_outputFrames = samples ? frames : 0;
}

const int16_t* PcmConverter::frameAt(uint32_t i) const {
    if (m_hasKept) {
        return i == 0 ? m_kept : m_input + (i - 1) * m_sourceChannels;
    }
    return m_input + i * m_sourceChannels;
}

// n must not exceed the frames available, the kept one included. A kept frame was counted as
// consumed when it was stored, so dropping it adds nothing to the count.
void PcmConverter::advance(uint32_t n, uint32_t& consumed) {
    if (n > 0 && m_hasKept) {
        m_hasKept = false;
        --n;
    }
    m_input += n * m_sourceChannels;
    m_inputFrames -= n;
    consumed += n;
}

void PcmConverter::writeFrame(int32_t left, int32_t right) {
    if (m_targetChannels == 2) {
        m_output[0] = static_cast<int16_t>(left);
        m_output[1] = static_cast<int16_t>(right);
    } else {
        // Mono from stereo: the mean, rounded down.
        m_output[0] = static_cast<int16_t>(m_sourceChannels == 2 ? (left + right) >> 1 : left);
    }
    m_output += m_targetChannels;
    --m_outputFrames;
}

void PcmConverter::copyFrames(uint32_t& consumed, uint32_t& produced) {
    // At equal rates each output frame falls exactly on an input frame, so a position left from
    // resampling has no meaning here.
    m_position = 0;
    if (m_hasKept && m_outputFrames > 0) {  // left from before the rates were made equal
        const int16_t* kept = frameAt(0);
        // For a mono source the index m_sourceChannels - 1 is 0, so the one sample serves as both
        // left and right.
        writeFrame(kept[0], kept[m_sourceChannels - 1]);
        m_hasKept = false;
        ++produced;
    }
    const uint32_t n = std::min(m_inputFrames, m_outputFrames);
    if (n == 0) {
        return;
    }
    if (m_sourceChannels == m_targetChannels) {
        std::memcpy(m_output, m_input, size_t{n} * m_sourceChannels * sizeof(int16_t));
        m_output += n * m_targetChannels;
        m_outputFrames -= n;
    } else {
        for (uint32_t i = 0; i < n; ++i) {
            const int16_t* frame = m_input + i * m_sourceChannels;
            writeFrame(frame[0], frame[m_sourceChannels - 1]);
        }
    }
    m_input += n * m_sourceChannels;
    m_inputFrames -= n;
    consumed += n;
    produced += n;
}

// Each round skips the whole frames in the position, writes one frame at the fraction that is left
// and adds step. From 44,100 to 8,000 Hz step is 361,267: 5 whole frames and a fraction of 33,587.
void PcmConverter::resample(uint32_t& consumed, uint32_t& produced) {
    const uint32_t step =
        static_cast<uint32_t>(m_sourceRate) * 65536u / static_cast<uint32_t>(m_targetRate);
    const int channels = m_sourceChannels;
    while (m_outputFrames > 0) {
        uint32_t available = m_inputFrames + (m_hasKept ? 1 : 0);
        if (available == 0) {
            return;
        }
        const uint32_t whole = m_position >> 16;
        if (whole > 0) {
            // With 6 frames to skip and 5 at hand, one frame and the fraction stay in the
            // position. When both counts are equal only the fraction stays, and the next block's
            // first frame becomes the current one.
            if (whole >= available) {
                // The rest of the step carries into the next block.
                m_position -= available << 16;
                advance(available, consumed);
                return;
            }
            advance(whole, consumed);
            available -= whole;
            m_position &= 0xFFFF;
        }
        const int64_t fraction = m_position & 0xFFFF;
        const int16_t* current = frameAt(0);
        int32_t value[2] = {current[0], current[channels - 1]};
        // At fraction 0 the current frame is the result, so a block's last frame can be written
        // without waiting for a successor.
        if (fraction != 0) {
            if (available < 2) {
                // This output lies between the block's last frame and the next block's first.
                if (!m_hasKept) {
                    // The caller may reuse its buffer once the block is used up, hence the copy.
                    // The position is left alone, so the same output frame is tried again when
                    // more input comes.
                    std::copy(current, current + channels, m_kept);
                    m_input += channels;
                    --m_inputFrames;
                    ++consumed;
                    m_hasKept = true;
                }
                return;
            }
            const int16_t* next = frameAt(1);
            for (int c = 0; c < channels; ++c) {
                // Halfway, at fraction 32,768, between samples 100 and 201 this gives 150, as the
                // shift rounds down.
                value[c] = static_cast<int32_t>(
                    (fraction * next[c] + (65536 - fraction) * current[c]) >> 16);
            }
            if (channels == 1) {
                value[1] = value[0];
            }
        }
        writeFrame(value[0], value[1]);
        ++produced;
        m_position += step;
    }
}

void PcmConverter::Convert(uint32_t* consumed, uint32_t* produced) {
    uint32_t in = 0;
    uint32_t out = 0;
    if (m_output) {
        if (m_sourceRate == m_targetRate) {
            copyFrames(in, out);
        } else {
            resample(in, out);
        }
    }
    if (consumed) {
        *consumed = in;
    }
    if (produced) {
        *produced = out;
    }
}
